// Pictures at their own size straight to 1-bit rows: each pixel black when r + g + b <= 382 (the
// rule of reading a canvas back), in one pass over the rows, without drawing them on a canvas
// first. 24- and 32-bit rows run sixteen or thirty-two pixels at a time.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/dib.h"

namespace kova::graphics {

// Every byte with its bits in reverse order.
inline constexpr auto kReversedBits = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
    t[i] = static_cast<uint8_t>(r);
  }
  return t;
}();

// True when the picture's rows can go straight to 1 bit: palettes of 1, 4 and 8 bits, 24 bits,
// and 32 bits of 8-bit red, green and blue.
bool straightToMono(const Dib& dib);

// The picture into the 1-bit image (as wide as the picture raised to a multiple of 8, its rows
// as many as the picture's, bottom row first): a 1 bit white, the columns past the picture
// white. The fill bytes of the rows are left as they are.
// The rows are converted in `parts` runs, each on a thread of its own but the last.
void monoRows(const Dib& dib, MonoImage& img, unsigned parts = 1);

// The runs monoRows should take for the picture, with at most `threads` threads beside the
// caller's: large pictures of 24 and 32 bits are converted on several processors, since the
// work is reading the pixels and one processor reads memory at a fraction of what the machine
// can.
unsigned monoRowParts(const Dib& dib, unsigned threads);

// The rows of one kind of pixel: n pixels at src to (n + 7) / 8 bytes at out, the bits past n
// white. The portable kinds and, where the processor has AVX2, the wide ones write the same.
void mono24(const uint8_t* src, int n, uint8_t* out);
void mono32(const uint8_t* src, int n, uint8_t* out);
bool wideMonoRows();
void mono24Wide(const uint8_t* src, int n, uint8_t* out);
void mono32Wide(const uint8_t* src, int n, uint8_t* out);

}  // namespace kova::graphics
