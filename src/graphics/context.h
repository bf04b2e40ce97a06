// The rendering context of the driver and the BMP-copy setting.
#pragma once

#include "core/driver.h"
#include "graphics/canvas.h"

namespace kova::graphics {

// Makes the library's own screen-like context: 0, 3002 when one is set already, 3000 when none
// could be made.
int On_CreatePrinterDC(Driver& d);
// The context to draw with: the one set, else a new one by On_CreatePrinterDC (0 or its code).
int ensureContext(Driver& d);

// Uses the host's context (made by K_Create_PrinterDC) from now on: 1; null: 0, and the next
// drawing makes the library's own.
int setPrinterDC(Driver& d, void* dc);
// A context for K_Set_PrinterDC with the given resolution (1 to 9600 dpi); null otherwise.
Context* createPrinterDC(int dpi);
// Releases a context made by createPrinterDC; a driver that uses it forgets it.
void deletePrinterDC(Driver& d, Context* dc);

// Switches the BMP copy on (1) or off (0) and names its file: 0, or 2687.
int setBMPSave(Driver& d, int save, const char16_t* name);

}  // namespace kova::graphics
