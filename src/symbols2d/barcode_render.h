// The barcode-rendering component: PDF417 and MaxiCode symbols drawn as pictures (by zint),
// for printers that are sent the symbol as a graphic rather than as a symbol record.
//
// A symbol is described by the 96-byte KOVA_BARCODE_DESC of the public header, turned into a
// handle, drawn into a 1-bit picture or a BMP file, and the handle released. The handles live in
// the renderer object, which the caller owns for the duration of one label element.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kova/kova.h"
#include "picture/picture.h"

namespace kova::symbols2d {

// The picture as a 1-bit BMP file: 14-byte file header, 40-byte info header, two palette
// entries (0 black, 1 white), rows bottom first, each padded to a multiple of 4 bytes.
std::string bmpFileBytes(const Picture& picture);

// Symbologies of the description record.
inline constexpr int kSymbologyPdf417 = 55;
inline constexpr int kSymbologyMaxiCode = 57;

class BarcodeRenderer {
 public:
  // A handle (above 0) for the description, or 0 when the record is not one the renderer can
  // draw. defaultSymbology is used when the record leaves word 0 at 0.
  int32_t CreateBarCodeIndirect(const KOVA_BARCODE_DESC& desc, int defaultSymbology);
  // Draws the symbol of data into a BMP file at path. width and height are the wanted size in
  // dots (0: the natural size); the modules stay whole dots. False when nothing was written.
  bool DrawBarCodeToFile(const std::string& path, int flags, int width, int height, int32_t handle,
                         std::string_view data, std::string_view data2);
  // The natural size of the symbol in dots: width in the low 16 bits, height in the high.
  uint32_t GetBarCodeSize(int32_t handle, std::string_view data, std::string_view name);
  // Draws the symbol into picture (which must be width x height), centred. False on failure.
  bool DrawBarCodeToHDC(Picture& picture, int width, int height, int flags, int32_t handle,
                        std::string_view data, std::string_view name);
  void DeleteBarCode(int32_t handle);

  // The symbol drawn at its natural size, or false (with why) when zint refused the data.
  bool render(int32_t handle, std::string_view data, int wantWidth, int wantHeight, Picture& out,
              std::string* why = nullptr);

 private:
  std::map<int32_t, KOVA_BARCODE_DESC> symbols_;
  int32_t next_ = 1;
};

// Writes a picture drawn through DrawBarCodeToHDC to a BMP file (written to a unique name
// beside path and renamed into place). False when it could not be written.
bool SaveMaxicodeToBMPFile(const Picture& picture, const std::string& path);

}  // namespace kova::symbols2d
