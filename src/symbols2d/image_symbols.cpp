/*
 * Draws a PDF417 or MaxiCode symbol in memory and sends it to the printer as a BMP graphic placed
 * at a position. Both entry points check the arguments, fetch the zint library, create a renderer
 * and a symbol handle for this one call, draw, and hand the bytes to sendPicture. PDF417 goes
 * straight to BMP bytes at the wanted size. MaxiCode is measured first and then drawn into a
 * picture of that size, and its width and height arguments are ignored.
 */
#include "symbols2d/image_symbols.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/text.h"
#include "graphics/download.h"
#include "graphics/graphics_state.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"
#include "platform/zint_library.h"
#include "symbols2d/barcode_render.h"

namespace kova::symbols2d {

namespace {

// PDF417 has room for 928 code words: rows times columns must stay below.
constexpr long long kPdf417MaxCells = 928;
// The word holds the security level plus one, so 9 stands for level 8 and 0 means no level was
// given.
constexpr int kMaxSecurityPlusOne = 9;
constexpr int kMinRows = 3;
constexpr int kMaxRows = 90;
constexpr int kMinMaxiMode = 2;
constexpr int kMaxMaxiMode = 6;
// The format letter of the pictures: BMP.
constexpr char kBmpFormat = 'B';
// The MaxiCode picture's graphic name is this and the caller's name.
constexpr char kMaxiPrefix[] = "Maxi";

// The handle of a description, released on every path.
class Symbol {
 public:
  // Holds a reference to the renderer and calls it on destruction, so the renderer must be
  // declared before the Symbol and outlive it. A refused description leaves the handle at 0, which
  // the users test before drawing.
  Symbol(BarcodeRenderer& r, const KOVA_BARCODE_DESC& desc, int symbology)
      : r_(r), handle_(r.CreateBarCodeIndirect(desc, symbology)) {}
  ~Symbol() {
    if (handle_) r_.DeleteBarCode(handle_);
  }
  int32_t handle() const { return handle_; }

 private:
  BarcodeRenderer& r_;
  int32_t handle_;
};

// The null test has to come first, and this check has to pass before the name is used: the entry
// points later build strings from it, which a null pointer would break.
bool validName(const char* name) {
  return name && platform::isPlainFileName(name);
}

// The resolution of the host's rendering context, or the printers' usual one without it.
int pictureDpi(Driver& d) {
  // Both the flag and the context are needed; a context not marked as set by the host is ignored
  // and 203 is used.
  const graphics::GraphicsState& g = graphics::state(d);
  return g.printer_dc_by_host && g.printer_dc ? g.printer_dc->dpi : kDefaultMaxiDpi;
}

// Downloads the BMP bytes under the graphic name (the caller's bytes as they are) and places
// them at (x, y).
int sendPicture(Driver& d, int x, int y, int module, const std::string& name,
                const std::string& bmp, const wchar_t* caption) {
  return graphics::downloadAndPlace(d, graphics::moduleLetter(module), kBmpFormat, name, bmp, x, y,
                                    caption);
}

}  // namespace

int bar2dPdf417Mvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int width,
                    int height, const char16_t* data, const char* name) {
  // One copy serves the checks and the drawing, so the words that were checked are the words that
  // are drawn.
  const KOVA_BARCODE_DESC copy = desc;
  const int security = copy.words[kSecurityPlusOne];
  const int rows = copy.words[kPdfRows];
  const int columns = copy.words[kPdfColumns];
  // Multiplied as long long because neither word has been range-checked yet and an int product
  // could overflow. A 0 in either word gives 0 cells, which passes.
  const long long cells = static_cast<long long>(rows) * static_cast<long long>(columns);
  if (int rc = Checks(d, caption::kBar2dPdf417Mvel)
                   .open()
                   .value("x", x, x >= 0, "0 or more", err::kPdf417MvelVariable)
                   .value("y", y, y >= 0, "0 or more", err::kPdf417MvelVariable)
                   .module(module, err::kPdf417MvelVariable)
                   .text("data", data, err::kPdf417MvelVariable)
                   .that(validName(name), err::kPdf417MvelVariable,
                         "name must be a plain file name, without a path")
                   .noCommandBytes("name", name, err::kPdf417MvelVariable)
                   .range("security level plus one", security, 0, kMaxSecurityPlusOne,
                          err::kPdf417MvelVariable)
                   .value("rows", rows, rows == 0 || inRange(rows, kMinRows, kMaxRows),
                          "0 or 3 to 90", err::kPdf417MvelVariable)
                   // More than 30 columns are asked for as 30; rows x columns bounds them.
                   .range("columns", columns, 0, kPdf417MaxCells - 1, err::kPdf417MvelVariable)
                   .value("columns x rows", cells, cells < kPdf417MaxCells, "below 928",
                          err::kPdf417MvelCells)
                   .result())
    return rc;
  // Looked up after the checks, so a bad argument is reported even where the library is not
  // available.
  const platform::Zint* zint = d.libraries.get<platform::Zint>();
  if (!zint) return d.failNoLibrary(platform::Zint::kName, caption::kBar2dPdf417Mvel);
  // The dpi has no effect on PDF417, whose size comes from the module words or the wanted size.
  BarcodeRenderer renderer(*zint, pictureDpi(d));
  Symbol symbol(renderer, copy, kSymbologyPdf417);
  const std::string ansi = toAnsi(d, platform::view16(data));
  std::string bmp;
  // A handle of 0, data that zint refuses and a symbol that is too large all end in the same
  // failure.
  if (!symbol.handle() ||
      !renderer.DrawBarCodeToBmp(bmp, 0, width, height, symbol.handle(), ansi, ansi))
    return d.fail(err::kPdf417MvelVariable, caption::kBar2dPdf417Mvel);
  return sendPicture(d, x, y, module, name, bmp, caption::kBar2dPdf417Mvel);
}

