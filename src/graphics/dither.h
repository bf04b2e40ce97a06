// Reductions of a picture of keys to black and white: the threshold of the canvas, and three
// dithers that keep the grey of an area in the share of its black dots. The error diffusions
// work on the grey values as they are stored (sRGB), in the integers Pillow uses.
#pragma once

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

// The reduced picture, `width` wide (at least the picture's width; the columns past it stay
// white), 1 bits black.
Picture reduced(const KeyPicture& keys, Reduction reduction, int width);

}  // namespace kova::graphics
