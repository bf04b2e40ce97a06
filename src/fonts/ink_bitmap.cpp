/*
 * Composes 1-bit pictures by OR-ing ink into a cleared buffer, clipping to its bounds, so
 * overlapping glyphs add up.
 */
#include "fonts/ink_bitmap.h"

#include <algorithm>

namespace kova::fonts {

void InkBitmap::reset(int w, int h) {
  width = w;
  height = h;
  stride = (w + 7) / 8;
  bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
}

void InkBitmap::blit(const uint8_t* src, int pitch, int w, int h, int x, int y) {
  // Rows are clipped here for both paths below: y = -2 starts at source row 2.
  const int rowFrom = std::max(0, -y);
  const int rowTo = std::min(h, height - y);
  const int srcBytes = (w + 7) / 8;
  const bool inside = x >= 0 && x + w <= width;
  for (int r = rowFrom; r < rowTo; ++r) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(r) * pitch;
    uint8_t* d = rowBits(y + r);
    if (inside) {
      // Whole bytes shifted into place; the bits of a source row past w are clear.
      const int shift = x & 7;
      const int first = x >> 3;
      for (int i = 0; i < srcBytes; ++i) {
        // At x = 5 the source byte 0xFF puts 0x07 into byte 0 and 0xF8 into byte 1.
        d[first + i] |= static_cast<uint8_t>(s[i] >> shift);
        // Past the last byte of a row the spill would land in the next row; it holds only blank
        // padding there.
        if (shift && first + i + 1 < stride)
          d[first + i + 1] |= static_cast<uint8_t>(s[i] << (8 - shift));
      }
      continue;
    }
    for (int c = std::max(0, -x); c < w && x + c < width; ++c)
      if ((s[c >> 3] >> (7 - (c & 7))) & 1) set(x + c, y + r);
  }
}

void InkBitmap::fill(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y);
}

}  // namespace kova::fonts
