# SPDX-FileCopyrightText: 2026 Zavrix developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package, built by scripts/package with CPack's DEB generator.
if(NOT (UNIX AND NOT APPLE))
    return()
endif()

# Debian wants the copyright file as it is and the changelog compressed reproducibly.
set(docDir ${CMAKE_INSTALL_DATADIR}/doc/zavrix)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${docDir})
set(changelog ${PROJECT_BINARY_DIR}/package/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
                   COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${docDir})
# The package is not uploaded to Debian, so there is no ITP bug for its changelog to close.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zavrix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Zavrix developers <zavrix@example.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${ZAVRIX_WEB_HOST}/products/51-zavrix")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut avatar pictures out of a photo")
# CPack puts the summary first; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zavrix opens a photo, lets you drag a selection over it and shows the
selection at once in a free preview and in avatars of 48, 56, 73 and 128
pixels. A double-click on a preview saves it as PNG, JPEG, BMP, TIFF or
another picture format. The arrow keys, the space bar and the mouse wheel
step through the photo's folder.")
# The libraries come from dpkg-shlibdeps (libheif and libavif, which read phone pictures, among
# them); Qt's plugins are loaded at run time, so the window
# system's plugin and the image readers the desktop entry promises are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
