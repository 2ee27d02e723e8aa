# SPDX-License-Identifier: MIT
# Debian packages with CPack (cpack -G DEB, from a build of any install
# prefix; the packages always install below /usr):
#   libstl1       the plug-in libstl.so.1
#   libstlhost1   the host runtime libstlhost.so.1 over Embeddable
#                 Common-Lisp, the only package that depends on ECL
#   libstl-dev    headers, CMake package, pkg-config file, the .so links
#   stl           the commands stl and stl-lisp, man pages, completion,
#                 the examples
# and for each package with binaries its debug symbols, *-dbgsym_*.ddeb
# (the binaries in the packages are stripped; the build id links the two).
# Dependencies on other packages come from dpkg-shlibdeps; the packages'
# own libraries are found through the shlibs files CPack writes, and the
# packages depend on each other by version. Each package carries the
# machine-readable copyright file and the Debian changelog (debian/).

set(STL_PAKET_BETREUER "The stl developers <stl-entwickler@example.org>" CACHE STRING
  "Maintainer named in the Debian packages")
set(STL_PAKET_REVISION 1 CACHE STRING "Debian revision of the packages (the 1 of 1.0.0-1)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stl)
set(CPACK_PACKAGE_VENDOR "The stl developers")
set(CPACK_PACKAGE_CONTACT "${STL_PAKET_BETREUER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STL_PAKET_BETREUER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${STL_PAKET_REVISION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL laufzeit hostlaufzeit entwicklung programme)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(STL_PAKET_VERSION "${PROJECT_VERSION}-${STL_PAKET_REVISION}")
# The packages' own libraries, for dpkg-shlibdeps of the commands: the
# staging folders of both library packages, below the packaging prefix
# (CPack's DEB generator installs below /usr whatever CMAKE_INSTALL_PREFIX
# is).
set(stl_paket_stufe ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${stl_paket_stufe}/laufzeit/usr/${CMAKE_INSTALL_LIBDIR}
  ${stl_paket_stufe}/hostlaufzeit/usr/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_LAUFZEIT_PACKAGE_NAME libstl${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LAUFZEIT_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_LAUFZEIT_DESCRIPTION
  "Parts lists from CAD parts data - plug-in library\n The plug-in libstl.so.1 that a CAD application's Lisp runtime loads: it\n registers commands that write parts lists and paginated forms as plain\n text. It also exports a doubly linked list and string functions to C\n programs.")

set(CPACK_DEBIAN_HOSTLAUFZEIT_PACKAGE_NAME libstlhost${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_HOSTLAUFZEIT_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_HOSTLAUFZEIT_DESCRIPTION
  "Parts lists from CAD parts data - Lisp host runtime\n The runtime libstlhost.so.1 over Embeddable Common-Lisp that hosts the\n plug-in: it loads plug-ins, gives them the Lisp interface and evaluates\n Lisp code.")

set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_NAME libstl-dev)
set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_ENTWICKLUNG_PACKAGE_DEPENDS
  "libstl${PROJECT_VERSION_MAJOR} (= ${STL_PAKET_VERSION}), libstlhost${PROJECT_VERSION_MAJOR} (= ${STL_PAKET_VERSION})")
set(CPACK_COMPONENT_ENTWICKLUNG_DESCRIPTION
  "Parts lists from CAD parts data - development files\n C headers of the list and string functions (<stl/dml.h>, <stl/str.h>),\n the host interfaces, a CMake package (stl::stl, stl::stlhost) and a\n pkg-config file.")

set(CPACK_DEBIAN_PROGRAMME_PACKAGE_NAME stl)
set(CPACK_DEBIAN_PROGRAMME_PACKAGE_SECTION utils)
# The font of "stl pdf" (DejaVu Sans Mono, through fontconfig).
set(CPACK_DEBIAN_PROGRAMME_PACKAGE_DEPENDS
  "libstl${PROJECT_VERSION_MAJOR} (= ${STL_PAKET_VERSION}), libstlhost${PROJECT_VERSION_MAJOR} (= ${STL_PAKET_VERSION}), fonts-dejavu-core")
set(CPACK_COMPONENT_PROGRAMME_DESCRIPTION
  "Parts lists from CAD parts data - commands\n The command stl writes parts lists and paginated parts-list forms from a\n transfer file and templates, sets them on paper as PDF, and imports\n spreadsheet tables and KiCad netlists; stl-lisp runs Lisp code with the\n plug-in loaded.")

# Each package's copyright file and Debian changelog, in its own doc folder.
set(stl_changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${stl_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${stl_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
add_custom_target(stl_changelog ALL DEPENDS ${stl_changelog})
foreach(komponente IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${komponente} gross)
  set(paket ${CPACK_DEBIAN_${gross}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${stl_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${paket} COMPONENT ${komponente})
  # lintian's overrides, each with its reason (debian/lintian-overrides).
  configure_file(${PROJECT_SOURCE_DIR}/debian/lintian-overrides
    ${CMAKE_BINARY_DIR}/debian/overrides/${paket} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/debian/overrides/${paket}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${komponente})
endforeach()

# The library packages get dpkg's ldconfig trigger instead of the
# maintainer scripts that call ldconfig (pakete_nachbereiten.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/pakete_nachbereiten.cmake)

# The source package: cpack --config CPackSourceConfig.cmake, a tarball
# that builds with the README's two commands once unpacked.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME stl-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/examples/ausgabe/"
  "/__pycache__/" "\\\\.pyc$" "/\\\\.cache/" "/compile_commands\\\\.json$")

include(CPack)
