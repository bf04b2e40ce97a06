// Image files sent to the printer as they are, and graphics already stored in it: placement and
// deletion.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::graphics {

// The graphic name of an image file: its name part (after the last "\" or "/") cut before its
// first "."; the whole name part when it holds no ".".
std::string fileGraphicName(std::string_view path);

// Sends the file byte for byte under its graphic name with the format letter (B, I, P in either
// case) into module 1 or 2, placed at (x, y). 0, 2161, 2162, 2163, 2164, 3070, 3080, 3081.
int getGraphic(Driver& d, int x, int y, int module, char format, const char16_t* path);
// Places a stored graphic at (x, y). 0, 2241, 3080, 3081.
int loadGraphic(Driver& d, int x, int y, const char* name);
// Deletes a stored graphic from module A (1) or B (any other) at once. 0, 2061, 3070, 3080.
int delGraphic(Driver& d, int module, const char* name);
// The same, or after the label has been sent when immediate is 0. 0, 2061, 3070, 3080, 3081.
int delGraphic2(Driver& d, int module, const char* name, int immediate);

}  // namespace kova::graphics
