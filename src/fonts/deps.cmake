# The rendered text needs FreeType (rasterising) and fontconfig (finding a face by name).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_FONT_LIBS REQUIRED IMPORTED_TARGET freetype2 fontconfig)
target_link_libraries(kova_fonts PUBLIC PkgConfig::KOVA_FONT_LIBS)
