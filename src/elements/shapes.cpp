/*
 * Turns a diagonal or an ellipse into a PCX picture and sends it to the printer as a named
 * graphic. The two draw functions differ only in shape, error code and caption; drawShape checks
 * their arguments, has On_Get_Pattern leave the picture in d.graph_buf, then downloads and places
 * it. Nothing may write to graph_buf between those two steps.
 */
#include "elements/shapes.h"

#include <new>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/commands.h"
#include "graphics/canvas.h"
#include "graphics/context.h"
#include "graphics/dib.h"
#include "graphics/download.h"
#include "graphics/graphics_state.h"
#include "graphics/pcx.h"

namespace kova::elements {

namespace {

// No pen is wider than the largest picture side; the insets of the diagonal's end points are
// computed from it.
constexpr int kMaxThickness = graphics::kMaxPictureSide;

int drawShape(Driver& d, int shape, const Failure& variable, const wchar_t* caption, int module,
              int x, int y, int width, int height, int thickness, int flag, const char* name) {
  if (int rc = Checks(d, caption)
                   .open()
                   .position(x, y, variable)
                   .module(module, variable)
                   .range("width", width, 1, graphics::kMaxPictureSide, variable)
                   .range("height", height, 1, graphics::kMaxPictureSide, variable)
                   .range("thickness", thickness, 1, kMaxThickness, variable)
                   .range("flag", flag, 0, 1, variable)
                   .that(name != nullptr && *name != 0, variable,
                         "name must be a text of 1 or more characters")
                   .noCommandBytes("name", name, variable)
                   .result())
    return rc;
  // A failed drawing returns here, before anything is downloaded, so a stale picture in graph_buf
  // is not sent.
  if (int rc = On_Get_Pattern(d, shape, width, height, thickness, flag)) return rc;
  return graphics::downloadAndPlace(d, graphics::moduleLetter(module), graphics::kPcxFormat, name,
                                    d.graph_buf.view(), x, y, caption);
}

}  // namespace

int On_Get_Pattern(Driver& d, int shape, int width, int height, int thickness, int flag) {
  if (thickness < 0) return d.fail(err::kPatternThickness, caption::kGetPattern);
  // Must come before the canvas is made, which dereferences the printer_dc of the graphics state.
  if (int rc = graphics::ensureContext(d)) return rc;
  // Rounds up to whole bytes of one-bit pixels: width 13 gives 20 with the low three bits cleared,
  // 16.
  const int w = (width + 7) & ~7;
  // Both sides are widened before the multiplication, so the product cannot wrap in int and slip
  // under the limit.
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(height) >
      graphics::state(d).canvas_pixel_limit)
    return d.fail(err::kMemoryAlloc, caption::kGetPattern);
  try {
    graphics::Canvas canvas(*graphics::state(d).printer_dc, w, height);
    canvas.fill(graphics::kWhite);
    if (shape == kPatternEllipse) {
      // Drawn to the caller's width, not w, so the padding columns on the right stay white.
      canvas.ellipse(0, 0, width, height, thickness, flag != 0);
    } else {
      // The end points are inset so that the wide stroke stays on the canvas.
      const int a = (thickness + 1) / 2, b = thickness / 2;
      // The halves add up to the thickness, odd or even. For width 100, height 50 and thickness 5,
      // a is 3 and b is 2, so the line runs from (3, 3) to (98, 48).
      const int left = a, right = width - b, top = a, bottom = height - b;
      if (flag == 0)
        canvas.line(left, top, right, bottom, thickness);
      else
        canvas.line(right, top, left, bottom, thickness);
    }
    return graphics::On_BitmapToPCX(d, canvas);
  } catch (const std::bad_alloc&) {
    return d.fail(err::kMemoryAlloc, caption::kGetPattern);
  }
}

int drawDiagonal(Driver& d, int module, int x, int y, int width, int height, int thickness,
                 int direction, const char* name) {
  return drawShape(d, kPatternDiagonal, err::kDiagonalVariable, caption::kDrawDiagonal, module, x,
                   y, width, height, thickness, direction, name);
}

int drawEllipse(Driver& d, int module, int x, int y, int width, int height, int thickness, int fill,
                const char* name) {
  return drawShape(d, kPatternEllipse, err::kEllipseVariable, caption::kDrawEllipse, module, x, y,
                   width, height, thickness, fill, name);
}

}  // namespace kova::elements
