// The library's one 1-bit picture: what the canvas reads back, what fonts and symbols draw, what
// the PCX encoder packs and what the preview renders. Rows are stored top row first, each
// (width + 7) / 8 bytes, the leftmost pixel in the most significant bit, a 1 bit ink (black);
// the bits past the width are always clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kova {

struct Picture {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> bits;

  Picture() = default;
  Picture(int w, int h) { reset(w, h); }

  // A blank (all white) picture of w x h.
  void reset(int w, int h);
  bool empty() const { return width <= 0 || height <= 0; }
  bool ink(int x, int y) const { return (bits[row(y) + (x >> 3)] >> (7 - (x & 7))) & 1; }
  void set(int x, int y) { bits[row(y) + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7)); }
  void clear(int x, int y) { bits[row(y) + (x >> 3)] &= static_cast<uint8_t>(~(0x80 >> (x & 7))); }
  void flip(int x, int y) { bits[row(y) + (x >> 3)] ^= static_cast<uint8_t>(0x80 >> (x & 7)); }
  uint8_t* rowBits(int y) { return bits.data() + row(y); }
  const uint8_t* rowBits(int y) const { return bits.data() + row(y); }
  // Adds the ink of a w x h picture of the same layout (rows `pitch` bytes apart) with its top
  // left corner at (x, y); what falls outside is cut off.
  void blit(const uint8_t* src, int pitch, int w, int h, int x, int y);
  // Sets every pixel of the rows y0..y1 - 1 between columns x0 and x1 - 1 (clipped).
  void fill(int x0, int y0, int x1, int y1);

 private:
  size_t row(int y) const { return static_cast<size_t>(y) * static_cast<size_t>(stride); }
};

// The picture turned counter-clockwise by 0 (rotation 1), 90 (2), 180 (3) or 270 (4) degrees.
Picture rotated(const Picture& picture, int rotation);

// Bytes of one row of a 1-bit device-independent bitmap of the given width: (w + 7) / 8 raised
// to a multiple of 4.
inline uint32_t dibStride(int width) {
  return ((static_cast<uint32_t>(width) + 7) / 8 + 3) & ~3u;
}

// The same picture as the PCX encoder and 1-bit BMP files take it, the rows of a 1-bit
// device-independent bitmap: bottom row first, each `stride` bytes (a multiple of 4), a 0 bit
// ink and a 1 bit background (also past the width). Images read back from a canvas come in this
// form, so that the encoder packs their rows as they are.
struct MonoImage {
  int width = 0;
  int height = 0;
  uint32_t stride = 0;
  std::vector<uint8_t> rows;  // height x stride bytes, the bottom row first

  // True when the pixel at x, y (y counted from the top row) is ink.
  bool ink(int x, int y) const {
    const uint8_t b = rows[static_cast<size_t>(height - 1 - y) * stride + (x >> 3)];
    return !((b >> (7 - (x & 7))) & 1);
  }
  // The image of a picture.
  static MonoImage of(const Picture& picture);
};

}  // namespace kova
