// Rendering state of the driver: the rendering context and the optional BMP copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/canvas.h"

namespace kova::graphics {

struct GraphicsState {
  // The context every canvas is made compatible with: the host's, or the library's own.
  Context* printer_dc = nullptr;
  bool printer_dc_by_host = false;
  int bmp_save = 0;
  std::u16string bmp_save_name;
  // The context the library made (On_CreatePrinterDC); released at close.
  std::unique_ptr<Context> own_dc;
  // Stands for the host's device-context object of the last K_Set_PrinterDC (on Windows).
  Context host_dc;
  // Largest canvas, in pixels, that a picture may need; larger ones are refused. Tests and
  // the fuzz target lower it.
  uint64_t canvas_pixel_limit = uint64_t{1} << 27;

  // An open forgets the context and switches the BMP copy off.
  void onOpen() {
    printer_dc = nullptr;
    printer_dc_by_host = false;
    own_dc.reset();
    bmp_save = 0;
  }
  // A close releases a context the library made.
  void onClose() {
    if (!printer_dc_by_host) {
      printer_dc = nullptr;
      own_dc.reset();
    }
  }
};

}  // namespace kova::graphics
