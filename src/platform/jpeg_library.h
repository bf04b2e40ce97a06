// libjpeg (libjpeg-turbo's libjpeg interface), which reads JPEG pictures.
#pragma once

// jpeglib.h needs the definitions of stdio.h (FILE, size_t) first.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "platform/library_functions.h"

// clang-format off
#define KOVA_JPEG_FUNCTIONS(X) \
  X(jpeg_std_error) \
  X(jpeg_CreateDecompress) \
  X(jpeg_destroy_decompress) \
  X(jpeg_mem_src) \
  X(jpeg_save_markers) \
  X(jpeg_read_header) \
  X(jpeg_calc_output_dimensions) \
  X(jpeg_start_decompress) \
  X(jpeg_read_scanlines) \
  X(jpeg_skip_scanlines) \
  X(jpeg_finish_decompress) \
  X(jpeg_abort_decompress)
// clang-format on

namespace kova::platform {

struct Jpeg {
  static constexpr char kName[] = "libjpeg.so.62";
  KOVA_LIBRARY_TABLE(KOVA_JPEG_FUNCTIONS)
};

}  // namespace kova::platform
