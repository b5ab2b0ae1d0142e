# The Debian package: `cpack -G DEB` in the release build folder. Its dependencies come from
# the libraries the program and its window module link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME quillmorrow)
set(CPACK_PACKAGE_VENDOR "Quillmorrow")
set(CPACK_PACKAGE_CONTACT "Quillmorrow <quillmorrow@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Start programs at set times")
set(CPACK_PACKAGE_DESCRIPTION
    "A small task scheduler for the desktop. It keeps up to 100 named tasks, each with a\n"
    "program, a time of day and a date rule, and starts every due task at second 0 of its\n"
    "minute, with its window shown or hidden, or without any window as a user service.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
