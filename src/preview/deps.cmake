# The preview writes PNG files (libpng) and draws symbols with zint, both loaded when first
# used: their headers only.
find_package(PNG REQUIRED)
find_path(KOVA_PREVIEW_ZINT_INCLUDE zint.h REQUIRED)
target_include_directories(kova_preview PRIVATE ${KOVA_PREVIEW_ZINT_INCLUDE} ${PNG_INCLUDE_DIRS})
