// Pictures of any colour depth as graphics: drawn on a white canvas, reduced to black and
// white, encoded, downloaded and placed.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"
#include "graphics/dib.h"

namespace kova::graphics {

// Draws the picture on a white canvas and leaves it as PCX in graph_buf: at its own size when
// width and height are 0, else stretched to width x height; the canvas is as wide as the
// picture raised to a multiple of 8. 0, 3000 (no context), or 3070 (no canvas).
int On_DrawDIBToPCX(Driver& d, const Dib& dib, int width, int height);

// The graphic name of a BMP file: after the last "\" or "/" up to the last "."; without a
// folder, up to the first "."; the whole name part when it holds no ".".
std::string bmpGraphicName(std::string_view path);

// Reads a BMP file (format "B" or "b") and downloads it as PCX under the name of the file into
// module 1 ("A") or 2 ("B"), placed at (x, y). 0, 2181, 2182, 3040 to 3049, 3000, 3070, 3080,
// 3081.
int getGraphicColorBMP(Driver& d, int x, int y, int module, char format, const char16_t* path);
// The same for a packed bitmap in memory, at its own size (width and height 0) or stretched.
// 0, 2201, 2202, 3000, 3070, 3080, 3081.
int getGraphicColorBMPMem(Driver& d, int x, int y, int width, int height, int module, char format,
                          const char* name, const void* dib);

}  // namespace kova::graphics
