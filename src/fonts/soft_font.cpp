/*
 * Builds a printer soft font from a Windows font description and queues it with a text record that
 * uses it. makeSoftFont checks its arguments, opens the face, then gathers the font header and one
 * record a character in graph_buf; each character is drawn on a canvas, cut to its ink and
 * encoded. The finished download goes to send_buf and the text record to command_buf, so the two
 * have to succeed together. prnTextSoftFont queues a text record alone.
 */
#include "fonts/soft_font.h"

#include <algorithm>
#include <cstdlib>

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/record.h"
#include "core/text.h"
#include "fonts/bytes.h"
#include "fonts/face.h"
#include "fonts/fonts_state.h"
#include "graphics/pcx.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::fonts {

namespace {

constexpr int kMaxMultiplier = 24;

// Arguments shared by both functions, in the order they are tested.
Checks& textArgs(Checks& c, int x, int y, int rotation, int fontNumber, int hmul, int vmul) {
  return c.position(x, y, err::kSoftFontParameter)
      .range("rotation", rotation, 1, 4, err::kSoftFontParameter)
      .range("fontNumber", fontNumber, 100, 999, err::kSoftFontParameter)
      .atMost("hmul", hmul, kMaxMultiplier, err::kSoftFontParameter)
      .atMost("vmul", vmul, kMaxMultiplier, err::kSoftFontParameter);
}

// The text record: rotation, "9", multipliers, font number, row, column, the text, CR LF.
int appendTextRecord(Driver& d, int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                     const char16_t* text, const wchar_t* caption) {
  // The 100 to 999 check in textArgs guarantees three digits, which the fixed three-character view
  // below relies on.
  char number[4];
  platform::On_Change3(fontNumber, number);
  const std::string data = toAnsi(d, platform::view16(text));
  return putRecord(d, {},
                   {rotation, "9", multiplierChar(hmul), multiplierChar(vmul),
                    std::string_view(number, 3), y, x},
                   data, {}, caption);
}

// Draws one character as the Windows text functions would on a canvas of its extent (widened
// by overhanging ink for the codes up to 128 and 255), cuts it to its ink box and writes its
// record.
bool appendGlyph(Driver& d, Font& font, const KOVA_LOGFONTW& lf, int code, Picture& canvas) {
  Glyph g;
  if (!font.glyph(static_cast<char32_t>(code), g)) return false;
  const TextMetrics& m = font.metrics();
  const int cx = g.advance;
  int width = cx;
  int offset = 0;
  // A negative A or C width is ink outside the advance. With an advance of 20, A = -3 and C = -2
  // the canvas is 25 dots wide and the pen starts at column 3; for the codes 129 to 254 it stays
  // 20 wide.
  if (code <= 128 || code == 255) {
    if (g.a < 0) {
      offset = -g.a;
      width += -g.a;
    }
    if (g.c < 0) width += -g.c;
  }
  canvas.reset(std::max(width, 0), m.height);
  if (g.bits) canvas.blit(g.bits, g.pitch, g.width, g.rows, offset + g.left, m.ascent - g.top);
  // Both lines cover the advance from the pen, not the widened canvas. They are drawn before the
  // cut, so they count as ink and even an underlined space gets a bitmap.
  if (lf.lfUnderline) {
    const int top = m.ascent + font.underlineTop();
    canvas.fill(offset, top, offset + cx, top + font.underlineThickness());
  }
  if (lf.lfStrikeOut) {
    const int top = m.ascent - font.strikeoutTop();
    canvas.fill(offset, top, offset + cx, top + font.strikeoutThickness());
  }
  const std::string record = softFontChar(code, cutGlyph(canvas, m.ascent, cx));
  return AppendToGraph(d, record) == 0;
}

}  // namespace

