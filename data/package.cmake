# CPack: the suite as one Debian package, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME classroom-games)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Classroom Games team")
# The package's Maintainer is whoever builds it (a school's IT, a distribution), not
# the feedback address the closing screens show.
set(GAMES_PACKAGE_MAINTAINER "Classroom Games local build <classroom-games@example.org>" CACHE STRING
    "The Maintainer of the .deb: the name and address of whoever builds and hands out the package")
set(CPACK_PACKAGE_CONTACT "${GAMES_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GAMES_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven matching and number games for primary-school pupils")
# Lines of at most 80 characters, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Small classroom learning games: world and U.S. state capitals, addition,
subtraction, multiplication and division pairs, and number bonds. Every game
can be played with the mouse or with a single accessibility switch (scanning),
and short sounds answer every choice.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Learning software for schools. (Debian's "games" section is for packages whose
# programs live in /usr/games; these live in /usr/bin beside the suite's launcher.)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries (SDL2, SDL2_ttf, fontconfig, zlib, the C++ runtime) are
# found by dpkg-shlibdeps, each with the lowest version whose symbols the programs
# use; the fonts the programs draw with are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs open SDL_image at run time for their icons, so shlibdeps cannot see it:
# IMG_LoadSizedSVG_RW, the newest function they look up, came with 2.6.0. The pupils'
# records need SQLite 3.27.0 (window functions in their migrations); src/records
# checks the version it runs with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libsdl2-image-2.0-0 (>= 2.6.0), libsqlite3-0 (>= 3.27.0)")
# Liberation draws every face; DejaVu only stands in where Liberation is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")

# The programs find their cues beside them (bin/../share/classroom-games), so the
# package works whatever prefix the build was configured with.
include(CPack)
