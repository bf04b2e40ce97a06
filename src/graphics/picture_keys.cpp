/*
 * Turns rows of decoded pixels into rows of 16-bit keys, one per pixel, with integer arithmetic
 * alone. Each layout is first brought to red, green and blue, which keyOf reduces to their sum or
 * to a weighted grey; grey rows and the sums of RGB rows take shorter ways to the same values.
 * Nothing is kept between calls.
 */
#include "graphics/picture_keys.h"

namespace kova::graphics {

namespace {

inline uint16_t keyOf(uint32_t r, uint32_t g, uint32_t b, KeyKind kind) {
  if (kind == KeyKind::Sum) return static_cast<uint16_t>(r + g + b);
  // The weights add up to 1000, so a grey pixel keeps its value and white gives exactly 255.
  return static_cast<uint16_t>((r * 299 + g * 587 + b * 114) / 1000);
}

// c x a / 255, rounded, for bytes.
inline uint32_t mulDiv255(uint32_t c, uint32_t a) {
  // For 200 x 128, t is 25728 and the result 100, the rounding of 100.39, without a division.
  const uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// A channel of a pixel of opacity a composed over white.
inline uint32_t overWhite(uint32_t c, uint32_t a) {
  // The first term is at most a, so the sum stays within 255; black at opacity 128 gives 127.
  return mulDiv255(c, a) + (255 - a);
}

}  // namespace

void keysOfGrey(const uint8_t* grey, uint32_t n, KeyKind kind, uint16_t* out) {
  // With r = g = b the sum is three times the value and the weighted grey the value itself: 200
  // gives 600 or 200.
  const uint32_t times = kind == KeyKind::Sum ? 3 : 1;
  for (uint32_t x = 0; x < n; ++x) out[x] = static_cast<uint16_t>(grey[x] * times);
}

void keysOfRgb(const uint8_t* rgb, uint32_t n, KeyKind kind, uint16_t* out) {
  if (kind == KeyKind::Sum) {
    for (uint32_t x = 0; x < n; ++x, rgb += 3)
      out[x] = static_cast<uint16_t>(rgb[0] + rgb[1] + rgb[2]);
    return;
  }
  for (uint32_t x = 0; x < n; ++x, rgb += 3) out[x] = keyOf(rgb[0], rgb[1], rgb[2], kind);
}

void keysOfRgba(const uint8_t* rgba, uint32_t n, KeyKind kind, uint16_t* out) {
  for (uint32_t x = 0; x < n; ++x, rgba += 4) {
    const uint32_t a = rgba[3];
    out[x] = keyOf(overWhite(rgba[0], a), overWhite(rgba[1], a), overWhite(rgba[2], a), kind);
  }
}

void keysOfCmyk(const uint8_t* cmyk, uint32_t n, bool inverted, KeyKind kind, uint16_t* out) {
  // For a byte, XOR with 255 is 255 minus the value, which turns complements back into ink.
  const uint32_t flip = inverted ? 255 : 0;
  for (uint32_t x = 0; x < n; ++x, cmyk += 4) {
    // Each colour is what its ink and the black ink leave of white.
    const uint32_t paper = 255 - (cmyk[3] ^ flip);
    // The product never exceeds paper, so the subtraction cannot wrap. Black 55 leaves paper 200,
    // and an ink of 128 then takes 100 of it, leaving 100.
    const uint32_t r = paper - mulDiv255(cmyk[0] ^ flip, paper);
    const uint32_t g = paper - mulDiv255(cmyk[1] ^ flip, paper);
    const uint32_t b = paper - mulDiv255(cmyk[2] ^ flip, paper);
    out[x] = keyOf(r, g, b, kind);
  }
}

void keysOfColours(const Colour* colours, uint32_t n, KeyKind kind, uint16_t* out) {
  for (uint32_t x = 0; x < n; ++x) {
    const Colour c = colours[x];
    out[x] = keyOf((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, kind);
  }
}

}  // namespace kova::graphics
