# The rendered text needs FreeType (rasterising), loaded when first used: its headers only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_FONT_LIBS REQUIRED freetype2)
target_include_directories(kova_fonts PUBLIC ${KOVA_FONT_LIBS_INCLUDE_DIRS})
