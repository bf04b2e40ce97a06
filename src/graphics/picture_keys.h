// Decoded pictures on their way to black and white: each pixel becomes one key, the value that
// its reduction looks at, and the readers hand their rows of keys to a sink row by row.
#pragma once

#include <cstdint>

#include "graphics/canvas.h"

namespace kova::graphics {

// What a key holds. Sum: r + g + b (0 to 765), black at 382 and below, the rule of the canvas.
// Grey: the grey value (0 to 255) (299 r + 587 g + 114 b) / 1000, the one the dithers work on.
enum class KeyKind { Sum, Grey };

// The largest key of a kind.
inline constexpr uint32_t maxKey(KeyKind kind) {
  return kind == KeyKind::Sum ? 765 : 255;
}

// Receives a picture's rows, top row first, each as wide as the picture. Called between the
// steps of a decoder, so it may not throw.
class KeySink {
 public:
  virtual void row(const uint16_t* keys) noexcept = 0;

 protected:
  ~KeySink() = default;
};

// A picture's size as stored, and how it is to be turned for showing (the orientation values
// of a camera's Exif data: 1 as stored, 2 to 8 mirrored or turned).
struct PictureHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  int orientation = 1;
};

// The keys of n pixels of the given layouts. Rgba pixels are composed over white first; Cmyk
// pixels are ink values (0 no ink), or their complements with `inverted` (as Adobe's programs
// store them).
void keysOfGrey(const uint8_t* grey, uint32_t n, KeyKind kind, uint16_t* out);
void keysOfRgb(const uint8_t* rgb, uint32_t n, KeyKind kind, uint16_t* out);
void keysOfRgba(const uint8_t* rgba, uint32_t n, KeyKind kind, uint16_t* out);
void keysOfCmyk(const uint8_t* cmyk, uint32_t n, bool inverted, KeyKind kind, uint16_t* out);
void keysOfColours(const Colour* colours, uint32_t n, KeyKind kind, uint16_t* out);

}  // namespace kova::graphics
