# The installed tree (cmake --install) and the Debian package made from it
# with CPack (scripts/package). The version is the project's one.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tinkerly)

set(CPACK_PACKAGE_NAME tinkerly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Productivity add-in for the classic Basic IDE, with its command-line file engines")
set(CPACK_PACKAGE_DESCRIPTION "tinkerly runs the add-in's file engines on Basic projects from \
the command line: check, format, indent, find, form-file edits, icons. tinkerly-workbench is the \
substitute IDE with the add-in, on real windows.")
set(CPACK_PACKAGE_CONTACT "Tinkerly maintainers <tinkerly@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The libraries' packages, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
include(CPack)
