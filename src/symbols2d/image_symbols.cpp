#include "symbols2d/image_symbols.h"

#include "codes/codes.h"
#include "core/checks.h"
#include "core/text.h"
#include "graphics/image_files.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"
#include "symbols2d/barcode_render.h"

namespace kova::symbols2d {

namespace {

// PDF417 has room for 928 code words: rows times columns must stay below.
constexpr long long kPdf417MaxCells = 928;
constexpr int kPdf417Rows = 20;
constexpr int kPdf417Columns = 21;

// The handle of a description, released on every path.
class Symbol {
 public:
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

bool validName(const char* name) {
  return name && platform::isPlainFileName(name);
}

// Sends the BMP file at path under its name through the image-file download, placed at (x, y).
int sendPicture(Driver& d, int x, int y, int module, const std::string& path) {
  const std::u16string wide = platform::utf8ToUtf16(path);
  return graphics::getGraphic(d, x, y, module, 'B', wide.c_str());
}

}  // namespace

int bar2dPdf417Mvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int width,
                    int height, const char16_t* data, const char* name) {
  const KOVA_BARCODE_DESC copy = desc;
  const long long cells = static_cast<long long>(copy.words[kPdf417Rows]) *
                          static_cast<long long>(copy.words[kPdf417Columns]);
  if (int rc = Checks(d, caption::kBar2dPdf417Mvel)
                   .open()
                   .value("x", x, x >= 0, "0 or more", err::kPdf417MvelVariable)
                   .value("y", y, y >= 0, "0 or more", err::kPdf417MvelVariable)
                   .module(module, err::kPdf417MvelVariable)
                   .text("data", data, err::kPdf417MvelVariable)
                   .that(validName(name), err::kPdf417MvelVariable,
                         "name must be a plain file name, without a path")
                   .value("columns x rows", cells, cells < kPdf417MaxCells, "below 929",
                          err::kPdf417MvelCells)
                   .result())
    return rc;
  platform::PrivateFolder folder;
  if (!folder.ok()) return d.fail(err::kPdf417MvelVariable, caption::kBar2dPdf417Mvel);
  const std::string path = folder.path() + "/" + name + ".bmp";
  BarcodeRenderer renderer;
  Symbol symbol(renderer, copy, kSymbologyPdf417);
  const std::string ansi = toAnsi(d, platform::view16(data));
  if (!symbol.handle() ||
      !renderer.DrawBarCodeToFile(path, 0, width, height, symbol.handle(), ansi, ansi))
    return d.fail(err::kPdf417MvelVariable, caption::kBar2dPdf417Mvel);
  return sendPicture(d, x, y, module, path);
}

int bar2dMaxiMvel(Driver& d, int module, int x, int y, const KOVA_BARCODE_DESC& desc, int, int,
                  const char16_t* data, const char* name) {
  const KOVA_BARCODE_DESC copy = desc;
  if (int rc = Checks(d, caption::kBar2dMaxiMvel)
                   .open()
                   .value("x", x, x >= 0, "0 or more", err::kMaxiMvelVariable)
                   .value("y", y, y >= 0, "0 or more", err::kMaxiMvelVariable)
                   .module(module, err::kMaxiMvelVariable)
                   .text("data", data, err::kMaxiMvelVariable)
                   .that(validName(name), err::kMaxiMvelVariable,
                         "name must be a plain file name, without a path")
                   .result())
    return rc;
  platform::PrivateFolder folder;
  if (!folder.ok()) return d.fail(err::kMaxiMvelVariable, caption::kBar2dMaxiMvel);
  const std::string path = folder.path() + "/Maxi" + name + ".bmp";
  BarcodeRenderer renderer;
  Symbol symbol(renderer, copy, kSymbologyMaxiCode);
  const std::string ansi = toAnsi(d, platform::view16(data));
  const uint32_t size = symbol.handle() ? renderer.GetBarCodeSize(symbol.handle(), ansi, name) : 0;
  const int w = static_cast<int>(size & 0xFFFF);
  const int h = static_cast<int>(size >> 16);
  Picture picture;
  picture.reset(w, h);
  if (w == 0 || h == 0 ||
      !renderer.DrawBarCodeToHDC(picture, w, h, 18, symbol.handle(), ansi, name) ||
      !SaveMaxicodeToBMPFile(picture, path))
    return d.fail(err::kMaxiMvelVariable, caption::kBar2dMaxiMvel);
  return sendPicture(d, x, y, module, path);
}

}  // namespace kova::symbols2d
