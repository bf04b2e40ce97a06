# The spooler port: libcups (package libcups2-dev for its headers). The library itself is loaded
# when a spooler port is first opened, so it is not linked.
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
target_include_directories(kova_platform PUBLIC ${CUPS_INCLUDE_DIR})
target_link_libraries(kova_platform PUBLIC ${CMAKE_DL_LIBS})
# The face finder: fontconfig.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_FACE_FINDER REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(kova_platform PUBLIC PkgConfig::KOVA_FACE_FINDER)
