// Rendering state of the driver: the rendering context and the optional BMP copy.
#pragma once

#include <string>

namespace kova::graphics {

struct GraphicsState {
  void* printer_dc = nullptr;
  bool printer_dc_by_host = false;
  int bmp_save = 0;
  std::u16string bmp_save_name;

  // An open forgets the context and switches the BMP copy off.
  void onOpen() {
    printer_dc = nullptr;
    printer_dc_by_host = false;
    bmp_save = 0;
  }
  // A close releases a context the library made.
  void onClose() {
    if (!printer_dc_by_host) printer_dc = nullptr;
  }
};

}  // namespace kova::graphics
