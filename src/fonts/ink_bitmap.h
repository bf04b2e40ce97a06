// A 1-bit picture while it is drawn: top row first, a 1 bit is ink, each row (width + 7) / 8
// bytes with the leftmost pixel in the most significant bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kova::fonts {

struct InkBitmap {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> bits;

  // A blank picture of w x h.
  void reset(int w, int h);
  bool ink(int x, int y) const { return (bits[row(y) + (x >> 3)] >> (7 - (x & 7))) & 1; }
  void set(int x, int y) { bits[row(y) + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7)); }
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

}  // namespace kova::fonts
