# Pictures from PNG and JPEG files: libpng and libjpeg-turbo (its libjpeg interface).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_PICTURE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)
target_link_libraries(kova_graphics PUBLIC PkgConfig::KOVA_PICTURE_LIBS)
