// Exported functions of the graphics: rendering context, BMP copy, BMP files and bitmaps,
// PNG and JPEG pictures, image files, placement and deletion.
#include "api/entry.h"
#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/image_files.h"
#include "graphics/image_picture.h"
#include "kova/kova.h"

using kova::api::currentDriver;
using kova::api::guarded;
using kova::api::WideArg;
namespace graphics = kova::graphics;

extern "C" {

// Forwards rendering-context handling, picture input from files or memory, placement and deletion
// to the graphics functions. A context crosses the C boundary as void*, and creating one does not
// involve the current driver; setting and deleting do. File variants convert a wide path, while
// memory variants take a narrow name and the caller's data pointer, which is not copied at this
// level.
KOVA_API int K_Set_PrinterDC(void* dc) {
  return guarded([&] { return graphics::setPrinterDC(currentDriver(), dc); });
}

// The explicit void* lets nullptr serve as the fallback, so callers must test the result before
// use.
KOVA_API void* K_Create_PrinterDC(int dpi) {
  return kova::api::guardedOr<void*>(nullptr, [&] { return graphics::createPrinterDC(dpi); });
}

// The cast has no runtime check, so dc must be a pointer obtained from K_Create_PrinterDC. The
// driver is passed along as well, although creation did not need it.
KOVA_API void K_Delete_PrinterDC(void* dc) {
  kova::api::guardedVoid(
      [&] { graphics::deletePrinterDC(currentDriver(), static_cast<graphics::Context*>(dc)); });
}

KOVA_API int K_Set_BMPSave(int nSave, const wchar_t* pstrBMPFName) {
  return guarded(
      [&] { return graphics::setBMPSave(currentDriver(), nSave, WideArg(pstrBMPFName).get()); });
}

KOVA_API int K_Get_Graphic_ColorBMP(int x, int y, int module, char format, const wchar_t* file) {
  return guarded([&] {
    return graphics::getGraphicColorBMP(currentDriver(), x, y, module, format, WideArg(file).get());
  });
}

// No byte count accompanies dib, unlike the bytes and length pair of K_Get_Graphic_Image_Mem.
// Width and height come directly after y, so a third argument of 200 is a width here but a module
// in K_Get_Graphic_ColorBMP.
KOVA_API int K_Get_Graphic_ColorBMP_Mem(int x, int y, int width, int height, int module,
                                        char format, const char* name, const void* dib) {
  return guarded([&] {
    return graphics::getGraphicColorBMPMem(currentDriver(), x, y, width, height, module, format,
                                           name, dib);
  });
}

// Width and height follow the file instead of the coordinates, with dither last.
KOVA_API int K_Get_Graphic_Image(int x, int y, int module, char format, const wchar_t* file,
                                 int width, int height, int dither) {
  return guarded([&] {
    return graphics::getGraphicImage(currentDriver(), x, y, module, format, WideArg(file).get(),
                                     width, height, dither);
  });
}

KOVA_API int K_Get_Graphic_Image_Mem(int x, int y, int module, char format, const char* name,
                                     const unsigned char* bytes, size_t length, int width,
                                     int height, int dither) {
  return guarded([&] {
    return graphics::getGraphicImageMem(currentDriver(), x, y, module, format, name, bytes, length,
                                        width, height, dither);
  });
}

KOVA_API int K_Get_Graphic(int x, int y, int module, char format, const wchar_t* file) {
  return guarded([&] {
    return graphics::getGraphic(currentDriver(), x, y, module, format, WideArg(file).get());
  });
}

KOVA_API int K_Load_Graphic(int x, int y, const char* name) {
  return guarded([&] { return graphics::loadGraphic(currentDriver(), x, y, name); });
}

KOVA_API int K_Del_Graphic(int module, const char* name) {
  return guarded([&] { return graphics::delGraphic(currentDriver(), module, name); });
}

// Adds immediate to the K_Del_Graphic parameters and calls a separate graphics function, so a
// change to one deletion path does not reach the other.
KOVA_API int K_Del_Graphic2(int module, const char* name, int immediate) {
  return guarded([&] { return graphics::delGraphic2(currentDriver(), module, name, immediate); });
}

}  // extern "C"
