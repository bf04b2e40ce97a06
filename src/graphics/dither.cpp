#include "graphics/dither.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kova::graphics {

namespace {

constexpr uint32_t kDarkSum = 382;
// A grey value above this becomes white.
constexpr int kMiddle = 128;

// Packs one row of black flags (1 black) into the picture's row.
void packRow(const uint8_t* black, uint32_t n, uint8_t* bits) {
  uint32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    unsigned b = 0;
    for (int k = 0; k < 8; ++k) b = b << 1 | black[x + k];
    bits[x >> 3] = static_cast<uint8_t>(b);
  }
  if (x < n) {
    unsigned b = 0;
    for (uint32_t k = 0; k < 8; ++k) b = b << 1 | (x + k < n ? black[x + k] : 0u);
    bits[x >> 3] = static_cast<uint8_t>(b);
  }
}

// The thresholds of the ordered dither: the 8 x 8 Bayer matrix b (0 to 63) as the grey value
// (b + 1/2) x 255 / 64, rounded down, so that a grey value v lights the nearest number of
// sixty-fourths to v / 255 of its cells.
constexpr auto kBayer = [] {
  std::array<std::array<uint8_t, 8>, 8> m{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      int v = 0;
      // Interleaves the bits of x ^ y and y, the lowest ones giving the highest of the value.
      for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        v = v << 2 | ((xb ^ yb) << 1 | yb);
      }
      m[y][x] = static_cast<uint8_t>((2 * v + 1) * 255 / 128);
    }
  }
  return m;
}();

inline int clip8(int v) {
  return std::clamp(v, 0, 255);
}

}  // namespace

Reducer::Reducer(Reduction reduction, uint32_t width, Picture& out)
    : reduction_(reduction), width_(width), out_(out), black_(width) {
  switch (reduction) {
    case Reduction::FloydSteinberg:
      errors_.assign(size_t{width} + 1, 0);
      break;
    case Reduction::Atkinson:
      errors_.assign(3 * (size_t{width} + 4), 0);
      break;
    default:
      break;
  }
}

void Reducer::row(const uint16_t* in) noexcept {
  const uint32_t w = width_, y = y_++;
  uint8_t* black = black_.data();
  switch (reduction_) {
    case Reduction::Threshold:
      for (uint32_t x = 0; x < w; ++x) black[x] = in[x] <= kDarkSum;
      break;
    case Reduction::FloydSteinberg: {
      // Left to right on every row: 7/16 of the error to the right, 3/16, 5/16 and 1/16 to the
      // three pixels below. errors[x + 1] holds what row y - 1 left for pixel x.
      int* errors = errors_.data();
      int l = 0, l0 = 0, l1 = 0;
      uint32_t x = 0;
      for (; x < w; ++x) {
        l = clip8(in[x] + (l + errors[x + 1]) / 16);
        const int white = l > kMiddle ? 255 : 0;
        black[x] = white == 0;
        const int e = l - white;
        errors[x] = 3 * e + l0;
        l0 = 5 * e + l1;
        l1 = e;
        l = 7 * e;
      }
      errors[x] = l0;
      break;
    }
    case Reduction::Ordered: {
      const auto& t = kBayer[y & 7];
      for (uint32_t x = 0; x < w; ++x) black[x] = in[x] <= t[x & 7];
      break;
    }
    case Reduction::Atkinson: {
      // Errors for this row and the next two, two columns of margin on either side.
      const size_t span = size_t{w} + 4;
      int* cur = errors_.data() + (y % 3) * span;
      int* below = errors_.data() + ((y + 1) % 3) * span;
      int* twoBelow = errors_.data() + ((y + 2) % 3) * span;
      for (uint32_t x = 0; x < w; ++x) {
        const int v = in[x] + cur[x + 2];
        const int white = v > kMiddle ? 255 : 0;
        black[x] = white == 0;
        const int e = (v - white) / 8;
        cur[x + 3] += e;
        cur[x + 4] += e;
        below[x + 1] += e;
        below[x + 2] += e;
        below[x + 3] += e;
        twoBelow[x + 2] += e;
      }
      std::fill(cur, cur + span, 0);
      break;
    }
  }
  packRow(black, w, out_.rowBits(static_cast<int>(y)));
}

Picture reduced(const KeyPicture& keys, Reduction reduction, int width) {
  Picture out(std::max(width, static_cast<int>(keys.width)), static_cast<int>(keys.height));
  Reducer reducer(reduction, keys.width, out);
  for (uint32_t y = 0; y < keys.height; ++y) reducer.row(keys.row(y));
  return out;
}

}  // namespace kova::graphics
