// Lines and boxes that the printer draws itself (record type "X").
#pragma once

#include "core/driver.h"

namespace kova::elements {

// A line record of the given horizontal and vertical lengths; mode A brackets it with the
// print-mode lines "A2" and "A1", mode N writes it alone.
int drawLine(Driver& d, char mode, int x, int y, int width, int height);
// A box record of the given width, height and two frame thicknesses; modes as for drawLine.
int drawBox(Driver& d, char mode, int x, int y, int width, int height, int thickness1,
            int thickness2);

}  // namespace kova::elements
