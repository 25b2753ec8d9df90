# The Debian package: cpack (or cpack --preset release) in a build folder makes vantrel_VERSION_ARCH.deb
# from what cmake --install puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "The Vantrel developers <vantrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Collects the pictures of marketplace albums (Taobao, Tmall, 1688) in bulk")
set(CPACK_PACKAGE_DESCRIPTION "Vantrel walks the list pages of a shop, search, category or offer list and\n\
downloads every main picture of the albums you tick into folders of their own. The package holds the\n\
window program vantrel, the command line vantrel-cli and market-sim, a local marketplace for trying it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The libraries the programs link come from dpkg-shlibdeps. What is only loaded at run time is named
# here: the WebP and other picture plugins, and a Chinese font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)
