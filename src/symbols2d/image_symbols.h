// PDF417 and MaxiCode symbols drawn as pictures by the library and sent as graphics, for
// labels whose symbols are given as a description record rather than drawn by the printer.
#pragma once

#include "core/driver.h"
#include "kova/kova.h"

namespace kova::symbols2d {

// Draws the PDF417 symbol of the description into a BMP file, downloads it under the name into
// module 1 or 2 and places it at (x, y). width and height are the wanted size in dots (0: the
// natural size). 0; 2019 bad x, y, module, name or data (or data the symbol cannot hold); 2020
// rows x columns of 928 or more; the codes of the graphic download; 3080.
int bar2dPdf417Mvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int width,
                    int height, const char16_t* data, const char* name);
// The MaxiCode form, downloaded as "Maxi" and the name. 0; 2018; the download codes; 3080.
int bar2dMaxiMvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int width,
                  int height, const char16_t* data, const char* name);

}  // namespace kova::symbols2d
