# The Debian package: `cpack -G DEB` in the release build folder. Its dependencies come from
# the libraries the program and its window module link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME quillmorrow)
set(CPACK_PACKAGE_VENDOR "Quillmorrow")
set(CPACK_PACKAGE_CONTACT "Quillmorrow developers <developers@quillmorrow.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start programs at set times")
# One line of the package's control file each; a line of its own is a paragraph's end.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small task scheduler for the desktop. It keeps up to 100 named tasks,"
  "each with a program, its parameters, a time of day and a date rule: once"
  "on a date, on a weekday pattern in every month or in one month, or on a"
  "day number of every month."
  ""
  "It starts every due task at second 0 of its minute, with its window shown"
  "or hidden, or without any window as a user service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the libraries linked do not name them: the window styles' X11 client
# and the toolkit's Wayland platform plugin, without which a session without X11 gets no window;
# and sensible-editor, the editor --edit falls back on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxcb1, qt6-wayland, sensible-utils")
# The window needs the toolkit's display plugins, which its libraries only recommend; the
# toolkit's own translations give its file dialog and standard buttons the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, qt6-translations-l10n")
# CPack's own postinst and postrm would only call ldconfig, which has nothing to do here.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/dropldconfig.cmake)
include(CPack)
