// Linear barcodes and 2-D symbols, encoded by zint and drawn module by module at the record's
// bar and module widths.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/zint_library.h"
#include "preview/draw.h"
#include "preview/elements.h"

namespace kova::preview {

namespace {

using platform::Zint;
using Symbol = std::unique_ptr<zint_symbol, decltype(Zint::ZBarcode_Delete)>;

// A new symbol of zint's; null (with why in *error) when zint cannot be loaded or made one.
Symbol newSymbol(const PrinterState& state, std::string* error) {
  // Once newSymbol has returned a symbol the library is known to be loaded, which is why encode
  // and the MaxiCode branch use the same lookup without testing it again.
  const Zint* zint = state.libraries.get<Zint>();
  if (!zint) {
    if (error) *error = platform::cannotLoad(Zint::kName);
    // The deleter is a plain function pointer, so one has to be passed even here; unique_ptr does
    // not call it while the held pointer is null.
    return Symbol(nullptr, nullptr);
  }
  return Symbol(zint->ZBarcode_Create(), zint->ZBarcode_Delete);
}

// Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1. Row and
// column must lie inside the symbol, as nothing is checked here.
bool module(const zint_symbol* s, int row, int col) {
  return (s->encoded_data[row][col >> 3] >> (col & 7)) & 1;
}

// Encodes; false and *error (zint's own text) when zint refuses the data.
bool encode(const PrinterState& state, zint_symbol* s, const std::string& data,
            std::string* error) {
  // The length goes along with the pointer, so a zero byte inside the data is encoded and does not
  // end it.
  const int rc = state.libraries.get<Zint>()->ZBarcode_Encode(
      s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  // Codes below ZINT_ERROR are zint's warnings; the symbol is still usable then, so they count as
  // success.
  if (rc >= ZINT_ERROR) {
    if (error) *error = std::string("zint cannot encode the data: ") + s->errtxt;
    return false;
  }
  // An empty symbol counts as a failure, so bars and matrix can rely on at least one row and one
  // column.
  return s->rows > 0 && s->width > 0;
}

// The mod-10 check digit of GS1 numbers.
char gs1Check(std::string_view digits) {
  int sum = 0;
  // Weights 3 and 1 alternate from the right end, so the last digit weighs 3 whatever the length.
  // For "12345": 15 + 4 + 9 + 2 + 3 = 33, check digit 7. The outer % 10 turns the 10 of a sum
  // ending in 0 into 0. The caller must pass digits only.
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += (i % 2 == 0) ? 3 * d : d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How one barcode letter is drawn. linearOf fills it by position, so the order of the fields
// matters.
struct Linear {
  int symbology = 0;
  const char* name = "";
  bool twoWidth = false;  // bars and spaces of two widths: narrow and wide
  // Copied to zint's option_2 when not 0; 0 leaves zint's own default in place.
  int option2 = 0;
  // Bearer bars are added by drawBarcode around the finished bars, not requested from zint.
  bool bearers = false;
};

// Upper and lower case give the same symbology; the case only decides later whether drawBarcode
// adds the readable text. On false, l is left as it was and the caller draws a hatched box.
bool linearOf(char letter, Linear& l) {
  switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'a':
      l = {BARCODE_CODE39, "Code 39", true};
      return true;
    case 'b':
      l = {BARCODE_UPCA, "UPC-A"};
      return true;
    case 'c':
      l = {BARCODE_UPCE, "UPC-E"};
      return true;
    case 'd':
      l = {BARCODE_C25INTER, "Interleaved 2 of 5", true};
      return true;
    case 'e':
      l = {BARCODE_CODE128, "Code 128"};
      return true;
    case 'f':
      // The letters f, g, m and n share this symbology: zint picks EAN-13, EAN-8 or an add-on from
      // the number of digits, so the letter only changes the reported name.
      l = {BARCODE_EANX, "EAN-13"};
      return true;
    case 'g':
      l = {BARCODE_EANX, "EAN-8"};
      return true;
    case 'h':
      l = {BARCODE_HIBC_39, "HIBC Code 39", true};
      return true;
    case 'i':
      l = {BARCODE_CODABAR, "Codabar", true};
      return true;
    case 'j':
      // An option2 of 1 makes zint compute and append the check digit, so the data is passed on
      // without one.
      l = {BARCODE_C25INTER, "Interleaved 2 of 5 with check digit", true, 1};
      return true;
    case 'k':
      l = {BARCODE_PLESSEY, "Plessey", true};
      return true;
    case 'l':
      l = {BARCODE_C25INTER, "Interleaved 2 of 5 with check digit and bearer bars", true, 1, true};
      return true;
    case 'm':
      l = {BARCODE_EANX, "UPC 2-digit add-on"};
      return true;
    case 'n':
      l = {BARCODE_EANX, "UPC 5-digit add-on"};
      return true;
    case 'o':
      l = {BARCODE_CODE93, "Code 93"};
      return true;
    case 'p':
      l = {BARCODE_POSTNET, "POSTNET"};
      return true;
    case 'q':
      // q and r differ only in the data: zintData appends a check digit for q and none for r.
      l = {BARCODE_GS1_128, "GS1-128 (19 digits)"};
      return true;
    case 'r':
      l = {BARCODE_GS1_128, "GS1-128 (18 digits)"};
      return true;
    case 's':
      l = {BARCODE_C25STANDARD, "Matrix 2 of 5", true};
      return true;
    case 't':
      l = {BARCODE_TELEPEN, "Telepen", true};
      return true;
    case 'v':
      l = {BARCODE_FIM, "FIM"};
      return true;
    default:
      return false;
  }
}

// What zint is given for the record's data: the letter's own form of it.
std::string zintData(char letter, const std::string& data, std::vector<std::string>& warnings) {
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (l == 'i') {
    auto startStop = [](char c) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return c >= 'A' && c <= 'D';
    };
    // At least two characters are needed, so that one letter is not taken for both start and stop.
    // "a12b" passes unchanged, while "1234" becomes "A1234A" with a warning.
    if (data.size() >= 2 && startStop(data.front()) && startStop(data.back())) return data;
    warnings.push_back("Codabar data without start and stop characters drawn between A and A");
    return "A" + data + "A";
  }
  // Three digits are the least that leave something after the identifier. "0012345" becomes
  // "[00]12345", and for q "[00]123457". Data with any other character is passed on as it stands.
  if ((l == 'q' || l == 'r') && allDigits(data) && data.size() >= 3) {
    // The first two digits are the application identifier; the 19-digit form gets the check
    // digit of its 17 digits added, as the printer does.
    std::string out = "[" + data.substr(0, 2) + "]" + data.substr(2);
    if (l == 'q') out += gs1Check(data.substr(2));
    return out;
  }
  return data;
}

// Bars drawn row by row: each module `narrow` dots wide, or in two-width symbologies each
// single-module element narrow and each longer one wide.
kova::Picture bars(const zint_symbol* s, const Linear& l, int narrow, int wide, int height) {
  // Holds the left edge of each module plus the right edge of the last: module c covers xs[c] up
  // to xs[c + 1]. Neighbouring modules share an edge, so no gap or overlap can appear.
  std::vector<int> xs(static_cast<size_t>(s->width) + 1, 0);
  // Runs of equal modules are measured in row 0, and their edges then serve every row.
  if (l.twoWidth) {
    int c = 0;
    while (c < s->width) {
      int e = c + 1;
      while (e < s->width && module(s, 0, e) == module(s, 0, c)) ++e;
      const int w = (e - c) == 1 ? narrow : wide;
      // The run's width is spread over its modules from the run's start, so rounding cannot change
      // the total. A wide run of 3 modules starting at 10 with wide = 5 gets the edges 11, 13 and
      // 15.
      for (int k = c; k < e; ++k)
        xs[static_cast<size_t>(k) + 1] = xs[static_cast<size_t>(c)] + w * (k - c + 1) / (e - c);
      c = e;
    }
  } else {
    for (int c = 0; c <= s->width; ++c) xs[static_cast<size_t>(c)] = c * narrow;
  }
  const int width = xs.back();
  kova::Picture p(width, height);
  // Rows share the height in proportion to zint's row heights; a row without a height counts as 1,
  // which also keeps the total above zero.
  float total = 0;
  for (int r = 0; r < s->rows; ++r) total += s->row_height[r] > 0 ? s->row_height[r] : 1;
  int top = 0;
  float acc = 0;
  for (int r = 0; r < s->rows; ++r) {
    acc += s->row_height[r] > 0 ? s->row_height[r] : 1;
    // Each bottom comes from the running sum, so rounding errors do not add up, and the last row
    // ends exactly at height. Three equal rows in 100 dots end at 33, 67 and 100.
    const int bottom =
        r + 1 == s->rows ? height : static_cast<int>(std::lround(height * acc / total));
    for (int c = 0; c < s->width; ++c)
      if (module(s, r, c))
        p.fill(xs[static_cast<size_t>(c)], top, xs[static_cast<size_t>(c) + 1], bottom);
    top = bottom;
  }
  return p;
}

// A matrix symbol: module (r, c) as mw x mh dots; rows of stacked symbols keep zint's row
// heights (in modules) when `rowHeights` is set.
kova::Picture matrix(const zint_symbol* s, int mw, int mh, bool rowHeights) {
  std::vector<int> ys(static_cast<size_t>(s->rows) + 1, 0);
  for (int r = 0; r < s->rows; ++r) {
    // A row height of 3 modules with mh = 2 gives 6 dots. The minimum of one dot keeps a thin row
    // from vanishing in the rounding. Without rowHeights each row is mh dots high, so for PDF417
    // the vertical multiplier alone sets the row height.
    const int h = rowHeights && s->row_height[r] > 0
                      ? std::max(1, static_cast<int>(std::lround(s->row_height[r] * mh)))
                      : mh;
    ys[static_cast<size_t>(r) + 1] = ys[static_cast<size_t>(r)] + h;
  }
  kova::Picture p(s->width * mw, ys.back());
  for (int r = 0; r < s->rows; ++r)
    for (int c = 0; c < s->width; ++c)
      if (module(s, r, c))
        p.fill(c * mw, ys[static_cast<size_t>(r)], (c + 1) * mw, ys[static_cast<size_t>(r) + 1]);
  return p;
}

// Draws a box with the data written in it where no real symbol can be made. It returns true, so
// the element still appears, marked inexact and with a warning; false means only that the box does
// not fit.
bool hatch(DrawContext& c, const std::string& what, const std::string& data, int height,
           Drawn& out) {
  // One twelfth of an inch, but at least 12 dots: 16 at 203 dpi, 25 at 300.
  const int cell = std::max(12, c.state.profile.dpi / 12);
  kova::Picture text =
      textLine(c.state, std::u16string(data.begin(), data.end()), u"DejaVu Sans Mono", cell);
  // The 8 extra dots are a border of 4 on each side of the text, which is placed at (4, 4) below.
  const int w = std::max(text.width + 8, 40), h = std::max(height, cell + 8);
  if (!fits(c.state, w, h, nullptr)) return false;
  out.picture = hatched(w, h);
  if (!text.empty()) {
    // Only the size of this picture is used: it spans the text plus 2 dots all round, where the
    // hatching is wiped so that the text stays legible. The bounds test is needed because the text
    // may be higher than the cell that h was computed from.
    kova::Picture clear(text.width + 4, text.height + 4);
    for (int y = 0; y < clear.height; ++y)
      for (int x = 0; x < clear.width; ++x)
        if (2 + x < w && 2 + y < h) out.picture.clear(2 + x, 2 + y);
    compose(out.picture, text, 4, 4, false);
  }
  out.element.exact = false;
  out.warnings.push_back(what + " drawn as a hatched box");
  return true;
}

// A multiplier of 0 counts as 1, so a module never shrinks to nothing.
int dotsPerModule(int v) {
  return std::max(v, 1);
}

}  // namespace

// Turns the letter into a symbology, has zint encode the data, draws the bars at the record's
// widths, then adds bearer bars and text. Data that zint refuses still gives true with a hatched
// box; a missing library or a picture that does not fit gives false.
bool drawBarcode(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
                 std::string* error) {
  out.element.kind = "barcode";
  out.element.data = data;
  const int height = std::max(1, c.state.dots(r.size, c.state.unit));
  Linear l;
  if (!linearOf(r.letter, l)) {
    out.element.type = std::string("letter ") + r.letter;
    // hatch passes no error pointer to fits, so the message for a box that is too large is set
    // here.
    if (hatch(c, "barcode letter " + std::string(1, r.letter), data, height, out)) return true;
    if (error) *error = "barcode too large to draw";
    return false;
  }
  out.element.type = l.name;
  Symbol s = newSymbol(c.state, error);
  if (!s) return false;
  s->symbology = l.symbology;
  if (l.option2) s->option_2 = l.option2;
  const std::string given = zintData(r.letter, data, out.warnings);
  // GS1 mode makes zint read the square brackets from zintData as identifiers; the no-check flag
  // stops it from refusing data for an unknown identifier or a wrong length.
  if (l.symbology == BARCODE_GS1_128) s->input_mode = GS1_MODE | GS1NOCHECK_MODE;
  std::string why;
  if (!encode(c.state, s.get(), given, &why)) {
    out.warnings.push_back(why);
    return hatch(c, l.name, data, height, out);
  }
  // Bar widths: the record's narrow and wide widths in dots of the D line.
  const int narrow = dotsPerModule(r.vmul) * c.dotW;
  // The wide width comes from hmul and the narrow one from vmul, and wide is never below narrow:
  // hmul 1 with vmul 2 gives 2 for both.
  const int wide = std::max(dotsPerModule(r.hmul), dotsPerModule(r.vmul)) * c.dotW;
  // Room for the bars, the bearer bars (two narrow bars above and below) and a line of text.
  const int64_t estimate = int64_t{s->width} * std::max(narrow, wide);
  if (!fits(c.state, estimate + 2, height + 64 + (l.bearers ? int64_t{4} * narrow : 0), error))
    return false;
  kova::Picture p = bars(s.get(), l, narrow, wide, height);
  if (l.bearers) {
    // With narrow = 3 each bearer bar is 6 dots high and the picture grows by 12, the 4 * narrow
    // already allowed for in the size check.
    const int b = 2 * narrow;
    kova::Picture framed(p.width, p.height + 2 * b);
    framed.fill(0, 0, p.width, b);
    framed.fill(0, p.height + b, p.width, p.height + 2 * b);
    compose(framed, p, 0, b, false);
    p = std::move(framed);
  }
  out.element.exact = true;
  // Only an upper-case letter asks for readable text, and some symbologies leave zint's text
  // empty.
  const bool readable = std::isupper(static_cast<unsigned char>(r.letter)) && s->text[0];
  if (readable) {
    const std::string shown(reinterpret_cast<const char*>(s->text));
    // 16 dots at 203 dpi, scaled with the resolution: 24 at 300 dpi.
    const int cell = std::max(1, static_cast<int>(std::lround(16 * c.state.profile.dpi / 203.0)));
    kova::Picture t =
        textLine(c.state, std::u16string(shown.begin(), shown.end()), u"DejaVu Sans Mono", cell);
    if (!t.empty()) {
      const int gap = std::max(2, cell / 8);
      // The picture takes the wider of bars and text, and both are centred in it, so long text
      // moves the bars to the right.
      kova::Picture both(std::max(p.width, t.width), p.height + gap + t.height);
      compose(both, p, (both.width - p.width) / 2, 0, false);
      compose(both, t, (both.width - t.width) / 2, p.height + gap, false);
      p = std::move(both);
      out.element.exact = false;  // the printer's own human-readable glyphs are not known
    }
  }
  out.picture = std::move(p);
  return true;
}

bool drawSymbol(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
                std::string* error) {
  out.element.data = data;
  // Assumed until hatch sets it back to false.
  out.element.exact = true;
  Symbol s = newSymbol(c.state, error);
  if (!s) return false;
  std::string given = data;
  int mw = dotsPerModule(r.hmul) * c.dotW, mh = dotsPerModule(r.vmul) * c.dotH;
  bool rowHeights = false;
  int fixedHeight = 0;
  switch (r.type) {
    case Record::Type::Qr:
    case Record::Type::QrShort: {
      out.element.kind = "qr";
      out.element.type = "QR Code";
      s->symbology = BARCODE_QRCODE;
      if (r.qrModel == 1) out.warnings.push_back("QR Code model 1 drawn as model 2");
      // zint numbers the levels L, M, Q, H from 1 to 4; any other letter leaves the choice to
      // zint.
      switch (r.qrEcc) {
        case 'L':
          s->option_1 = 1;
          break;
        case 'M':
          s->option_1 = 2;
          break;
        case 'Q':
          s->option_1 = 3;
          break;
        case 'H':
          s->option_1 = 4;
          break;
        default:
          break;
      }
      // zint expects the mask plus one from bit 8 up, as 0 there means automatic: mask 0 is passed
      // as 256. A mask outside 0 to 7 leaves the choice to zint.
      if (r.qrMask >= 0 && r.qrMask <= 7) s->option_3 = (r.qrMask + 1) << 8;
      if (r.qrInput == 'M' || r.qrInput == 'm')
        out.warnings.push_back("QR Code manual input mode drawn as automatic");
      break;
    }
    case Record::Type::Pdf417:
      out.element.kind = "pdf417";
      out.element.type = r.pdfKind == 'T' ? "PDF417 truncated" : "PDF417";
      s->symbology = r.pdfKind == 'T' ? BARCODE_PDF417COMP : BARCODE_PDF417;
      s->option_1 = r.pdfSecurity;
      // Columns and rows are handed over only when given; otherwise zint chooses the shape.
      if (r.pdfCols > 0) s->option_2 = r.pdfCols;
      if (r.pdfRows > 0) s->option_3 = r.pdfRows;
      break;
    case Record::Type::DataMatrix: {
      out.element.kind = "datamatrix";
      out.element.type = "Data Matrix ECC 200";
      s->symbology = BARCODE_DATAMATRIX;
      // The order is zint's own size numbering, starting at 1: 10 x 10 is 1, 8 x 18 is 25, 16 x 48
      // is 30. Reordering the table would select wrong sizes.
      static const int sizes[][2] = {
          {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},
          {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},
          {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
          {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36},   {16, 48}};
      // Keeps the automatic choice to square symbols; it is cleared when a listed size is found,
      // since that may be a rectangle.
      s->option_3 = DM_SQUARE;
      if (r.dmRows || r.dmCols) {
        bool found = false;
        for (int i = 0; i < 30; ++i)
          if (sizes[i][0] == r.dmRows && sizes[i][1] == r.dmCols) {
            s->option_2 = i + 1;
            s->option_3 = 0;
            found = true;
          }
        if (!found)
          out.warnings.push_back("Data Matrix of " + std::to_string(r.dmRows) + " x " +
                                 std::to_string(r.dmCols) + " modules drawn in an automatic size");
      }
      // One multiplier of 0 takes the other one's size.
      if (r.hmul == 0) mw = mh;
      // Runs after mw may have been replaced, so with both multipliers 0 the module is still
      // square.
      if (r.vmul == 0) mh = mw;
      break;
    }
    case Record::Type::Maxi: {
      out.element.kind = "maxicode";
      out.element.type = "MaxiCode";
      s->symbology = BARCODE_MAXICODE;
      const std::string header = r.postal + r.postalExt + r.country + r.service;
      // A header that is empty or all zeros carries no address, so mode 4 is used; anything else
      // goes into the primary message of mode 2.
      if (header.find_first_not_of('0') == std::string::npos) {
        s->option_1 = 4;
      } else {
        s->option_1 = 2;
        const std::string primary = r.postal + r.postalExt + r.country + r.service;
        std::snprintf(s->primary, sizeof s->primary, "%s", primary.c_str());
      }
      // MaxiCode has one physical size, about 1.11 inch wide: zint draws it 299 dots wide at
      // scale 1.
      s->scale = static_cast<float>(1.11 * c.state.profile.dpi / 299.0);
      // MaxiCode is made of hexagons around a bullseye, which matrix cannot draw from square
      // modules, so zint renders the bitmap and this case returns without reaching the common path
      // below.
      if (c.state.libraries.get<Zint>()->ZBarcode_Encode_and_Buffer(
              s.get(), reinterpret_cast<const unsigned char*>(given.data()),
              static_cast<int>(given.size()), 0) >= ZINT_ERROR ||
          !s->bitmap) {
        out.warnings.push_back(std::string("zint cannot encode the data: ") + s->errtxt);
        return hatch(c, "MaxiCode", data, c.state.profile.dpi, out);
      }
      kova::Picture p(s->bitmap_width, s->bitmap_height);
      // Three bytes per pixel, red, green and blue. A sum of up to 382, half of 765, counts as
      // black, which turns zint's colours into plain dots.
      const unsigned char* px = s->bitmap;
      for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x, px += 3)
          if (px[0] + px[1] + px[2] <= 382) p.set(x, y);
      out.picture = std::move(p);
      return true;
    }
    case Record::Type::Rss: {
      out.element.kind = "databar";
      const bool composite = r.hasSecond && !r.second.empty();
      int sym = 0;
      switch (r.rssType) {
        case 'R':
          sym = composite ? BARCODE_DBAR_OMN_CC : BARCODE_DBAR_OMN;
          out.element.type = "DataBar";
          break;
        case 'T':
          sym = composite ? BARCODE_DBAR_OMN_CC : BARCODE_DBAR_OMN;
          out.element.type = "DataBar truncated";
          // Truncated differs from the plain type only in this height in modules, which applies
          // when the record gives no size of its own.
          fixedHeight = 13;
          break;
        case 'S':
          sym = composite ? BARCODE_DBAR_STK_CC : BARCODE_DBAR_STK;
          out.element.type = "DataBar stacked";
          break;
        case 'D':
          sym = composite ? BARCODE_DBAR_OMNSTK_CC : BARCODE_DBAR_OMNSTK;
          out.element.type = "DataBar stacked omnidirectional";
          break;
        case 'L':
          sym = composite ? BARCODE_DBAR_LTD_CC : BARCODE_DBAR_LTD;
          out.element.type = "DataBar limited";
          break;
        case 'E':
          sym = r.rssSegments > 0 ? (composite ? BARCODE_DBAR_EXPSTK_CC : BARCODE_DBAR_EXPSTK)
                                  : (composite ? BARCODE_DBAR_EXP_CC : BARCODE_DBAR_EXP);
          out.element.type = "DataBar expanded";
          // zint counts columns of two segments each: 4 segments give 2 columns, and a single
          // segment still gives 1.
          if (r.rssSegments > 0) s->option_2 = std::max(1, r.rssSegments / 2);
          break;
        default:
          out.element.type = std::string("RSS type ") + r.rssType;
          return hatch(c, "RSS type " + std::string(1, r.rssType), data, 60, out);
      }
      s->symbology = sym;
      // Converts to zint's bracket form only when the text starts with a parenthesis: "(01)123"
      // becomes "[01]123". Other text keeps its parentheses as data.
      auto brackets = [](std::string t) {
        if (!t.empty() && t[0] == '(')
          for (char& ch : t) ch = ch == '(' ? '[' : ch == ')' ? ']' : ch;
        return t;
      };
      if (r.rssType == 'E' || composite) s->input_mode = GS1_MODE;
      // zint takes the linear part of a composite from primary and the 2-D part as the data to
      // encode; -1 lets it choose the type of the 2-D part.
      if (composite) {
        std::snprintf(s->primary, sizeof s->primary, "%s",
                      (r.rssType == 'E' ? brackets(data) : data).c_str());
        given = brackets(r.second);
        s->option_1 = -1;
      } else if (r.rssType == 'E') {
        given = brackets(data);
      }
      // Modules are square here, from hmul alone; the vertical multiplier is not used.
      mw = mh = dotsPerModule(r.hmul) * c.dotW;
      rowHeights = true;
      break;
    }
    default:
      return false;
  }
  std::string why;
  if (!encode(c.state, s.get(), given, &why)) {
    out.warnings.push_back(why);
    return hatch(c, out.element.type, data, 60, out);
  }
  if (!fits(c.state, int64_t{s->width} * mw, int64_t{s->rows} * mh * 40, error)) return false;
  if (r.type == Record::Type::Rss && s->rows == 1) {
    // A one-row symbol: the record's size as its height, else zint's height in modules.
    int h = r.size > 0
                ? c.state.dots(r.size, c.state.unit)
                : static_cast<int>(std::lround((fixedHeight ? fixedHeight : s->height) * mh));
    // The record's size can ask for far more height than the check above covered, so the real
    // height is tested before scaling.
    if (!fits(c.state, int64_t{s->width} * mw, std::max(h, 1), error)) return false;
    // Drawn one dot high and then stretched, so the bars get the exact height without changing
    // their widths.
    kova::Picture p = matrix(s.get(), mw, 1, false);
    out.picture = scaled(p, 1, std::max(h, 1));
    return true;
  }
  out.picture = matrix(s.get(), mw, mh, rowHeights);
  return true;
}

}  // namespace kova::preview
