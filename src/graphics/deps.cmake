# Pictures from PNG and JPEG files: libpng and libjpeg-turbo (its libjpeg interface), loaded
# when first used: their headers only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KOVA_PICTURE_LIBS REQUIRED libpng libjpeg)
target_include_directories(kova_graphics PUBLIC ${KOVA_PICTURE_LIBS_INCLUDE_DIRS})
