// Soft fonts: the header and character records byte for byte, a whole download read back and
// compared with what FreeType draws, the text record, and the refusals.
#include "fonts/soft_font.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/append.h"
#include "core/connection.h"
#include "core/job.h"
#include "fonts/fonts_state.h"
#include "support/label_job.h"

namespace kova {
namespace {

using namespace std::string_literals;
using test::escaped;

// Serves both as the face FreeType loads for the reference glyphs and as the target of the symlink
// in the synthetic bold test.
constexpr char kLiberationSans[] =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The braces zero the whole structure first, so fields not set here (width, italic and the rest)
// are 0 and a name shorter than 32 units ends in zeros. The header test relies on those zero
// bytes.
KOVA_LOGFONTW description(int height, int weight, const char16_t* face) {
  KOVA_LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  for (int i = 0; face[i] && i < 32; ++i) f.lfFaceName[i] = face[i];
  return f;
}

// The glyph is cut to its ink, so the record holds 3 rows of one byte, 0xE0 being three dots from
// the left. Top is the baseline less the first ink row, 20 - 17 = 3. The advance is in quarter
// dots, 6 * 4 = 0x18. The length 19 in the command is the 16-byte descriptor plus 3 data bytes.
TEST(SoftFontBytes, FullStopRecordOfTheWorkedExample) {
  // Baseline 20, a canvas 6 wide and 24 high with ink in rows 17 to 19 and columns 1 to 3.
  Picture canvas;
  canvas.reset(6, 24);
  // The right and bottom bounds are exclusive: 1 to 4 fills columns 1 to 3, 17 to 20 fills rows 17
  // to 19.
  canvas.fill(1, 17, 4, 20);
  EXPECT_EQ(escaped(fonts::softFontChar(46, fonts::cutGlyph(canvas, 20, 6))),
            escaped("\x1B\x2A\x63\x34\x36\x45"
                    "\x1B\x28\x73\x31\x39\x57"
                    "\x04\x00\x0E\x01\x00\x00\x00\x01\x00\x03\x00\x03\x00\x03\x00\x18"
                    "\xE0\xE0\xE0"s));
}

// Without ink, left, width and height are 0 and top falls back to the whole baseline distance, 20
// = 0x14. The advance still counts: 7 * 4 = 0x1C. The length is then the bare 16 bytes.
TEST(SoftFontBytes, BlankGlyphHasDescriptorOnly) {
  Picture canvas;
  canvas.reset(7, 24);
  EXPECT_EQ(escaped(fonts::softFontChar(32, fonts::cutGlyph(canvas, 20, 7))),
            escaped("\x1B*c32E\x1B(s16W"
                    "\x04\x00\x0E\x01\x00\x00\x00\x00\x00\x14\x00\x00\x00\x00\x00\x1C"s));
}

TEST(SoftFontBytes, WideGlyphRowsStartAtTheInkColumn) {
  // Ink from column 3 to 12 (10 dots) in one row: two bytes, the second holding two dots.
  Picture canvas;
  canvas.reset(16, 4);
  canvas.fill(3, 2, 13, 3);
  fonts::GlyphCell cell = fonts::cutGlyph(canvas, 3, 15);
  EXPECT_EQ(cell.left, 3);
  EXPECT_EQ(cell.top, 1);
  EXPECT_EQ(cell.width, 10);
  EXPECT_EQ(cell.height, 1);
  // Ten dots fill the first byte and the top two bits of the second. Rows are padded on the right
  // with zero bits up to a whole byte.
  EXPECT_EQ(escaped(cell.data), escaped("\xFF\xC0"s));
}

TEST(SoftFontBytes, FontHeaderOfTheWorkedExample) {
  KOVA_LOGFONTW f = description(24, 400, u"Arial");
  // The 92 bytes are the little-endian height 24 (4), zeros (12), the weight 400 = 0x190 (4),
  // zeros (8) and the face name as 32 UTF-16 units (64), of which "Arial" takes 10 bytes and
  // padding 54.
  const std::string expectedDescription = "\x18\0\0\0"s + std::string(12, '\0') + "\x90\x01\0\0"s +
                                          std::string(8, '\0') + "A\0r\0i\0a\0l\0"s +
                                          std::string(54, '\0');
  ASSERT_EQ(expectedDescription.size(), 92u);
  // The 122 bytes are 26 of big-endian fields, the 92-byte description and 4 closing bytes. From
  // {24, 4, 9, 0x26} come the baseline 24 - 4 = 20 (0x14), the average width 9 and the height 24
  // (0x18). The last two come back in quarter dots as 36 (0x24) and 96 (0x60). The resolution 203
  // is little-endian, CB 00, unlike the fields before it.
  EXPECT_EQ(escaped(fonts::softFontHeader(101, 203, {24, 4, 9, 0x26}, f)),
            escaped("\x1B\x2A\x63\x31\x30\x31\x44"
                    "\x1B\x29\x73\x31\x32\x32\x57"
                    "\x00\x1A\x00\x01\x00\x00\x00\x14\x00\x09\x00\x18\x00\x01\x00\x15"
                    "\x00\x24\x00\x60\x00\x00\x00\x00\x00\x00"s +
                    expectedDescription + "\xCB\x00\x30\x30"s));
}

TEST(SoftFontBytes, SpacingStyleAndStrokeWeight) {
  KOVA_LOGFONTW f = description(50, 700, u"X");
  f.lfItalic = 1;
  std::string h = fonts::softFontHeader(500, 600, {50, 10, 20, 1}, f);
  // Both commands, ESC *c500D and ESC )s122W, are 7 bytes long, so the header body starts at
  // offset 14.
  ASSERT_EQ(h.size(), 7u + 7u + 122u);
  const std::string body = h.substr(14);
  EXPECT_EQ(body[13], '\0');  // pitch-and-family byte 1: spacing 0
  EXPECT_EQ(body[23], '\1');  // italic
  EXPECT_EQ(static_cast<uint8_t>(body[24]), 3);
  // The resolution 600 is 0x0258, low byte first. The literal is split because a hex escape takes
  // every hex digit after it, so \x02 would swallow the two zeros.
  EXPECT_EQ(escaped(body.substr(118)), escaped("\x58\x02"
                                               "00"s));

  // Weights go to the nearest hundred, with 450 falling to 400 and 451 rising to 500. Results
  // below 400 are negative bytes, 0xF9 being -7. Weights past the ends take the end values, as -5
  // and 1000 show, but 0 counts as 400 and not as 100.
  struct Case {
    int weight;
    int byte;
  } cases[] = {{100, 0xF9}, {200, 0xFB}, {300, 0xFD}, {400, 0}, {500, 1}, {600, 2},
               {700, 3},    {800, 5},    {900, 7},    {0, 0},   {449, 0}, {450, 0},
               {451, 1},    {1000, 7},   {-5, 0xF9},  {649, 2}, {651, 3}};
  for (const Case& c : cases) EXPECT_EQ(fonts::strokeWeight(c.weight), c.byte) << c.weight;
}

// Heights are in hundredths of an inch, so the result is height * dpi / 100. The sign has to
// survive, since a negative height asks for an em size and not a cell height.
TEST(SoftFontBytes, HeightScalingRoundsHalvesAwayFromZero) {
  EXPECT_EQ(fonts::scaleHeight(100, 203), 203);
  EXPECT_EQ(fonts::scaleHeight(-50, 300), -150);
  EXPECT_EQ(fonts::scaleHeight(50, 203), 102);    // 101.5
  EXPECT_EQ(fonts::scaleHeight(-50, 203), -102);  // -101.5
  EXPECT_EQ(fonts::scaleHeight(1, 203), 2);
}

// A download read back: the font number, the header and every character record.
struct Download {
  // Stays -1 until the first command has been read.
  int font_number = -1;
  std::string header;
  struct Char {
    // left, top, width and height are in dots, while delta_x is in quarter dots. top counts from
    // the baseline up to the first ink row.
    int code, left, top, width, height, delta_x;
    std::string data;
  };
  std::vector<Char> chars;
  std::string rest;  // what follows the last record
};

// Reads a signed big-endian field. The bytes go through uint8_t first, as a plain char of 0x80 or
// more could be sign-extended and spoil the other half. The int16_t cast then restores the sign,
// so FF FE gives -2. Both bytes must lie inside the string.
int be16(const std::string& s, size_t at) {
  return static_cast<int16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}

// Reads ESC <prefix> <decimal> <letter>; false when the bytes at `at` are something else.
bool readCommand(const std::string& s, size_t& at, const std::string& prefix, char letter,
                 int& number) {
  if (s.compare(at, prefix.size(), prefix) != 0) return false;
  size_t p = at + prefix.size();
  number = 0;
  size_t digits = 0;
  while (p < s.size() && s[p] >= '0' && s[p] <= '9')
    number = number * 10 + (s[p++] - '0'), ++digits;
  if (!digits || p >= s.size() || s[p] != letter) return false;
  // The position moves only on success. A caller can therefore try one command and, on false,
  // still find the same bytes at `at`. `number` may have been overwritten by then.
  at = p + 1;
  return true;
}

// Expects the font number command, one 122-byte header, then any number of code and data record
// pairs. It returns false on a malformed record, in which case `out` may be partly filled.
bool parseDownload(const std::string& s, Download& out) {
  size_t at = 0;
  int n = 0;
  if (!readCommand(s, at, "\x1B*c", 'D', out.font_number)) return false;
  if (!readCommand(s, at, "\x1B)s", 'W', n) || n != 122 || at + 122 > s.size()) return false;
  out.header = s.substr(at, 122);
  at += 122;
  Download::Char c;
  // The loop ends at the first bytes that are not a character code command. They are left for
  // `rest`, so a caller must check `rest` to know that nothing unexpected followed.
  while (readCommand(s, at, "\x1B*c", 'E', c.code)) {
    // At least 16 bytes are needed because the descriptor fields are read up to offset 15. The
    // check against the string's size comes before the substr, which would otherwise return a
    // short record silently.
    if (!readCommand(s, at, "\x1B(s", 'W', n) || n < 16 || at + n > s.size()) return false;
    const std::string d = s.substr(at, n);
    if (d.compare(0, 6, "\x04\x00\x0E\x01\x00\x00"s) != 0) return false;
    c.left = be16(d, 6);
    c.top = be16(d, 8);
    c.width = be16(d, 10);
    c.height = be16(d, 12);
    c.delta_x = be16(d, 14);
    c.data = d.substr(16);
    // The data must be exactly the rows, each padded to whole bytes: 10 dots by 1 row takes 2
    // bytes. A blank glyph of 0 by 0 must carry none.
    if (static_cast<int>(c.data.size()) != (c.width + 7) / 8 * c.height) return false;
    out.chars.push_back(c);
    at += n;
  }
  out.rest = s.substr(at);
  return true;
}

// What FreeType itself draws for a character at a pixel size, cut to its ink box.
struct Reference {
  // advance is in whole dots here, so it is multiplied by 4 before it is compared with a record's
  // delta_x.
  int left, top, width, height, advance;
  std::string data;
};

class SoftFontTest : public test::LabelJob {
 protected:
  // A failed assertion here skips the test body but TearDown still runs, which is why `lib` and
  // `face` start out null: FreeType answers null handles with an error code.
  void SetUp() override {
    LabelJob::SetUp();
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, kLiberationSans, 0, &face), 0);
  }
  void TearDown() override {
    // The face goes first, since closing the library also destroys the faces it still holds.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }

  // The job's download part: what stands between STX Q and the label head.
  std::string printedDownload() {
    // The part returned keeps the CR LF that stands before STX L. With module 1 that line end is
    // therefore all that parseDownload leaves in `rest`.
    const std::string job = printedBytes();
    const size_t from = job.find("\x1B*c");
    const size_t to = job.find("\x02L\r\n");
    EXPECT_NE(from, std::string::npos);
    return job.substr(from, to - from);
  }

  // Draws the character with FreeType, finds the box around its ink and repacks that box so its
  // first column starts at the top bit. It leaves the character loaded in face->glyph, which the
  // comparison loop reads afterwards.
  Reference reference(char32_t ch, int ppem) {
    FT_Set_Pixel_Sizes(face, 0, ppem);
    EXPECT_EQ(FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP), 0);
    const FT_Bitmap& bm = face->glyph->bitmap;
    auto ink = [&](int x, int y) {
      // Each bitmap byte holds eight dots, the leftmost in the highest bit. Rows are stepped by
      // pitch and not by width, as they may be padded.
      return (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    };
    // r0 stays -1 when no dot is found, which marks a blank glyph. c0 starts far to the right so
    // that the first ink column replaces it.
    int r0 = -1, r1 = -1, c0 = 1 << 30, c1 = -1;
    for (int y = 0; y < static_cast<int>(bm.rows); ++y)
      for (int x = 0; x < static_cast<int>(bm.width); ++x)
        if (ink(x, y)) {
          if (r0 < 0) r0 = y;
          r1 = y;
          c0 = std::min(c0, x);
          c1 = std::max(c1, x);
        }
    Reference r{};
    // The advance is in 64ths of a dot; adding 32 before the shift rounds it to the nearest dot,
    // so 2080 (32.5 dots) gives 33.
    r.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    if (r0 < 0) return r;
    r.left = face->glyph->bitmap_left + c0;
    // bitmap_top is the height of the bitmap's first row above the baseline; blank rows above the
    // ink are taken off it.
    r.top = face->glyph->bitmap_top - r0;
    r.width = c1 - c0 + 1;
    r.height = r1 - r0 + 1;
    const int bytes = (r.width + 7) / 8;
    r.data.assign(static_cast<size_t>(bytes * r.height), '\0');
    for (int y = r0; y <= r1; ++y)
      for (int x = c0; x <= c1; ++x)
        if (ink(x, y))
          r.data[(y - r0) * bytes + ((x - c0) >> 3)] |= static_cast<char>(0x80 >> ((x - c0) & 7));
    return r;
  }

  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

TEST_F(SoftFontTest, DownloadReadBackMatchesFreeTypeGlyphsAndFaceMetrics) {
  // -17 hundredths of an inch at 300 dpi: a character height of 51 dots.
  KOVA_LOGFONTW f = description(-17, 400, u"Liberation Sans");
  ASSERT_EQ(fonts::makeSoftFont(d, 10, 20, 1, 123, 1, 1, 300, f, u"Ab\u00E9", 1), 0);
  Download dl;
  ASSERT_TRUE(parseDownload(printedDownload(), dl));
  EXPECT_EQ(dl.font_number, 123);
  EXPECT_EQ(dl.rest, "\r\n");

  // The codes 33 to 126 and 233, in increasing order.
  ASSERT_EQ(dl.chars.size(), 95u);
  for (int i = 0; i < 94; ++i) EXPECT_EQ(dl.chars[i].code, 33 + i);
  EXPECT_EQ(dl.chars[94].code, 233);

  // Header: the face's Windows metrics at 51 dots per em.
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  ASSERT_NE(os2, nullptr);
  // A negative height sets the em, so design units scale by 51 / units_per_EM.
  const double scale = 51.0 / face->units_per_EM;
  const int ascent = static_cast<int>(std::lround(os2->usWinAscent * scale));
  const int descent = static_cast<int>(std::lround(os2->usWinDescent * scale));
  const int avg = static_cast<int>(std::lround(os2->xAvgCharWidth * scale));
  EXPECT_EQ(be16(dl.header, 6), ascent);
  EXPECT_EQ(be16(dl.header, 8), avg);
  EXPECT_EQ(be16(dl.header, 10), ascent + descent);
  EXPECT_EQ(dl.header[13], '\1');  // proportional
  EXPECT_EQ(be16(dl.header, 16), avg * 4);
  EXPECT_EQ(be16(dl.header, 18), (ascent + descent) * 4);
  // The description carries the scaled height; the resolution is little-endian.
  EXPECT_EQ(escaped(dl.header.substr(26, 4)), escaped("\xCD\xFF\xFF\xFF"s));  // -51
  EXPECT_EQ(escaped(dl.header.substr(118)), escaped("\x2C\x01"
                                                    "00"s));

  for (const Download::Char& c : dl.chars) {
    SCOPED_TRACE(c.code);
    // Must come before the check of c.left, which uses the bitmap_left of the glyph loaded by this
    // call.
    Reference r = reference(static_cast<char32_t>(c.code), 51);
    EXPECT_EQ(c.width, r.width);
    EXPECT_EQ(c.height, r.height);
    EXPECT_EQ(c.top, r.top);
    EXPECT_EQ(c.delta_x, r.advance * 4);
    EXPECT_EQ(escaped(c.data), escaped(r.data));
    // The canvas starts at the pen, or at the ink where it overhangs the pen to the left.
    EXPECT_EQ(c.left, r.left - std::min(face->glyph->bitmap_left, 0));
  }
}

TEST_F(SoftFontTest, TextAddsCodesByLowByteAndTheSpaceHasNoInk) {
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  ASSERT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a b\u20AC", 1), 0);
  Download dl;
  ASSERT_TRUE(parseDownload(printedDownload(), dl));
  // The 94 fixed codes plus the space and 0xAC; "a" and "b" add nothing.
  ASSERT_EQ(dl.chars.size(), 96u);
  EXPECT_EQ(dl.chars[0].code, 32);
  EXPECT_EQ(dl.chars[0].width, 0);
  EXPECT_EQ(dl.chars[0].height, 0);
  EXPECT_EQ(dl.chars[0].data, "");
  EXPECT_EQ(dl.chars[0].top, be16(dl.header, 6));  // the baseline distance
  EXPECT_EQ(dl.chars[95].code, 172);               // U+20AC: its low byte 0xAC
}

TEST_F(SoftFontTest, WholeJobWithTextRecordAndModuleLine) {
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  ASSERT_EQ(fonts::makeSoftFont(d, 30, 20, 2, 101, 9, 10, 203, f, u"Hi", 2), 0);
  // The download goes to the send buffer and the text record to the command buffer; the graphics
  // buffer takes no part.
  EXPECT_EQ(d.graph_buf.len(), 0u);
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  const std::string& job = t.rec->writes.back().bytes;
  ASSERT_EQ(job.compare(0, 11, "\x02Q\r\n\x1B*c101D"), 0);
  // The record reads rotation 2, a fixed 9, the multipliers 9 and A (for 10), font 101, then y
  // 0020 before x 0030, and the text. Module 2 puts the STX XB line between the download and the
  // label head.
  const std::string tail =
      "\r\n\x02XB\r\n\x02L\r\nD11\r\n29"
      "9A10100200030Hi\r\n^01\r\nQ0001\r\nE\r\n";
  ASSERT_GT(job.size(), tail.size());
  EXPECT_EQ(escaped(job.substr(job.size() - tail.size())), escaped(tail));

  // This call queues a text record without a download, so the job starts at the label head. The
  // multiplier 24 is written as O, 0 is allowed, and U+00E9 goes out as the single byte E9.
  ASSERT_EQ(fonts::prnTextSoftFont(d, 5, 6, 4, 999, 24, 0, u"x\u00E9"), 0);
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(t.rec->writes.back().bytes),
            escaped("\x02L\r\nD11\r\n49O099900060005x\xE9\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(SoftFontTest, RefusedArgumentsAppendNothing) {
  showMessages();
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  struct Case {
    int x, y, rotation, number, hmul, vmul, resolution, module;
    const char16_t* text;
  } cases[] = {
      {-1, 0, 1, 100, 1, 1, 203, 1, u"a"}, {0, 10000, 1, 100, 1, 1, 203, 1, u"a"},
      {0, 0, 0, 100, 1, 1, 203, 1, u"a"},  {0, 0, 5, 100, 1, 1, 203, 1, u"a"},
      {0, 0, 1, 99, 1, 1, 203, 1, u"a"},   {0, 0, 1, 1000, 1, 1, 203, 1, u"a"},
      {0, 0, 1, 100, 25, 1, 203, 1, u"a"}, {0, 0, 1, 100, 1, -1, 203, 1, u"a"},
      {0, 0, 1, 100, 1, 1, 200, 1, u"a"},  {0, 0, 1, 100, 1, 1, 300, 3, u"a"},
      {0, 0, 1, 100, 1, 1, 600, 0, u"a"},  {0, 0, 1, 100, 1, 1, 203, 1, nullptr},
  };
  // Each row breaks one argument and leaves the others valid, so a refusal can only come from that
  // one.
  for (const Case& c : cases) {
    EXPECT_EQ(fonts::makeSoftFont(d, c.x, c.y, c.rotation, c.number, c.hmul, c.vmul, c.resolution,
                                  f, c.text, c.module),
              2385);
    // This call takes no resolution or module. For rows that are wrong only there it gets a valid
    // text and must succeed; the others must be refused here too.
    EXPECT_EQ(fonts::prnTextSoftFont(d, c.x, c.y, c.rotation, c.number, c.hmul, c.vmul,
                                     c.resolution == 203 && c.module == 1 ? c.text : u"a"),
              c.resolution == 203 && c.module == 1 ? 2385 : 0);
    d.command_buf.clear();
  }
  EXPECT_EQ(d.send_buf.len(), 4u);  // STX Q CR LF only
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown[0].text, L"Parameter Error!!");
  EXPECT_EQ(messages.shown[0].caption, L"K_Make_SoftFont()");
  // The first row is refused by both calls, so their messages come one after the other.
  EXPECT_EQ(messages.shown[1].caption, L"K_Prn_Text_SoftFont()");
  EXPECT_EQ(messages.shown[0].style, 48);
}

TEST_F(SoftFontTest, UnknownFaceAndFullSendBuffer) {
  showMessages();
  KOVA_LOGFONTW unknown = description(-10, 400, u"No Such Family Anywhere");
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, unknown, u"a", 1), 2386);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, L"DownLoad Font Making False!!");
  EXPECT_EQ(d.command_buf.len(), 0u);
  EXPECT_EQ(d.send_buf.len(), 4u);

  // 153600 bytes queued already: refused without a message; one byte less is accepted.
  const std::string filler(153600 - 4, 'x');
  ASSERT_EQ(AppendToSend(d, filler), 0);
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a", 1), 2387);
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(d.send_buf.len(), 153600u);
  EXPECT_EQ(d.command_buf.len(), 0u);
  d.send_buf.rollback(d.send_buf.len() - 1);
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a", 1), 0);
  // The limit applies to what is queued before the call and not to the sum: from 153599 bytes the
  // whole font is still added, taking the buffer past the limit.
  EXPECT_GT(d.send_buf.len(), 153600u);
}

