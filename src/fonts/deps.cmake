# The rendered text needs FreeType (rasterising); the face finder of the platform finds faces.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_FONT_LIBS REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(kova_fonts PUBLIC PkgConfig::KOVA_FONT_LIBS)