// Five 4-byte numbers, eight single bytes and 32 name units of 2 bytes make 20 + 8 + 64 = 92. The
// name array is written whole, with whatever follows its terminator.
std::string logFontBytes(const KOVA_LOGFONTW& f) {
  std::string out;
  out.reserve(92);
  for (int32_t v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
    putLe(out, static_cast<uint32_t>(v), 4);
  for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                    f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
    out += static_cast<char>(b);
  for (char16_t c : f.lfFaceName) putLe(out, c, 2);
  return out;
}

uint8_t strokeWeight(int weight) {
  static constexpr int8_t kBytes[9] = {-7, -5, -3, 0, 1, 2, 3, 5, 7};
  if (weight == 0) weight = 400;
  // The clamp keeps the index within the nine entries. Adding 49 rather than 50 sends ties down:
  // 450 gives 399 / 100 = index 3, the entry of 400, while 451 gives 400 / 100 = index 4, that of
  // 500.
  const long long w = std::clamp<long long>(weight, 100, 900);
  // Nearest hundred; a weight half-way between two takes the lighter.
  const int index = static_cast<int>((w - 100 + 49) / 100);
  return static_cast<uint8_t>(kBytes[index]);
}

std::string softFontHeader(int fontNumber, int resolution, const SoftFontMetrics& m,
                           const KOVA_LOGFONTW& f) {
  std::string out = "\x1B*c";
  platform::appendDecimal(out, fontNumber);
  // The 122 is a written-out count: 26 bytes up to the typeface, 92 from logFontBytes, 2 of
  // resolution and the 2 closing digits. A field added or removed must change it too, or the
  // announced length no longer matches the bytes.
  out += "D\x1B)s122W";
  putBe16(out, 26);
  out += '\0';  // header format
  out += '\1';  // font type
  out += '\0';  // style, high byte
  out += '\0';  // reserved
  putBe16(out, m.height - m.descent);
  putBe16(out, m.ave_char_width);
  putBe16(out, m.height);
  out += '\0';  // orientation
  out += m.pitch_and_family == 1 ? '\0' : '\1';
  putBe16(out, 21);
  // Quarter dots, as delta_x in the character records: 20 dots are stored as 80.
  putBe16(out, m.ave_char_width * 4);
  putBe16(out, m.height * 4);
  putBe16(out, 0);  // x-height
  out += '\0';      // width type
  out += static_cast<char>(f.lfItalic);
  out += static_cast<char>(strokeWeight(f.lfWeight));
  out += '\0';  // typeface
  out += logFontBytes(f);
  // Low byte first, like the font description before it and unlike the big-endian fields above.
  putLe(out, static_cast<uint32_t>(resolution), 2);
  out += "00";
  return out;
}

// Scans the canvas for the first and last row and column with ink, then copies that box with its
// left column in the top bit of each row. With the baseline at 30 and the first ink in row 5, top
// becomes 25.
GlyphCell cutGlyph(const Picture& canvas, int baseline, int advance) {
  GlyphCell cell;
  cell.delta_x = advance * 4;
  cell.top = baseline;
  int r0 = -1, r1 = -1, c0 = canvas.width, c1 = -1;
  for (int y = 0; y < canvas.height; ++y) {
    const uint8_t* row = canvas.rowBits(y);
    for (int x = 0; x < canvas.width; ++x) {
      if (!((row[x >> 3] >> (7 - (x & 7))) & 1)) continue;
      if (r0 < 0) r0 = y;
      r1 = y;
      c0 = std::min(c0, x);
      c1 = std::max(c1, x);
    }
  }
  // A blank character keeps zero size and no data, but delta_x is already set, so it still carries
  // its advance.
  if (r0 < 0) return cell;
  cell.left = c0;
  cell.top = baseline - r0;
  cell.width = c1 - c0 + 1;
  cell.height = r1 - r0 + 1;
  const int bytes = (cell.width + 7) / 8;
  cell.data.assign(static_cast<size_t>(bytes) * static_cast<size_t>(cell.height), '\0');
  for (int y = r0; y <= r1; ++y) {
    char* dst = cell.data.data() + static_cast<size_t>(y - r0) * bytes;
    for (int x = c0; x <= c1; ++x)
      if (canvas.ink(x, y)) dst[(x - c0) >> 3] |= static_cast<char>(0x80 >> ((x - c0) & 7));
  }
  return cell;
}

std::string softFontChar(int code, const GlyphCell& cell) {
  std::string out = "\x1B*c";
  platform::appendDecimal(out, code);
  out += "E\x1B(s";
  // The count covers the descriptor and the bitmap: a 10 x 12 cell takes 2 bytes a row, so 16 + 24
  // = 40. A blank cell announces just 16.
  platform::appendDecimal(out, 16 + static_cast<long long>(cell.data.size()));
  out += 'W';
  out += '\x04';  // format
  out += '\0';    // continuation
  out += '\x0E';  // descriptor size
  out += '\x01';  // class: plain bitmap
  out += '\0';    // orientation
  out += '\0';    // reserved
  putBe16(out, cell.left);
  putBe16(out, cell.top);
  putBe16(out, cell.width);
  putBe16(out, cell.height);
  putBe16(out, cell.delta_x);
  out += cell.data;
  return out;
}

int scaleHeight(int height, int resolution) {
  const long long product = static_cast<long long>(height) * resolution;
  // Division truncates towards zero, so the half takes the product's sign: 25 at 203 gives 5125 /
  // 100 = 51, and -25 gives -51.
  const long long half = product >= 0 ? 50 : -50;
  const long long q = (product + half) / 100;
  return static_cast<int>(std::clamp<long long>(q, INT32_MIN, INT32_MAX));
}

int makeSoftFont(Driver& d, int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                 int resolution, const KOVA_LOGFONTW& font, const char16_t* text, int module) {
  // The character set: 33 to 126, and the low byte of every unit of the text.
  bool wanted[256] = {};
  // The space lies outside this range, so it is made only when the text marks it.
  for (int c = 33; c <= 126; ++c) wanted[c] = true;
  for (char16_t u : platform::view16(text)) wanted[u & 0xFF] = true;

  Checks checks(d, caption::kMakeSoftFont);
  checks.open();
  textArgs(checks, x, y, rotation, fontNumber, hmul, vmul)
      .value("resolution", resolution, resolution == 203 || resolution == 300 || resolution == 600,
             "203, 300 or 600", err::kSoftFontParameter)
      .range("module", module, 1, 2, err::kSoftFontParameter)
      .text("text", text, err::kSoftFontParameter)
      .noCommandBytes("text", text, err::kSoftFontParameter)
      .value("weight", font.lfWeight, font.lfWeight == 0 || inRange(font.lfWeight, 100, 900),
             "0 or 100 to 900", err::kSoftFontParameter)
      .atMost("italic", font.lfItalic, 1, err::kSoftFontParameter);
  if (int rc = checks.result()) return rc;

  graphics::forgetPicture(d);
  KOVA_LOGFONTW scaled = font;
  scaled.lfHeight = scaleHeight(font.lfHeight, resolution);

  // A name that fills the array has no terminator; find then returns the end and the whole array
  // is used.
  const auto faceEnd = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
  const std::u16string_view face(font.lfFaceName,
                                 static_cast<size_t>(faceEnd - std::begin(font.lfFaceName)));
  Font f;
  bool made = f.open(fonts::state(d), d.libraries,
                     {face, font.lfWeight, font.lfItalic != 0, scaled.lfHeight, font.lfWidth});
  // Opening fails alike for a missing library and a missing face, so the library is asked about
  // first to report its own error.
  if (!made && f.missingLibrary())
    return d.failNoLibrary(f.missingLibrary(), caption::kMakeSoftFont);
  if (made) {
    const TextMetrics& m = f.metrics();
    made =
        AppendToGraph(d, softFontHeader(fontNumber, resolution,
                                        {m.height, m.descent, m.ave_char_width, m.pitch_and_family},
                                        scaled)) == 0;
  }
  Picture canvas;
  // Codes below 32 get no record even when the text marks them. The first failure clears made and
  // ends the loop.
  for (int c = 32; made && c <= 255; ++c)
    if (wanted[c]) made = appendGlyph(d, f, font, c, canvas);
  if (!made) {
    d.explain("the face could not draw a glyph of the text");
    return d.fail(err::kSoftFontMaking, caption::kMakeSoftFont);
  }

  // Tests what is queued already, not the size of this download: 153599 bytes still pass.
  if (d.send_buf.len() >= kSoftFontSendLimit) {
    d.explain("the job already holds " + std::to_string(d.send_buf.len()) +
              " bytes; a soft font may be added only below " + std::to_string(kSoftFontSendLimit));
    return d.fail(err::kSendBufFull, caption::kMakeSoftFont);
  }
  if (int rc = AppendToGraph(d, cmd::kCrLf)) return rc;
  const uint32_t commandLen = d.command_buf.len();
  if (int rc =
          appendTextRecord(d, x, y, rotation, fontNumber, hmul, vmul, text, caption::kMakeSoftFont))
    return rc;
  int rc = module == 2 ? AppendToGraph(d, cmd::kSoftFontToModuleB) : 0;
  if (rc == 0) rc = AppendToSend(d, d.graph_buf.data(), d.graph_buf.len());
  if (rc) {
    // The text record was queued before the download; without its font it must not stay, so
    // command_buf goes back to its earlier length.
    d.command_buf.truncate(commandLen);
    return rc;
  }
  graphics::forgetPicture(d);
  return 0;
}

// The caller must have downloaded the font before: its number is tested for range alone.
int prnTextSoftFont(Driver& d, int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                    const char16_t* text) {
  Checks checks(d, caption::kPrnTextSoftFont);
  checks.open();
  textArgs(checks, x, y, rotation, fontNumber, hmul, vmul)
      .text("text", text, err::kSoftFontParameter)
      .noCommandBytes("text", text, err::kSoftFontParameter);
  if (int rc = checks.result()) return rc;
  return appendTextRecord(d, x, y, rotation, fontNumber, hmul, vmul, text,
                          caption::kPrnTextSoftFont);
}

}  // namespace kova::fonts
