// The BMP reader on arbitrary file contents: header checks, colour tables, offsets, plain and
// RLE rows, then drawing and encoding what it accepts. Seeds in fuzz/corpus/bmp_reader_fuzz
// are made by: /usr/bin/python3 tests/data/graphics/pil_check.py seeds fuzz/corpus/bmp_reader_fuzz
#include <cstdint>
#include <vector>

#include "core/driver.h"
#include "graphics/bmp_reader.h"
#include "graphics/colour_bmp.h"
#include "graphics/graphics_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kova::Driver d;
  // Keep canvases small, so that the fuzzer spends its time on the parser.
  kova::graphics::state(d).canvas_pixel_limit = uint64_t{1} << 18;
  // A copy of its own, so that a read past the input's end is seen.
  const std::vector<uint8_t> file(data, data + size);
  kova::graphics::BmpPicture picture;
  if (kova::graphics::readBmp(d, file.data(), file.size(), picture) == 0)
    kova::graphics::On_DrawDIBToPCX(d, picture.dib, 0, 0);
  return 0;
}
