# The preview writes PNG files (libpng) and draws symbols with zint.
find_package(PNG REQUIRED)
find_path(KOVA_PREVIEW_ZINT_INCLUDE zint.h REQUIRED)
find_library(KOVA_PREVIEW_ZINT zint REQUIRED)
target_include_directories(kova_preview PRIVATE ${KOVA_PREVIEW_ZINT_INCLUDE})
target_link_libraries(kova_preview PUBLIC PNG::PNG ${KOVA_PREVIEW_ZINT})
