# zint draws the symbols that are sent as pictures.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
target_include_directories(kova_symbols2d PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(kova_symbols2d PUBLIC ${ZINT_LIBRARY})
