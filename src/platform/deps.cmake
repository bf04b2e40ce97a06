# The libraries of the system that only some functions need are loaded when first used
# (platform/library_functions.h), so they are not linked: the components take only their
# headers.
# The spooler port: libcups (package libcups2-dev for its headers).
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
target_include_directories(kova_platform PUBLIC ${CUPS_INCLUDE_DIR})
target_link_libraries(kova_platform PUBLIC ${CMAKE_DL_LIBS})
# The face finder: fontconfig.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_FACE_FINDER REQUIRED fontconfig)
target_include_directories(kova_platform PRIVATE ${KOVA_FACE_FINDER_INCLUDE_DIRS})
