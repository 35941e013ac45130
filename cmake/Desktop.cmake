# Installing into a prefix, the desktop's files (entry, icons, metainfo) and the Debian package.
include(GNUInstallDirs)

set(VIMO_APP_ID kr.tessaly.Vimo)
set(VIMO_ICON_SIZES 16 22 24 32 48 64 128 256)

# The desktop entry of the installed program: the executable is found on PATH. The program
# writes a user entry from the same template, with its own path, when it needs one.
set(VIMO_EXEC Vimo)
set(VIMO_TRYEXEC Vimo)
configure_file(data/${VIMO_APP_ID}.desktop.in ${VIMO_APP_ID}.desktop @ONLY)
configure_file(data/${VIMO_APP_ID}.metainfo.xml.in ${VIMO_APP_ID}.metainfo.xml @ONLY)

# The application icon: drawn once as SVG, rendered for the fixed sizes of the hicolor theme.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(_icon_svg ${CMAKE_SOURCE_DIR}/data/icons/${VIMO_APP_ID}.svg)
set(_icon_pngs)
foreach(size ${VIMO_ICON_SIZES})
  set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${VIMO_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${_icon_svg}
    DEPENDS ${_icon_svg} VERBATIM)
  list(APPEND _icon_pngs ${_png})
  install(FILES ${_png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vimo_icons ALL DEPENDS ${_icon_pngs})
# Built in as well: the window icon when no icon theme has it, and the template of the user
# desktop entry the program writes.
qt_add_resources(vimo_app "appicon" PREFIX "/vimo" BASE ${CMAKE_BINARY_DIR} FILES ${_icon_pngs})
qt_add_resources(vimo_core "desktopentry" PREFIX "/vimo" BASE data
                 FILES data/${VIMO_APP_ID}.desktop.in)

install(TARGETS Vimo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found from the executable as <prefix>/share/vimo/advertisement.jpg.
install(FILES src/resources/advertisement.jpg DESTINATION ${CMAKE_INSTALL_DATADIR}/vimo)
install(FILES ${CMAKE_BINARY_DIR}/${VIMO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${VIMO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Documents of the package: the manual page and the changelog, compressed as Debian wants them
# (gzip -n: no name or time inside, so the same sources give the same files).
find_program(GZIP gzip REQUIRED)
configure_file(data/Vimo.1.in Vimo.1 @ONLY)
file(STRINGS data/debian/changelog _changelog_top LIMIT_COUNT 1)
if(NOT _changelog_top MATCHES "^vimo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog starts with \"${_changelog_top}\", not version "
                      "${PROJECT_VERSION}: add an entry for it")
endif()
set(_doc_gz ${CMAKE_BINARY_DIR}/doc/Vimo.1.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${_doc_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/Vimo.1 > ${CMAKE_BINARY_DIR}/doc/Vimo.1.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/Vimo.1 ${CMAKE_SOURCE_DIR}/data/debian/changelog)
add_custom_target(vimo_docs ALL DEPENDS ${_doc_gz})
install(FILES ${CMAKE_BINARY_DIR}/doc/Vimo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's names, whatever the project is called: share/doc/<package>.
install(FILES data/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vimo)
# What lintian is to let pass, each with its reason (tests/install/lintian.sh); none so far.
if(EXISTS ${CMAKE_SOURCE_DIR}/data/debian/lintian-overrides)
  install(FILES data/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vimo)
endif()

# Debian package: cpack -G DEB. Library dependencies come from dpkg-shlibdeps; the rest are
# what the program loads at run time (image format plug-ins, Qt's Korean texts, a Korean font).
set(VIMO_PACKAGE_MAINTAINER "Vimo developers <vimo@tessaly.kr>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME vimo)
set(CPACK_PACKAGE_VENDOR Tessaly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image browser and viewer with a Korean interface")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VIMO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, qt6-translations-l10n, fonts-nanum | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The summary is the synopsis line; this is the extended description, lines of at most 80
# columns, paragraphs apart.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vimo shows the folders of the computer in a tree, the pictures of a folder as
thumbnails and the selected picture in a preview pane. Pictures open large or
full screen, step through a folder, play as a slideshow, rotate and save; many
files are renamed at once.

Removing the package leaves each user's file associations alone: before
removing it, each user who associated file types with Vimo runs
Vimo '\"/UNINSTALL\"' to restore the previous ones.")
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