TEST_F(SoftFontTest, CloseReleasesTheFacesAndANewConnectionMakesFontsAgain) {
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  ASSERT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a", 1), 0);
  EXPECT_FALSE(fonts::state(d).faces.empty());
  core::closePrn(d);
  EXPECT_TRUE(fonts::state(d).faces.empty());
  EXPECT_TRUE(fonts::state(d).glyphs.empty());
  ASSERT_EQ(core::createPrn(d, 1, u"/dev/ttyS0"), 0);
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a", 1), 0);
}

// INT32_MIN has no positive counterpart in 32 bits, and scaling it to 600 dpi leaves the 32-bit
// range as well. Such sizes must give 2386, as an unknown face does, and queue nothing.
TEST_F(SoftFontTest, ExtremeDescriptionsAreRefusedNotDrawn) {
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  f.lfWidth = INT32_MIN;
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"a", 1), 2386);
  f = description(INT32_MIN, 400, u"DejaVu Sans");
  f.lfWidth = INT32_MIN;
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 600, f, u"a", 1), 2386);
  f = description(2000, 400, u"DejaVu Sans");  // 6000 dots at 300 dpi
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 300, f, u"a", 1), 2386);
  EXPECT_EQ(d.send_buf.len(), 4u);
  EXPECT_EQ(d.command_buf.len(), 0u);
}

