/*
 * Draws into, turns and converts pictures packed eight pixels to a byte. Drawing only adds ink:
 * blit and fill set bits and never clear them, so what was there stays, and both clip to the
 * picture first. rotated and MonoImage::of leave their source alone and build a new picture, the
 * latter with rows reversed and bits inverted.
 */
#include "picture/picture.h"

#include <algorithm>

namespace kova {

void Picture::reset(int w, int h) {
  width = w;
  height = h;
  stride = (w + 7) / 8;
  bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), 0);
}

void Picture::blit(const uint8_t* src, int pitch, int w, int h, int x, int y) {
  // Only source rows that land in the picture are visited: with y = -3 the first is row 3.
  const int rowFrom = std::max(0, -y);
  const int rowTo = std::min(h, height - y);
  const int srcBytes = (w + 7) / 8;
  // Only a source that fits between the left and right edges can go by whole bytes; otherwise
  // single pixels are tested against them.
  const bool inside = x >= 0 && x + w <= width;
  for (int r = rowFrom; r < rowTo; ++r) {
    const uint8_t* s = src + static_cast<ptrdiff_t>(r) * pitch;
    uint8_t* d = rowBits(y + r);
    if (inside) {
      // Whole bytes shifted into place; the bits of a source row past w are clear.
      const int shift = x & 7;
      // With x = 10 the shift is 2 and first is 1: a source byte 0xFF sets 0x3F in byte 1 and 0xC0
      // in byte 2.
      const int first = x >> 3;
      for (int i = 0; i < srcBytes; ++i) {
        d[first + i] |= static_cast<uint8_t>(s[i] >> shift);
        // Bits spilling past the row's last byte lie past w and are clear, so leaving them out
        // loses no ink and keeps the write off the next row.
        if (shift && first + i + 1 < stride)
          d[first + i + 1] |= static_cast<uint8_t>(s[i] << (8 - shift));
      }
      continue;
    }
    for (int c = std::max(0, -x); c < w && x + c < width; ++c)
      if ((s[c >> 3] >> (7 - (c & 7))) & 1) set(x + c, y + r);
  }
}

void Picture::fill(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y);
}

Picture rotated(const Picture& picture, int rotation) {
  const int w = picture.width;
  const int h = picture.height;
  // Rotation 1 and unknown values give an unchanged copy.
  if (rotation != 2 && rotation != 3 && rotation != 4) return picture;
  Picture out;
  if (rotation == 3)
    out.reset(w, h);
  else
    out.reset(h, w);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!picture.ink(x, y)) continue;
      // The top right pixel (w - 1, 0) goes to (0, 0), a quarter turn counter-clockwise.
      if (rotation == 2)
        out.set(y, w - 1 - x);
      else if (rotation == 3)
        out.set(w - 1 - x, h - 1 - y);
      else
        out.set(h - 1 - y, x);
    }
  }
  return out;
}

MonoImage MonoImage::of(const Picture& picture) {
  MonoImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.stride = dibStride(picture.width);
  // Rows may be longer here than in the picture: at width 10 they take 4 bytes instead of 2, and
  // the loop below leaves the last two as this 0xFF background.
  image.rows.assign(static_cast<size_t>(image.stride) * static_cast<size_t>(picture.height), 0xFF);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* src = picture.rowBits(y);
    uint8_t* dst = image.rows.data() + static_cast<size_t>(picture.height - 1 - y) * image.stride;
    for (int i = 0; i < picture.stride; ++i) dst[i] = static_cast<uint8_t>(~src[i]);
    // The bits past the width stay background.
    if (picture.width & 7)
      dst[picture.stride - 1] |= static_cast<uint8_t>(0xFF >> (picture.width & 7));
  }
  return image;
}

}  // namespace kova
