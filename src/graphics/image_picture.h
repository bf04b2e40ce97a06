// Pictures from PNG, JPEG and BMP files or bytes as graphics: read by the kind their content
// shows, turned as their orientation says, scaled to the size wanted with an area filter,
// reduced to black and white by a threshold or a dither, encoded, downloaded and placed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/driver.h"

namespace kova::graphics {

// Reads the picture in the bytes and leaves it, reduced, as PCX in graph_buf (with the BMP
// copy while that is on). width x height in dots: 0 x 0 the picture's own size, one of them 0
// keeps its proportions. The PCX image is as wide as the picture raised to a multiple of 8,
// the added columns white. dither: 0 threshold, 1 Floyd-Steinberg, 2 ordered, 3 Atkinson.
// 0; 3041, 3049 (the file is cut short or damaged), 3046 (too large), 3083 (neither PNG,
// JPEG nor BMP, or a kind of them that cannot be drawn), the codes of the BMP reader; 3000,
// 3070.
int On_DrawImageToPCX(Driver& d, const uint8_t* bytes, size_t size, int width, int height,
                      int dither);

// K_Get_Graphic_Image: the picture file downloaded as PCX under the name of the file (as for
// BMP files) into module 1 ("A") or 2 ("B"), placed at (x, y). format "B" or "b". 0, 2181,
// 2182, 3040, the codes of On_DrawImageToPCX, 3080, 3081.
int getGraphicImage(Driver& d, int x, int y, int module, char format, const char16_t* path,
                    int width, int height, int dither);
// K_Get_Graphic_Image_Mem: the same for the picture's bytes, under the name given. 0, 2201,
// 2202, the codes of On_DrawImageToPCX, 3080, 3081.
int getGraphicImageMem(Driver& d, int x, int y, int module, char format, const char* name,
                       const uint8_t* bytes, size_t length, int width, int height, int dither);

}  // namespace kova::graphics