int bar2dMaxiMvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int, int,
                  const char16_t* data, const char* name) {
  const KOVA_BARCODE_DESC copy = desc;
  // Mode 0 is accepted because the renderer then picks a mode from the postal code.
  const int mode = copy.words[kMaxiMode];
  if (int rc = Checks(d, caption::kBar2dMaxiMvel)
                   .open()
                   .value("x", x, x >= 0, "0 or more", err::kMaxiMvelVariable)
                   .value("y", y, y >= 0, "0 or more", err::kMaxiMvelVariable)
                   .module(module, err::kMaxiMvelVariable)
                   .text("data", data, err::kMaxiMvelVariable)
                   .that(validName(name), err::kMaxiMvelVariable,
                         "name must be a plain file name, without a path")
                   .noCommandBytes("name", name, err::kMaxiMvelVariable)
                   .value("mode", mode, mode == 0 || inRange(mode, kMinMaxiMode, kMaxMaxiMode),
                          "0 or 2 to 6", err::kMaxiMvelVariable)
                   .result())
    return rc;
  const platform::Zint* zint = d.libraries.get<platform::Zint>();
  if (!zint) return d.failNoLibrary(platform::Zint::kName, caption::kBar2dMaxiMvel);
  BarcodeRenderer renderer(*zint, pictureDpi(d));
  Symbol symbol(renderer, copy, kSymbologyMaxiCode);
  const std::string ansi = toAnsi(d, platform::view16(data));
  // Size 0 stands for a missing handle as well as a failed drawing, so the test below covers both.
  const uint32_t size = symbol.handle() ? renderer.GetBarCodeSize(symbol.handle(), ansi, name) : 0;
  const int w = static_cast<int>(size & 0xFFFF);
  const int h = static_cast<int>(size >> 16);
  Picture picture;
  picture.reset(w, h);
  // The picture has exactly the measured size, so centring moves nothing and no edge is lost. The
  // renderer ignores the flags argument of 18.
  if (w == 0 || h == 0 ||
      !renderer.DrawBarCodeToHDC(picture, w, h, 18, symbol.handle(), ansi, name))
    return d.fail(err::kMaxiMvelVariable, caption::kBar2dMaxiMvel);
  // A caller's name of LOGO is downloaded as MaxiLOGO, so a later reference to the graphic needs
  // the prefix.
  return sendPicture(d, x, y, module, kMaxiPrefix + std::string(name), bmpFileBytes(picture),
                     caption::kBar2dMaxiMvel);
}

}  // namespace kova::symbols2d
