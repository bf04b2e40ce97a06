/*
 * Turns a description record and data bytes into a 1-bit picture of a PDF417 or MaxiCode symbol,
 * with zint doing the encoding. A record is first stored under a handle; the measuring and drawing
 * calls all go through render, which looks the handle up, encodes the data afresh and draws it.
 * PDF417 is drawn from zint's module matrix with whole dots a module, MaxiCode from zint's vector
 * outline stretched to a size taken from the dpi or the scale word. No picture is kept between
 * calls, so measuring a symbol costs a complete drawing.
 */
#include "symbols2d/barcode_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "graphics/pcx.h"
#include "platform/zint_library.h"

namespace kova::symbols2d {

namespace {

// The module width is in dots, the row height in module widths and the quiet zone in modules. With
// none of these words set, a module is 2 dots wide, a row 2 x 3 = 6 dots high and the margin 2 x 2
// = 4 dots on each side.
constexpr int kDefaultModuleWidth = 2;
constexpr int kDefaultRowHeight = 3;
constexpr int kDefaultQuietZone = 2;
constexpr int kMaxDots = 20000;  // no symbol picture is wider or higher than this

// MaxiCode's nominal symbol, in millimetres.
constexpr double kMaxiWidthMm = 28.14;
constexpr double kMaxiHeightMm = 26.91;
constexpr double kMmPerInch = 25.4;
// A scale word of s draws MaxiCode 3 x s dots wide: 75 gives 225, its nominal width at 203 dpi.
constexpr long long kMaxiDotsPerScale = 3;

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(platform::Zint::ZBarcode_Delete)>;

// Zero counts as not given. Negative and huge words pass straight through, so the callers clamp
// the result.
int wordOr(const KOVA_BARCODE_DESC& d, int word, int fallback) {
  return d.words[word] != 0 ? d.words[word] : fallback;
}

// The 12 bytes need not hold a terminator: the thirteenth stays 0 and ends the string. A shorter
// code ends at its first zero byte, and three zero words give an empty string.
std::string postalCode(const KOVA_BARCODE_DESC& d) {
  char bytes[13] = {};
  std::memcpy(bytes, &d.words[kMaxiPostal], 12);
  return std::string(bytes);
}

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Draws a PDF417 module matrix with whole dots a module.
void drawMatrix(const zint_symbol& s, int moduleDots, int rowDots, int quiet, Picture& out) {
  const int w = (s.width + 2 * quiet) * moduleDots;
  const int h = s.rows * rowDots + 2 * quiet * moduleDots;
  out.reset(w, h);
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.width; ++c) {
      // zint packs eight modules to a byte, lowest bit first: column 10 is bit 2 of byte 1. Light
      // modules are skipped, so the picture must be blank after the reset.
      if (!((s.encoded_data[r][c >> 3] >> (c & 7)) & 1)) continue;
      const int x0 = (c + quiet) * moduleDots;
      const int y0 = quiet * moduleDots + r * rowDots;
      for (int y = y0; y < y0 + rowDots; ++y)
        for (int x = x0; x < x0 + moduleDots; ++x) out.set(x, y);
    }
  }
}

