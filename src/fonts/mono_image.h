// The 1-bit image the renderer hands back: a device-independent bitmap of one bit a pixel,
// bottom row first, each row a stride of a multiple of 4 bytes, a 0 bit ink and a 1 bit
// background (the bits and bytes past the width are background too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

namespace kova::fonts {

struct MonoImage {
  int width = 0;
  int height = 0;
  int stride = 0;
  // height x stride bytes, the bottom row first.
  std::vector<uint8_t> rows;

  // True when the pixel at x, y (y counted from the top row) is ink.
  bool ink(int x, int y) const {
    const uint8_t b = rows[static_cast<size_t>(height - 1 - y) * stride + (x >> 3)];
    return !((b >> (7 - (x & 7))) & 1);
  }
  // The image as a BMP file: the 62-byte header (file header, info header with 120 pixels per
  // metre, black and white palette), then the rows.
  std::string fileBytes() const;
  // The image of a drawn picture (1 = ink, top row first).
  static MonoImage fromInk(const Picture& picture);
};

}  // namespace kova::fonts
