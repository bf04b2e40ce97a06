// The barcode-rendering component: PDF417 and MaxiCode symbols drawn as pictures (by zint),
// for printers that are sent the symbol as a graphic rather than as a symbol record.
//
// A symbol is described by the 96-byte KOVA_BARCODE_DESC of the public header, turned into a
// handle, drawn into a 1-bit picture or the bytes of a BMP file, and the handle released. The
// handles live in the renderer object, which the caller owns for the duration of one label element.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kova/kova.h"
#include "picture/picture.h"

namespace kova::platform {
struct Zint;
}

namespace kova::symbols2d {

// The picture as a 1-bit BMP file: 14-byte file header, 40-byte info header, two palette
// entries (0 black, 1 white), rows bottom first, each padded to a multiple of 4 bytes.
std::string bmpFileBytes(const Picture& picture);

// Symbologies of the description record.
inline constexpr int kSymbologyPdf417 = 55;
inline constexpr int kSymbologyMaxiCode = 57;

// Words of the description record (see KOVA_BARCODE_DESC).
enum DescWord {
  kSymbology = 0,
  kModuleWidth = 1,
  kRowHeight = 2,
  kSecurityPlusOne = 3,
  kMaxiMode = 4,
  kMaxiCountry = 5,
  kMaxiService = 6,
  kMaxiScale = 7,
  kMaxiPostal = 8,  // three words, 12 bytes
  kQuietZone = 11,
  kPdfRows = 20,
  kPdfColumns = 21,
};

// The resolution MaxiCode is drawn for when the host has set no rendering context.
inline constexpr int kDefaultMaxiDpi = 203;

class BarcodeRenderer {
 public:
  // A MaxiCode whose description leaves the scale at 0 is drawn at its nominal size, 28.14 mm
  // wide and 26.91 mm high, for a printer of dpi dots per inch. zint's functions come from `zint`.
  explicit BarcodeRenderer(const platform::Zint& zint, int dpi = kDefaultMaxiDpi)
      : zint_(zint), dpi_(dpi) {}

  // A handle (above 0) for the description, or 0 when the record is not one the renderer can
  // draw. defaultSymbology is used when the record leaves word 0 at 0.
  int32_t CreateBarCodeIndirect(const KOVA_BARCODE_DESC& desc, int defaultSymbology);
  // Draws the symbol of data as the bytes of a 1-bit BMP file (see bmpFileBytes), in memory.
  // width and height are the wanted size in dots (0: the natural size); the modules stay whole
  // dots. False when nothing was drawn.
  bool DrawBarCodeToBmp(std::string& bmp, int flags, int width, int height, int32_t handle,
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
  const platform::Zint& zint_;
  std::map<int32_t, KOVA_BARCODE_DESC> symbols_;
  int32_t next_ = 1;
  int dpi_;
};

}  // namespace kova::symbols2d