// The size in dots MaxiCode is drawn at: the nominal size at dpi, or for a scale word 3 x scale
// dots wide with the nominal proportions. False when that is no picture or too large a one.
bool maxiSize(int scale, int dpi, int& width, int& height) {
  // At 203 dpi the width is 28.14 / 25.4 x 203 = 224.9, rounded to 225, and the height 215; scale
  // 75 gives the same 225 x 215. A negative scale gives a negative width, which is refused below.
  const double w = scale == 0 ? std::round(kMaxiWidthMm / kMmPerInch * dpi)
                              : static_cast<double>(kMaxiDotsPerScale * scale);
  const double h = scale == 0 ? std::round(kMaxiHeightMm / kMmPerInch * dpi)
                              : std::round(w * kMaxiHeightMm / kMaxiWidthMm);
  if (w < 1 || h < 1 || w > kMaxDots || h > kMaxDots) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// Draws zint's outline of a MaxiCode (hexagons with a vertex up and down, and the rings of the
// finder, in zint's units) stretched to out's size: a dot is ink when its centre lies inside.
void drawMaxi(const zint_vector& v, Picture& out) {
  const double sx = out.width / v.width;
  const double sy = out.height / v.height;
  const double root3 = std::sqrt(3.0);
  auto clampX = [&](double u) { return std::clamp(static_cast<int>(u), 0, out.width - 1); };
  auto clampY = [&](double u) { return std::clamp(static_cast<int>(u), 0, out.height - 1); };
  for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next) {
    const double r = h->diameter / 2.0;   // centre to vertex
    const double half = r * root3 / 2.0;  // centre to side
    for (int y = clampY((h->y - r) * sy); y <= clampY((h->y + r) * sy); ++y)
      for (int x = clampX((h->x - half) * sx); x <= clampX((h->x + half) * sx); ++x) {
        const double dx = std::fabs((x + 0.5) / sx - h->x);
        const double dy = std::fabs((y + 0.5) / sy - h->y);
        // The slanted edge falls from r at the centre line to r / 2 at the side, where dx is r x
        // root3 / 2; dy + dx / root3 <= r describes exactly that line.
        if (dx <= half && dy + dx / root3 <= r) out.set(x, y);
      }
  }
  // Circles are drawn after the hexagons and in list order, so one with a colour other than 0
  // clears the ink that earlier shapes left beneath it.
  for (const zint_vector_circle* c = v.circles; c; c = c->next) {
    // A ring's stroke is centred on its diameter; a width of 0 is a disc.
    const double outer = (c->diameter + c->width) / 2.0;
    // No distance is below -1, so a disc is filled to its centre.
    const double inner = c->width > 0 ? (c->diameter - c->width) / 2.0 : -1.0;
    for (int y = clampY((c->y - outer) * sy); y <= clampY((c->y + outer) * sy); ++y)
      for (int x = clampX((c->x - outer) * sx); x <= clampX((c->x + outer) * sx); ++x) {
        const double dx = (x + 0.5) / sx - c->x;
        const double dy = (y + 0.5) / sy - c->y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < inner || d > outer) continue;
        if (c->colour)
          out.clear(x, y);
        else
          out.set(x, y);
      }
  }
}

}  // namespace

std::string bmpFileBytes(const Picture& picture) {
  return graphics::monoBmpFile(MonoImage::of(picture));
}

int32_t BarcodeRenderer::CreateBarCodeIndirect(const KOVA_BARCODE_DESC& desc,
                                               int defaultSymbology) {
  KOVA_BARCODE_DESC copy = desc;
  if (copy.words[kSymbology] == 0) copy.words[kSymbology] = defaultSymbology;
  const int sym = copy.words[kSymbology];
  if (sym != kSymbologyPdf417 && sym != kSymbologyMaxiCode) return 0;
  // Handles count up from 1 and are not reused after a delete, which leaves 0 free to mean a
  // refused record.
  const int32_t handle = next_++;
  symbols_[handle] = copy;
  return handle;
}

void BarcodeRenderer::DeleteBarCode(int32_t handle) {
  symbols_.erase(handle);
}

