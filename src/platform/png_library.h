// libpng, which reads PNG pictures and writes the preview's PNG files.
#pragma once

#include <png.h>

#include "platform/library_functions.h"

// clang-format off
#define KOVA_PNG_FUNCTIONS(X) \
  X(png_create_read_struct_2) \
  X(png_create_write_struct) \
  X(png_create_info_struct) \
  X(png_destroy_read_struct) \
  X(png_destroy_write_struct) \
  X(png_set_longjmp_fn) \
  X(png_longjmp) \
  X(png_error) \
  X(png_get_io_ptr) \
  X(png_set_read_fn) \
  X(png_set_write_fn) \
  X(png_set_user_limits) \
  X(png_set_chunk_malloc_max) \
  X(png_read_info) \
  X(png_get_image_width) \
  X(png_get_image_height) \
  X(png_get_interlace_type) \
  X(png_get_color_type) \
  X(png_get_valid) \
  X(png_get_eXIf_1) \
  X(png_get_rowbytes) \
  X(png_set_expand) \
  X(png_set_scale_16) \
  X(png_set_gray_to_rgb) \
  X(png_set_filler) \
  X(png_set_interlace_handling) \
  X(png_read_update_info) \
  X(png_read_row) \
  X(png_read_end) \
  X(png_set_IHDR) \
  X(png_set_pHYs) \
  X(png_write_info) \
  X(png_write_row) \
  X(png_write_end)
// clang-format on

namespace kova::platform {

struct Png {
  static constexpr char kName[] = "libpng16.so.16";
  KOVA_LIBRARY_TABLE(KOVA_PNG_FUNCTIONS)

  // The jump point of a struct, where its errors return to (what png_jmpbuf gives).
  jmp_buf& jumpPoint(png_structp png) const {
    return *png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf));
  }
};

// The table for libpng's callbacks, which libpng gives nothing of ours that they could reach
// without calling it: the process's own, which made the struct they are called for (a driver
// loads libpng under another name only in tests, where that name cannot be loaded).
inline const Png& pngOfCallbacks() {
  return *libraryFunctions<Png>();
}

}  // namespace kova::platform
