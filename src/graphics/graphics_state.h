// Rendering state of the driver: the rendering context and the optional BMP copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/driver.h"
#include "graphics/canvas.h"
#include "graphics/workers.h"

namespace kova::graphics {

struct GraphicsState : ComponentState {
  static constexpr ComponentSlot kSlot = ComponentSlot::Graphics;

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
  // Pictures of at least this many pixels (as decoded) are decoded beside the caller's thread,
  // on at most `picture_threads` threads of their own; the pixels of large BMP files are
  // converted on as many. Tests lower the one and raise the other to reach those paths.
  uint64_t threaded_pixels = uint64_t{1} << 20;
  unsigned picture_threads = spareProcessors();
  // True while graph_buf holds a whole picture of the last encoding (not one cut short).
  bool picture_complete = false;

  // An open forgets the context and switches the BMP copy off.
  void onOpen() override {
    picture_complete = false;
    printer_dc = nullptr;
    printer_dc_by_host = false;
    own_dc.reset();
    bmp_save = 0;
  }
  // A close releases a context the library made.
  void onClose() override {
    if (!printer_dc_by_host) {
      printer_dc = nullptr;
      own_dc.reset();
    }
  }
};

inline GraphicsState& state(Driver& d) {
  return d.state<GraphicsState>();
}

}  // namespace kova::graphics