bool BarcodeRenderer::render(int32_t handle, std::string_view data, int wantWidth, int wantHeight,
                             Picture& out, std::string* why) {
  auto it = symbols_.find(handle);
  if (it == symbols_.end()) return false;
  const KOVA_BARCODE_DESC& d = it->second;
  ZintSymbol s(zint_.ZBarcode_Create(), zint_.ZBarcode_Delete);
  if (!s) return false;
  s->symbology = d.words[kSymbology] == kSymbologyPdf417 ? BARCODE_PDF417 : BARCODE_MAXICODE;
  s->input_mode = DATA_MODE;
  s->show_hrt = 0;
  if (s->symbology == BARCODE_PDF417) {
    const int level = d.words[kSecurityPlusOne];
    // Words 1 to 9 become security levels 0 to 8; other values, 0 included, become -1, which
    // leaves the level to zint.
    s->option_1 = level >= 1 && level <= 9 ? level - 1 : -1;
    s->option_2 = std::clamp(d.words[kPdfColumns], 0, 30);
    s->option_3 = d.words[kPdfRows] >= 3 && d.words[kPdfRows] <= 90 ? d.words[kPdfRows] : 0;
  } else {
    const std::string postal = postalCode(d);
    int mode = d.words[kMaxiMode];
    // Without a given mode the postal code decides: none gives mode 4, digits alone such as 84170
    // give mode 2, and a code with other characters such as B1050 gives mode 3.
    if (mode == 0) mode = postal.empty() ? 4 : allDigits(postal) ? 2 : 3;
    s->option_1 = mode;
    if (mode == 2 || mode == 3) {
      // Postal code, then three digits of country and three of class of service.
      std::string primary = postal;
      // Mode 3 has a postal field of exactly six characters: B1050 gets one space, a longer code
      // is cut. With country 56 and service 1 the primary message becomes "B1050 056001".
      if (mode == 3) primary.resize(6, ' ');
      char tail[8];
      std::snprintf(tail, sizeof tail, "%03d%03d", std::clamp(d.words[kMaxiCountry], 0, 999),
                    std::clamp(d.words[kMaxiService], 0, 999));
      primary += tail;
      std::snprintf(s->primary, sizeof s->primary, "%s", primary.c_str());
    }
  }
  const int rc = zint_.ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<int>(data.size()));
  // Warnings rank below ZINT_ERROR and still leave a usable symbol. This is the one failure that
  // fills in why; the other false returns leave it untouched.
  if (rc >= ZINT_ERROR) {
    if (why) *why = s->errtxt;
    return false;
  }
  if (s->symbology == BARCODE_PDF417) {
    const int quiet = std::clamp(wordOr(d, kQuietZone, kDefaultQuietZone), 0, 100);  // < 0: none
    int moduleDots = std::clamp(wordOr(d, kModuleWidth, kDefaultModuleWidth), 1, 100);
    int rowDots = moduleDots * std::clamp(wordOr(d, kRowHeight, kDefaultRowHeight), 1, 100);
    const int modulesWide = s->width + 2 * quiet;
    // A wanted size is rounded down to whole dots: 400 dots for 107 modules gives 3 dots each, 321
    // in all. A size too small for the symbol still gets 1 dot a module, so the picture can come
    // out larger than asked.
    if (wantWidth > 0) moduleDots = std::max(1, wantWidth / modulesWide);
    if (wantHeight > 0) rowDots = std::max(1, (wantHeight - 2 * quiet * moduleDots) / s->rows);
    if (static_cast<long long>(modulesWide) * moduleDots > kMaxDots ||
        static_cast<long long>(s->rows) * rowDots > kMaxDots)
      return false;
    drawMatrix(*s, moduleDots, rowDots, quiet, out);
    return true;
  }
  int w = 0, h = 0;
  if (!maxiSize(d.words[kMaxiScale], dpi_, w, h)) return false;
  // The vector belongs to the zint symbol and is freed with it, so it is drawn before render
  // returns. The size tests keep drawMaxi from dividing by zero.
  if (zint_.ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector ||
      s->vector->width <= 0 || s->vector->height <= 0)
    return false;
  out.reset(w, h);
  drawMaxi(*s->vector, out);
  return true;
}

bool BarcodeRenderer::DrawBarCodeToBmp(std::string& bmp, int, int width, int height, int32_t handle,
                                       std::string_view data, std::string_view) {
  Picture picture;
  if (!render(handle, data, width, height, picture)) return false;
  bmp = bmpFileBytes(picture);
  return true;
}

uint32_t BarcodeRenderer::GetBarCodeSize(int32_t handle, std::string_view data, std::string_view) {
  Picture picture;
  if (!render(handle, data, 0, 0, picture)) return 0;
  // A symbol of 225 x 215 dots returns 215 x 65536 + 225 = 14090465.
  return static_cast<uint32_t>(picture.width & 0xFFFF) |
         (static_cast<uint32_t>(picture.height & 0xFFFF) << 16);
}

bool BarcodeRenderer::DrawBarCodeToHDC(Picture& target, int width, int height, int, int32_t handle,
                                       std::string_view data, std::string_view) {
  Picture picture;
  if (!render(handle, data, 0, 0, picture)) return false;
  if (target.width != width || target.height != height) target.reset(width, height);
  // The symbol keeps its natural size: 225 dots in a target of 300 start at column 37. In a
  // smaller target the offset is negative and the overhanging edges are dropped in the loop.
  const int ox = (width - picture.width) / 2;
  const int oy = (height - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int tx = x + ox;
      const int ty = y + oy;
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      // Light dots are written too, so the symbol replaces what the target held beneath it, while
      // dots outside it keep their state.
      if (picture.ink(x, y))
        target.set(tx, ty);
      else
        target.clear(tx, ty);
    }
  return true;
}

}  // namespace kova::symbols2d
