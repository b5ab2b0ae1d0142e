# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). CPack gives a
# package postinst and postrm scripts that only call ldconfig whenever a shared object lies in
# /usr/lib or a folder right below it, as the window module does in /usr/lib/quillmorrow.
# ldconfig never looks into that folder and the package has nothing else to do when it is
# installed or removed, so both scripts are taken out again. A script that does anything more
# stops the build instead of being dropped.
set(ldconfig_only [[^#!/bin/sh[
]+set -e[
]+if \[ "\$1" = "(configure|remove)" \]; then[
]+	ldconfig[
]+fi[
]*$]])
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(READ ${tree}/DEBIAN/${script} text)
      if(NOT text MATCHES "${ldconfig_only}")
        message(FATAL_ERROR "${script} does more than call ldconfig:\n${text}")
      endif()
      file(REMOVE ${tree}/DEBIAN/${script})
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
