// The raster component on which the library draws: rendering contexts and 32-bit colour
// canvases with a white fill, ellipses, wide lines, bitmap pixels, stretching, and reading
// back as a 1-bit image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/dib.h"
#include "picture/picture.h"

namespace kova::graphics {

// A rendering context: every canvas is made compatible with one. The library's own default is
// screen-like (96 dpi, full colour); a host makes others with K_Create_PrinterDC.
// A context the library made starts with the address of this marker, where a host framework's
// device-context object (K_Set_PrinterDC on Windows) keeps its table pointer.
inline constexpr char kContextMarker = 0;
struct Context {
  Context() = default;
  explicit Context(int resolution) : dpi(resolution) {}
  const void* marker = &kContextMarker;
  int dpi = 96;
};

// A colour as 0x00RRGGBB.
using Colour = uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

// True when the colour is nearer to black than to white: r + g + b <= 382.
inline bool isDark(Colour c) {
  return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) <= 382;
}

class Canvas {
 public:
  // A canvas of w x h pixels (both at least 1), contents undefined until filled. Throws
  // std::bad_alloc when the memory cannot be had.
  Canvas(const Context& context, int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }
  Colour* row(int y) { return px_.get() + static_cast<size_t>(y) * w_; }
  const Colour* row(int y) const { return px_.get() + static_cast<size_t>(y) * w_; }
  Colour at(int x, int y) const { return row(y)[x]; }

  void fill(Colour c);
  // The ellipse of the rectangle from (left, top) to (right, bottom), right and bottom edges
  // excluded, drawn in black: an outline `pen` pixels wide that lies wholly inside the
  // rectangle, and with `filled` its inside as well.
  void ellipse(int left, int top, int right, int bottom, int pen, bool filled);
  // A black straight stroke from (x0, y0) to (x1, y1): one pixel wide without its last point
  // for a pen of 1, else `pen` pixels wide with round ends.
  void line(int x0, int y0, int x1, int y1, int pen);
  // The picture's pixels set unchanged into the canvas from its top-left corner, starting with
  // the picture's row `fromRow` (so that a tall picture can be drawn in bands).
  void setDIBits(const Dib& dib, int fromRow = 0);
  // The whole picture stretched onto the rectangle (0, 0, w, h) by a plain copy that keeps
  // black: pixels merged when shrinking are combined by AND, pixels are repeated when
  // enlarging.
  void stretchDIB(const Dib& dib, int w, int h);
  // The canvas as a 1-bit image by the nearer-colour rule; fill bits and bytes are 0.
  MonoImage readBack() const;
  // The same into rows atRow to atRow + height - 1 (counted from the top) of a 1-bit image as
  // wide as the canvas.
  void readBackInto(MonoImage& img, int atRow) const;

 private:
  void span(int y, int x0, int x1);

  int w_;
  int h_;
  std::unique_ptr<Colour[]> px_;
};

// One row of a picture, converted to colours: `count` pixels from its left edge.
void convertRow(const Dib& dib, int y, Colour* out, int count);

}  // namespace kova::graphics
