# The Debian package: `cpack -G DEB` in the release build folder. Its dependencies come from
# the libraries the program and its window module link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME quillmorrow)
set(CPACK_PACKAGE_VENDOR "Quillmorrow")
set(CPACK_PACKAGE_CONTACT "Quillmorrow <quillmorrow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start programs at set times")
set(CPACK_PACKAGE_DESCRIPTION "A small task scheduler for the desktop. It keeps up to 100 \
named tasks, each with a program, a time of day and a date rule, and starts every due task at \
second 0 of its minute, with its window shown or hidden, or without any window as a user \
service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the libraries linked do not name it: the window styles' X11 client.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libxcb1)
# The window needs the toolkit's display plugins, which its libraries only recommend.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
include(CPack)
