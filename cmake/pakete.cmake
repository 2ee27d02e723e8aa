# Debian packages with CPack (cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr):
#   libstl1     the plug-in libstl.so.1 and the host runtime libstlhost.so.1
#   libstl-dev  headers, CMake package, pkg-config file, the .so links
#   stl         the commands stl and stl-lisp, man pages, completion, examples
# Dependencies on other packages come from dpkg-shlibdeps; the three
# depend on each other by version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stl)
set(CPACK_PACKAGE_VENDOR "stl")
set(CPACK_PACKAGE_CONTACT "stl maintainers <stl@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL laufzeit entwicklung programme)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages' own libraries, for dpkg-shlibdeps of the commands.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/laufzeit/${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")

set(CPACK_DEBIAN_LAUFZEIT_PACKAGE_NAME libstl${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LAUFZEIT_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LAUFZEIT_DESCRIPTION
  "Parts lists from CAD parts data - plug-in library\n The plug-in libstl.so.1 that a CAD application's Lisp runtime loads: it\n registers commands that write parts lists and paginated forms as plain\n text. Also the host runtime libstlhost.so.1 over Embeddable Common-Lisp.")

set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_NAME libstl-dev)
set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_DEPENDS "libstl${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_ENTWICKLUNG_DESCRIPTION
  "Parts lists from CAD parts data - development files\n C headers of the list and string functions (<stl/dml.h>, <stl/str.h>),\n the host interfaces, a CMake package (stl::stl, stl::stlhost) and a\n pkg-config file.")

set(CPACK_DEBIAN_PROGRAMME_PACKAGE_NAME stl)
set(CPACK_DEBIAN_PROGRAMME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMME_PACKAGE_DEPENDS "libstl${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_PROGRAMME_DESCRIPTION
  "Parts lists from CAD parts data - commands\n The command stl writes parts lists and paginated parts-list forms from a\n transfer file and templates, and imports spreadsheet tables and KiCad\n netlists; stl-lisp runs Lisp code with the plug-in loaded.")

include(CPack)
