# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes
# of it: the three programs, the desktop entry with its icon, the manual pages and the README.
include(GNUInstallDirs)

install(TARGETS tervala-mapeditor tervala-tool tervala-datakit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/tervala-mapeditor.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TERVALA_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tervala-mapeditor)

# Manual pages go in compressed, as Debian's policy asks; -n keeps the name and time out of
# the gzip header, so the package's bytes do not depend on when it was built.
set(TERVALA_MAN_PAGES)
foreach(program tervala-mapeditor tervala-tool tervala-datakit)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/man/${program}.1 > ${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${program}.1
    VERBATIM)
  list(APPEND TERVALA_MAN_PAGES ${page})
endforeach()
add_custom_target(tervala-man-pages ALL DEPENDS ${TERVALA_MAN_PAGES})
install(FILES ${TERVALA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the library packages the programs link (SDL 1.2, zlib, FreeType, the
# C++ runtime; libpng is the tests' alone); without it they are named here. The fonts are read
# by tervala-datakit at run time and no library names them.
find_program(TERVALA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TERVALA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl1.2debian, zlib1g, libfreetype6, libstdc++6, libgcc-s1, libc6, fonts-dejavu-core")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
