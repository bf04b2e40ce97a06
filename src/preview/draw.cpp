/*
 * Makes and combines one-bit pictures: compose changes dst in place, while the other functions
 * return a new picture and leave their input alone.
 */
#include "preview/draw.h"

#include <algorithm>

namespace kova::preview {

kova::Picture scaled(const kova::Picture& p, int sx, int sy) {
  if (sx == 1 && sy == 1) return p;
  kova::Picture out(p.width * sx, p.height * sy);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* d = out.rowBits(y * sy);
    for (int x = 0; x < p.width; ++x) {
      if (!p.ink(x, y)) continue;
      for (int k = 0; k < sx; ++k) {
        // The leftmost dot is a byte's highest bit: with sx = 3, column 2 becomes 6, 7 and 8, the
        // last two bits of byte 0 and the first of byte 1.
        const int ox = x * sx + k;
        d[ox >> 3] |= static_cast<uint8_t>(0x80 >> (ox & 7));
      }
    }
    for (int k = 1; k < sy; ++k) std::copy(d, d + out.stride, out.rowBits(y * sy + k));
  }
  return out;
}

kova::Picture mirrored(const kova::Picture& p) {
  kova::Picture out(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.ink(x, y)) out.set(p.width - 1 - x, y);
  return out;
}

void compose(kova::Picture& dst, const kova::Picture& src, int x, int y, bool exclusive) {
  if (!exclusive) {
    dst.blit(src.bits.data(), src.stride, src.width, src.height, x, y);
    return;
  }
  // These limits clip src to dst: with y = -3, drawing starts at source row 3, which lands on row
  // 0.
  const int y0 = std::max(0, -y), y1 = std::min(src.height, dst.height - y);
  const int x0 = std::max(0, -x), x1 = std::min(src.width, dst.width - x);
  for (int r = y0; r < y1; ++r)
    for (int c = x0; c < x1; ++c)
      if (src.ink(c, r)) dst.flip(x + c, y + r);
}

kova::Picture hatched(int width, int height) {
  // The result is at least 2 x 2, so it can be larger than asked.
  width = std::max(width, 2);
  height = std::max(height, 2);
  kova::Picture out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1 || (x + y) % 8 == 0) out.set(x, y);
  return out;
}

}  // namespace kova::preview
