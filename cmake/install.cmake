# What a host needs of the library, installed or inside its own build:
# - the target winkova::winkova, in this build (add_subdirectory) and in the installed CMake
#   package (find_package(winkova));
# - under the prefix: the shared library with its soname links, the public header, the kova
#   program where it is built, the pkg-config file winkova.pc, the CMake package, the licence
#   and the host guide;
# - with CPack (this project's own build only): Debian packages of the runtime library, the
#   development files and the tools, cut along the same install components.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_target_property(kova_version winkova VERSION)
get_target_property(kova_soversion winkova SOVERSION)

add_library(winkova::winkova ALIAS winkova)
target_include_directories(winkova PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                          $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

option(KOVA_INSTALL "Install the library, its header and its packages" ON)
if(NOT KOVA_INSTALL)
  return()
endif()

# The folder of the licence and the guide, named for the library also inside a host's build.
set(kova_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/winkova)

# Three install components, one Debian package each: runtime (the library and its soname link),
# development (the link name, header, pkg-config and CMake files) and tools (the kova program).
install(TARGETS winkova EXPORT winkovaTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/kova/kova.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kova COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${kova_doc_dir}
        COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/docs/host-guide.md DESTINATION ${kova_doc_dir}
        COMPONENT development)
set(kova_components runtime development)
if(TARGET kova)
  install(TARGETS kova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  list(APPEND kova_components tools)
endif()

# The CMake package: the exported target and its version (hosts of the same major version).
set(kova_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/winkova)
install(EXPORT winkovaTargets NAMESPACE winkova:: DESTINATION ${kova_cmake_dir}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/winkovaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/winkovaConfig.cmake
                              INSTALL_DESTINATION ${kova_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/winkovaConfigVersion.cmake
                                 VERSION ${kova_version} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/winkovaConfig.cmake
              ${PROJECT_BINARY_DIR}/winkovaConfigVersion.cmake
        DESTINATION ${kova_cmake_dir} COMPONENT development)

# The pkg-config file names the prefix the files are installed under, which is known only when
# they are installed (cmake --install --prefix, or /usr for the Debian packages); the rest is
# filled in now.
set(KOVA_PC_PREFIX "@KOVA_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/cmake/winkova.pc.in ${PROJECT_BINARY_DIR}/winkova.pc.in
               @ONLY)
install(CODE "
  set(KOVA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(kova_pc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/winkova.pc\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${kova_pc}\")
  configure_file(\"${PROJECT_BINARY_DIR}/winkova.pc.in\" \"\$ENV{DESTDIR}\${kova_pc}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${kova_pc}\")
" COMPONENT development)

if(NOT PROJECT_IS_TOP_LEVEL)
  # A host that builds the library inside its own build makes its own packages.
  return()
endif()

# Debian packages: cpack -G DEB in the build folder. The dependencies of the library and the
# program are read from their ELF files by dpkg-shlibdeps (package dpkg-dev).
set(KOVA_PACKAGE_MAINTAINER "the winkova developers"
    CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_NAME winkova)
set(CPACK_PACKAGE_VENDOR "the winkova developers")
set(CPACK_PACKAGE_VERSION ${kova_version})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL ${kova_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The runtime package declares the library's soname (DEBIAN/shlibs), so that programs built
# against it depend on it; the libraries are stripped.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libwinkova${kova_soversion})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# FreeType, fontconfig, zint, libpng and libjpeg are loaded when first used, not linked, so
# dpkg-shlibdeps does not see them: they are named here (at the versions it gave for them).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libfontconfig1 (>= 2.12.6), libfreetype6 (>= 2.2.1), libjpeg62-turbo (>= 1.3.1), libpng16-16 (>= 1.6.2-1), libzint2.11 (>= 2.7.0)")
# The spooler port loads libcups when it is first opened: hosts without it print everywhere else.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libcups2")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "host library for KOVA label printers\nTurns calls of its K_ functions into KOVA command bytes and writes whole label jobs\nto files, serial lines, printer devices, TCP, USB and spooler queues.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libwinkova-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libwinkova${kova_soversion} (= ${kova_version})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "host library for KOVA label printers: development files\nThe header kova/kova.h, the link name, the pkg-config file winkova.pc, the CMake\npackage winkova (target winkova::winkova) and the host guide.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME winkova-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
# The program's link to the library is resolved in this build folder and named here; its other
# libraries are read from it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libwinkova${kova_soversion} (= ${kova_version})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "host library for KOVA label printers: the kova program\nPrints labels and sends KOVA jobs from the command line.")

include(CPack)
