# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes
# of it: the three programs, the desktop entry with its icon, the map file type, the AppStream
# metainfo, the manual pages, the README, the copyright file and the Debian changelog.
include(GNUInstallDirs)

set(TERVALA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tervala-mapeditor)
install(TARGETS tervala-mapeditor tervala-tool tervala-datakit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/tervala-mapeditor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TERVALA_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/tervala-mapeditor.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/io.github.tervala.mapeditor.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${TERVALA_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/debian/tervala-mapeditor.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tervala-mapeditor)

# Manual pages and the changelog go in compressed, as Debian's policy asks; -n keeps the name
# and time out of the gzip header, so the package's bytes do not depend on when it was built.
set(TERVALA_GZIPPED)
function(tervala_gzip source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(TERVALA_GZIPPED ${TERVALA_GZIPPED} ${output} PARENT_SCOPE)
endfunction()
set(TERVALA_MAN_PAGES)
foreach(program tervala-mapeditor tervala-tool tervala-datakit)
  tervala_gzip(${CMAKE_SOURCE_DIR}/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  list(APPEND TERVALA_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
endforeach()
set(TERVALA_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
tervala_gzip(${CMAKE_SOURCE_DIR}/debian/changelog ${TERVALA_CHANGELOG})
add_custom_target(tervala-man-pages ALL DEPENDS ${TERVALA_GZIPPED})
install(FILES ${TERVALA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TERVALA_CHANGELOG} DESTINATION ${TERVALA_DOC_DIR})

# The package's version is the project's with the Debian revision of debian/changelog's newest
# entry; a changelog that names another version stops the configuration.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog)
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog TERVALA_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT TERVALA_CHANGELOG_HEAD MATCHES "^tervala-mapeditor \\(([^)-]+)-([^)]+)\\)")
  message(FATAL_ERROR "debian/changelog does not begin with tervala-mapeditor (VERSION-REVISION): ${TERVALA_CHANGELOG_HEAD}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

set(CPACK_PACKAGE_NAME tervala-mapeditor)
set(CPACK_PACKAGE_VENDOR "Tervala Mapeditor project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map editor for a strategy game whose land is a grid of triangles")
# The long description as Debian shows it: lines of at most 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A desktop map editor with its own software renderer for textured, shaded\n"
  "terrain and its own widget toolkit, drawn with the game's pictures and fonts.\n"
  "It reads the game's data files and reads and writes its map files.\n"
  "The companion programs check, convert and render the game's files\n"
  "(tervala-tool) and write a stand-in game folder made by the project\n"
  "(tervala-datakit), on which the editor runs without a game installation.")
set(CPACK_PACKAGE_CONTACT "Tervala Mapeditor maintainers <maintainers@users.noreply.c-seed-ede58104.example>")
set(CPACK_STRIP_FILES ON)
# Debian's section for programs that edit files. `games` would ask for the programs in
# /usr/games, which root's PATH lacks; /usr/bin is in every PATH.
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the library packages the programs link (SDL 1.2, zlib, FreeType, the
# C++ runtime; libpng is the tests' alone); without it they are named here. The fonts are read
# by tervala-datakit at run time and no library names them: DejaVuSans and DejaVuSans-Bold
# come with fonts-dejavu-core, the condensed faces of the bitmap fonts with fonts-dejavu-extra.
find_program(TERVALA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TERVALA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl1.2debian, zlib1g, libfreetype6, libstdc++6, libgcc-s1, libc6, fonts-dejavu-core, fonts-dejavu-extra")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
