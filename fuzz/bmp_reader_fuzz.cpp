// The BMP reader on arbitrary file contents: header checks, colour tables, offsets, plain and
// RLE rows, then drawing and encoding what it accepts. Seeds in fuzz/corpus/bmp_reader_fuzz
// are made by: /usr/bin/python3 tests/data/graphics/pil_check.py seeds fuzz/corpus/bmp_reader_fuzz
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/driver.h"
#include "graphics/bmp_reader.h"
#include "graphics/colour_bmp.h"
#include "graphics/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kova::Driver d;
  // Keep canvases small, so that the fuzzer spends its time on the parser.
  d.graphics.canvas_pixel_limit = uint64_t{1} << 18;
  static uint8_t empty[1];
  std::FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : fmemopen(empty, 1, "rb");
  if (!f) return 0;
  std::vector<uint8_t> packed;
  if (kova::graphics::readBmp(d, f, size, packed) == 0) {
    kova::graphics::Dib dib;
    if (kova::graphics::viewPackedDib(packed.data(), dib))
      kova::graphics::On_DrawDIBToPCX(d, dib, 0, 0);
  }
  std::fclose(f);
  return 0;
}
