# The Debian package, made by CPack from the install rules (scripts/package.sh):
# kestrane_<version>_<arch>.deb, its run-time dependencies (Qt, SQLite, ICU,
# the C++ library) found from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kestrane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${KESTRANE_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "Kestrane maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock price forecasts with a small neural network (in French)")
# The extended description; CPack puts the summary above it as the synopsis,
# indents each line and marks the empty one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrane is a desktop program, in French, for private investors. It turns
a stock's daily closes over a learning period into a learning file, trains
a small multilayer perceptron on it and forecasts the close one trading day
at a time over 1, 5, 15 or 30 days.

Around the forecasts: a quote store with CSV and quote text import, price
and point-and-figure charts, technical indicators, a reliability test,
network demonstrations and a settings search. The command-line tool
kestrane-cli does the same work from a terminal.")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts for the text the chart draws off screen (the chart command).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
include(CPack)
