// Reductions of a picture of keys to black and white: the threshold of the canvas, and three
// dithers that keep the grey of an area in the share of its black dots. The error diffusions
// work on the grey values as they are stored (sRGB), in the integers Pillow uses.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/picture_scale.h"
#include "picture/picture.h"

namespace kova::graphics {

enum class Reduction {
  Threshold = 0,       // keys of KeyKind::Sum: black at 382 and below
  FloydSteinberg = 1,  // keys of KeyKind::Grey from here on
  Ordered = 2,         // an 8 x 8 Bayer matrix
  Atkinson = 3,        // six neighbours, an eighth of the error each (a quarter is dropped)
};

// The kind of key a reduction works on.
inline KeyKind keyKindOf(Reduction r) {
  return r == Reduction::Threshold ? KeyKind::Sum : KeyKind::Grey;
}

// Reduces a picture row by row, top row first, into a picture made for it (as many rows, at
// least as wide, all white).
class Reducer {
 public:
  // Throws std::bad_alloc when the memory cannot be had.
  Reducer(Reduction reduction, uint32_t width, Picture& out);
  // The next row of `width` keys.
  void row(const uint16_t* keys) noexcept;

 private:
  Reduction reduction_;
  uint32_t width_;
  Picture& out_;
  uint32_t y_ = 0;
  std::vector<uint8_t> black_;  // the row's black flags, before they are packed
  std::vector<int> errors_;     // what the error diffusions carry to the rows below
};

// The reduced picture, `width` wide (at least the picture's width; the columns past it stay
// white), 1 bits black.
Picture reduced(const KeyPicture& keys, Reduction reduction, int width);

}  // namespace kova::graphics
