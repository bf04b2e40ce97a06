// Diagonals and ellipses, drawn on a canvas and sent as graphics.
#pragma once

#include "core/driver.h"

namespace kova::elements {

// Shapes of On_Get_Pattern.
inline constexpr int kPatternEllipse = 1;
inline constexpr int kPatternDiagonal = 2;

// Draws the shape black on white on a canvas as wide as `width` raised to a multiple of 8 and
// `height` high, and leaves it as PCX in graph_buf. For the ellipse flag 1 fills it; for the
// diagonal flag 0 runs from the top-left corner, 1 from the top-right. 0, 3030, 3000, 3070.
int On_Get_Pattern(Driver& d, int shape, int width, int height, int thickness, int flag);

// Draws the diagonal or ellipse, downloads it under `name` into module 1 ("A") or 2 ("B") and
// places it at (x, y). 0, 2101 or 2121, 3030, 3000, 3070, 3080, 3081.
int drawDiagonal(Driver& d, int module, int x, int y, int width, int height, int thickness,
                 int direction, const char* name);
int drawEllipse(Driver& d, int module, int x, int y, int width, int height, int thickness, int fill,
                const char* name);

}  // namespace kova::elements