TEST_F(SoftFontTest, FullCommandBufferSendsNoFont) {
  // Leaves 10 bytes free, fewer than the 16 characters of the text alone need.
  ASSERT_TRUE(d.command_buf.put(std::string(d.command_buf.room() - 10, 'x')));
  const uint32_t before = d.command_buf.len();
  KOVA_LOGFONTW f = description(-10, 400, u"DejaVu Sans");
  EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"long enough text", 1), 3081);
  // When the text record does not fit, the font must not stay queued either, so both buffers keep
  // their earlier lengths.
  EXPECT_EQ(d.send_buf.len(), 4u);
  EXPECT_EQ(d.command_buf.len(), before);
}

TEST_F(SoftFontTest, MetricAliasAndSyntheticBold) {
  // Arial is answered by its metric-compatible Liberation Sans.
  KOVA_LOGFONTW arial = description(-10, 400, u"Arial");
  // With an empty text only the 94 fixed codes are sent.
  ASSERT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, arial, u"", 1), 0);
  Download aliased;
  ASSERT_TRUE(parseDownload(printedDownload(), aliased));
  EXPECT_EQ(aliased.chars.size(), 94u);
  // A font file without a bold face, asked for weight 700, is emboldened: more ink.
  // The description holds 31 units of face name: a short link to the font file.
  char dir[] = "/tmp/kovaXXXXXX";
  // mkdtemp writes the final name over the X characters, so `dir` has to be a writable array.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string link = std::string(dir) + "/s.ttf";
  ASSERT_EQ(symlink(kLiberationSans, link.c_str()), 0);
  auto inkOf = [&](int weight) {
    KOVA_LOGFONTW f = description(-10, weight, u"");
    // The link path is 21 units long, and the zeroed name array supplies the terminator after it.
    // A longer folder name must stay within 31 units.
    for (size_t i = 0; i < link.size(); ++i) f.lfFaceName[i] = static_cast<char16_t>(link[i]);
    EXPECT_EQ(fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, f, u"", 1), 0);
    Download dl;
    EXPECT_TRUE(parseDownload(printedDownload(), dl));
    int bits = 0;
    for (const auto& c : dl.chars)
      for (char b : c.data) bits += __builtin_popcount(static_cast<uint8_t>(b));
    return bits;
  };
  const int regular = inkOf(400);
  const int bold = inkOf(700);
  EXPECT_GT(bold, regular * 11 / 10);
  // The link is removed first because rmdir only takes an empty folder.
  unlink(link.c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace kova
