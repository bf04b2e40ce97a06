# zint draws the symbols that are sent as pictures; it is loaded when first used: its header
# only.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
target_include_directories(kova_symbols2d PRIVATE ${ZINT_INCLUDE_DIR})
