# Cross-builds WINKOVA.dll for Windows x64.
set(KOVA_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
