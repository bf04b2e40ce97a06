// BMP files and bitmaps in memory: every depth read into the expected black-and-white picture
// (judged by Pillow), malformed files refused with the reader's codes, names, sizes, stretching.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/dib.h"
#include "graphics/image_files.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"

namespace kova::test {
namespace {

// Goes through the graphics module's own put32, so the test files and the code under test share
// one byte writer.
std::string le32s(uint32_t v) {
  std::string s(4, '\0');
  graphics::put32(reinterpret_cast<uint8_t*>(s.data()), v);
  return s;
}
// The low half comes first in little-endian order, so the first two bytes of the 32-bit form are
// the 16-bit form; higher bits are dropped.
std::string le16s(uint32_t v) {
  return le32s(v).substr(0, 2);
}

// A BMP file: file header, 40-byte info header, table (masks and colours), rows.
std::string bmpFile(int32_t w, int32_t h, uint16_t bpp, uint32_t compression,
                    const std::string& table, const std::string& rows, uint32_t clrUsed = 0) {
  // Rows start straight after the headers and the table: with a full 256-colour table that is 54 +
  // 1024 = 1078.
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(table.size());
  // The order fixes the byte positions that the malformed-header cases patch: reserved words at 6,
  // row offset at 10, header size at 14, width at 18, height at 22, planes at 26, depth at 28,
  // compression at 30, colours used at 46. Negative sizes pass through the casts as two's
  // complement.
  return "BM" + le32s(offset + static_cast<uint32_t>(rows.size())) + le32s(0) + le32s(offset) +
         le32s(40) + le32s(static_cast<uint32_t>(w)) + le32s(static_cast<uint32_t>(h)) + le16s(1) +
         le16s(bpp) + le32s(compression) + le32s(static_cast<uint32_t>(rows.size())) + le32s(2835) +
         le32s(2835) + le32s(clrUsed) + le32s(0) + table + rows;
}

// Palette entries: white or black.
std::string palette(const std::string& blackWhite) {
  std::string p;
  // Each entry is built with an explicit length of 4, because a plain literal would end at its
  // first zero byte.
  for (char c : blackWhite)
    p += c == '#' ? std::string("\0\0\0\0", 4) : std::string("\xFF\xFF\xFF\0", 4);
  return p;
}

// An 8-bit 4 x 2 picture with a full 256-entry table (colours used 0): 1086 bytes.
std::string valid8bit() {
  // Index 0 is black and index 1 white; the 254 zero entries only fill the table to 1024 bytes.
  std::string table = palette("#.") + std::string(254 * 4, '\0');
  // BMP stores the bottom row first: 00 01 00 01 is the bottom row "#.#." and 01 01 00 00 the top
  // row "..##".
  return bmpFile(4, 2, 8, 0, table, std::string("\x00\x01\x00\x01\x01\x01\x00\x00", 8));
}

// Feeds hand-made BMP bytes to the reader through a temporary file and judges the result by return
// code, by the BMP copy of the encoded picture, or by what reached the driver's buffers.
struct BmpFiles : LabelJob {
  TempDir dir;

  // Reads the bytes as a BMP file; the reader's code.
  int read(const std::string& bytes, const std::string& name = "pic.bmp") {
    writeFile(dir.file(name), bytes);
    return graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', u16(dir.file(name)).c_str());
  }
  // The picture of the last encoding, through the BMP copy.
  std::vector<std::string> copyRows() { return monoBmpRows(readFile(dir.file("copy.bmp"))); }
  // The base set-up runs first, then the copy is switched on, since copyRows depends on it in
  // every test that looks at pixels.
  void SetUp() override {
    LabelJob::SetUp();
    ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  }
  // The send buffer must hold just the opening command the fixture starts with, so a refused call
  // may not leave even part of a download behind.
  void expectNothingAppended() {
    EXPECT_EQ(escaped(std::string(d.send_buf.view())), "\\x02Q\\r\\n");
    EXPECT_EQ(d.command_buf.len(), 0u);
  }
};

TEST_F(BmpFiles, TruncatedAtEveryFieldGivesTheReadersCodes) {
  const std::string file = valid8bit();
  ASSERT_EQ(file.size(), 1086u);
  for (size_t n = 0; n < file.size(); ++n) {
    // The limits are the ends of the file's parts: 14 for the file header, 54 for the info header,
    // 1078 for the colour table, 1086 for the rows. A file cut to 53 bytes gives 3044, one cut to
    // 54 gives 3047.
    const int expected = n < 14 ? 3041 : n < 54 ? 3044 : n < 1078 ? 3047 : 3049;
    ASSERT_EQ(read(file.substr(0, n)), expected) << n;
  }
  // Must come before the complete file is read, because a successful read appends its download.
  expectNothingAppended();
  ASSERT_EQ(read(file), 0);
  EXPECT_EQ(copyRows(), (std::vector<std::string>{"..##....", "#.#....."}));
}

TEST_F(BmpFiles, MalformedHeadersGiveTheReadersCodes) {
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
    int rc;
  };
  // Codes tell how far the reader got. A row offset of 1080 lies inside the 1086-byte file but
  // leaves 6 bytes where two rows of 4 need 8, hence 3049 and not 3048. The "huge picture" and
  // "rows past the end" entries write 8 bytes, so they replace width and height together.
  const std::vector<Case> cases = {
      {"signature", 0, "BX", 3042},
      {"reserved", 6, le16s(1), 3042},
      {"reserved 2", 8, le16s(1), 3042},
      {"OS/2 header", 14, le32s(12), 3045},
      {"version 4 header", 14, le32s(108), 3045},
      {"width 0", 18, le32s(0), 3042},
      {"negative width", 18, le32s(static_cast<uint32_t>(-5)), 3042},
      {"width 70000", 18, le32s(70000), 3046},
      {"height 0", 22, le32s(0), 3042},
      {"height -70000", 22, le32s(static_cast<uint32_t>(-70000)), 3046},
      {"huge picture", 18, le32s(60000) + le32s(60000), 3046},
      {"rows past the end", 18, le32s(1000) + le32s(1000), 3049},
      {"planes 2", 26, le16s(2), 3042},
      {"7 bits", 28, le16s(7), 3042},
      {"JPEG", 30, le32s(4), 3042},
      {"PNG", 30, le32s(5), 3042},
      {"RLE4 on 8 bits", 30, le32s(2), 3042},
      {"bit fields on 8 bits", 30, le32s(3), 3042},
      {"colours used 2^30", 46, le32s(0x3FFFFFFF), 3047},
      {"offset past the end", 10, le32s(0x7FFFFFFF), 3048},
      {"offset 2^32 - 1", 10, le32s(0xFFFFFFFF), 3048},
      {"offset to the last bytes", 10, le32s(1080), 3049},
  };
  for (const auto& c : cases) {
    // A new file for each case keeps one patch from leaking into the next; the replacement has the
    // length of what it covers, so later fields stay in place.
    std::string file = valid8bit();
    file.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_EQ(read(file), c.rc) << c.what;
  }
  expectNothingAppended();
}

TEST_F(BmpFiles, MessagesOfTheReaderAndTheFormat) {
  Messages& m = showMessages();
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', u16(dir.file("missing.bmp")).c_str()),
            3040);
  // A folder given as the file is refused with the same code as a missing file.
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', u16(dir.path.string()).c_str()), 3040);
  EXPECT_EQ(read("BM"), 3041);
  EXPECT_EQ(read(valid8bit(), "Logo.bmp"), 0);
  // The length of the good encoding is kept to show that the refused format below leaves the
  // encoded picture alone.
  const uint32_t encoded = d.graph_buf.len();
  writeFile(dir.file("Logo.bmp"), valid8bit());
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'P', u16(dir.file("Logo.bmp")).c_str()), 2182);
  EXPECT_EQ(d.graph_buf.len(), encoded);
  // Four refusals gave a message: missing file, folder, two-byte file and format. The successful
  // read in between gave none.
  ASSERT_EQ(m.shown.size(), 4u);
  EXPECT_EQ(m.shown[0].text, L"Error opening file");
  EXPECT_EQ(m.shown[0].caption, L"On_ReadBMPFile()");
  EXPECT_EQ(m.shown[2].text, L"Error reading file");
  EXPECT_EQ(m.shown[3].text, L"The variable for format is error.");
  EXPECT_EQ(m.shown[3].caption, L"K_Get_Graphic_ColorBMP()");
  EXPECT_EQ(m.shown[3].style, 16);
}

TEST_F(BmpFiles, DownloadsUnderTheNameOfTheFile) {
  ASSERT_EQ(read(valid8bit(), "Logo.bmp"), 0);
  writeFile(dir.file("Logo.bmp"), valid8bit());
  // The lower-case format letter is accepted too, and module 2 becomes the letter B in the
  // download commands.
  ASSERT_EQ(graphics::getGraphicColorBMP(d, 10, 20, 2, 'b', u16(dir.file("Logo.bmp")).c_str()), 0);
  const std::string job = printedBytes();
  EXPECT_NE(job.find("\x02xAGLogo\r\n\x02IAPLogo\r\x0A\x05"), std::string::npos);
  EXPECT_NE(job.find("\x02xBGLogo\r\n\x02IBPLogo\r\x0A\x05"), std::string::npos);
  // The placement record carries the row before the column: 0020 is y and 0010 is x.
  EXPECT_NE(job.find("1Y1100000200010Logo\r\n"), std::string::npos);
}

TEST(BmpGraphicName, FollowsTheFolderAndDotRules) {
  // With a folder in the path, of either slash, the name is cut at its last dot; without one it is
  // cut at the first, so "Logo.old.bmp" alone gives "Logo".
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\pics\\Logo.bmp", "Logo"}, {"C:\\pics\\Logo.old.bmp", "Logo.old"},
      {"Logo.old.bmp", "Logo"},       {"/srv/pics/Logo.old.bmp", "Logo.old"},
      {"/srv/pics/Logo", "Logo"},     {"Logo", "Logo"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(graphics::bmpGraphicName(path), name) << path;
}

TEST_F(BmpFiles, ArgumentsAreCheckedFirst) {
  const std::string path = dir.file("pic.bmp");
  // The file is a good one, so 2181 can come only from the arguments.
  writeFile(path, valid8bit());
  EXPECT_EQ(graphics::getGraphicColorBMP(d, -1, 0, 1, 'B', u16(path).c_str()), 2181);
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 10000, 1, 'B', u16(path).c_str()), 2181);
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 3, 'B', u16(path).c_str()), 2181);
  EXPECT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', nullptr), 2181);
  expectNothingAppended();
}

TEST_F(BmpFiles, AddedColumnsOfTheCanvasStayWhite) {
  // 100 x 37, 24 bits, all black.
  const std::string rows(37 * 300, '\0');
  // A row of 100 pixels takes 300 bytes, already a multiple of 4, so it needs no padding.
  ASSERT_EQ(read(bmpFile(100, 37, 24, 0, "", rows)), 0);
  const auto pic = copyRows();
  ASSERT_EQ(pic.size(), 37u);
  // The canvas is rounded up to whole bytes, 104 pixels, and the four extra must not turn black.
  EXPECT_EQ(pic[0], std::string(100, '#') + "....");
  EXPECT_EQ(pic[36], pic[0]);
}

TEST_F(BmpFiles, RleKeepsItsEscapesAndOddAbsoluteRuns) {
  // RLE4 5 x 1: five pixels in absolute mode (three bytes and a pad byte), end of line, end.
  const std::string rle4("\x00\x05\x12\x34\x50\x00\x00\x00\x00\x01", 10);
  // The nibbles 1 2 3 4 5 pick black, white, black, white, black from the palette.
  ASSERT_EQ(read(bmpFile(5, 1, 4, 2, palette(".#.#.#") + palette(".........."), rle4, 16)), 0);
  EXPECT_EQ(copyRows(), std::vector<std::string>{"#.#.#..."});
  // RLE8 4 x 2: two black pixels, a delta of (1, 1), one black pixel, end of bitmap.
  const std::string rle8("\x02\x01\x00\x02\x01\x01\x01\x01\x00\x01", 10);
  // After two pixels the pen is at x 2 of the bottom row; the delta moves it to x 3 one row up,
  // where the last pixel lands. Skipped pixels keep index 0, white here.
  ASSERT_EQ(read(bmpFile(4, 2, 8, 1, palette(".#"), rle8, 2)), 0);
  EXPECT_EQ(copyRows(), (std::vector<std::string>{"...#....", "##......"}));
  // Runs past the right edge and data without an end are cut off, not written outside.
  ASSERT_EQ(read(bmpFile(4, 2, 8, 1, palette(".#"), std::string("\xFF\x01\xFF\x01", 4), 2)), 0);
  EXPECT_EQ(copyRows(), (std::vector<std::string>{"........", "####...."}));
}

// Pillow writes BMP files of 1, 8, 24 and 32 bits; 4 and 16 bits, bit fields, top-down rows
// and RLE are written by the checker script by hand. Each must give the expected picture,
// which Pillow reads back from the PCX image.
TEST_F(BmpFiles, EveryDepthGivesTheExpectedPicture) {
  if (!havePil()) GTEST_SKIP() << "/usr/bin/python3 has no Pillow";
  // The script leaves a BMP and a text picture for each case in the folder and prints the case
  // names.
  std::istringstream names(runPilCheck("bmp-cases " + dir.path.string()));
  std::vector<std::string> cases, pcx;
  for (std::string name; names >> name;) {
    const std::string path = dir.file(name + ".bmp");
    ASSERT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', u16(path).c_str()), 0) << name;
    cases.push_back(name);
    pcx.push_back(dir.file(name + ".pcx"));
    // The graphics buffer is saved inside the loop because the test needs this case's PCX image
    // before the next one is encoded.
    writeFile(pcx.back(), std::string(d.graph_buf.view()));
  }
  // Guards against a script that failed and printed few names or none, which would let the loops
  // pass without checking anything.
  ASSERT_EQ(cases.size(), 13u);
  const auto decoded = pilDecode(pcx);
  ASSERT_EQ(decoded.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    std::istringstream txt(readFile(dir.file(cases[i] + ".txt")));
    std::vector<std::string> expected;
    for (std::string row; txt >> row;) expected.push_back(row + "...");  // canvas 24 wide
    EXPECT_EQ(decoded[i].rows, expected) << cases[i];
  }
}

// A packed 2 x 2 bitmap, 24 bits: top row black white, bottom row white black.
std::string dib2x2() {
  // A bitmap in memory has no file header, so the 40 bytes after the first 14 are taken; the zero
  // rows only give the size field its value.
  std::string header = bmpFile(2, 2, 24, 0, "", std::string(16, '\0')).substr(14, 40);
  // Bottom row first; each row is 6 bytes of pixels and 2 of padding.
  return header + std::string("\xFF\xFF\xFF\0\0\0\0\0", 8) +
         std::string("\0\0\0\xFF\xFF\xFF\0\0", 8);
}

TEST_F(BmpFiles, BitmapsInMemoryAtTheirSizeOrStretched) {
  const std::string dib = dib2x2();
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 0, 0, 1, 'B', "M", dib.data()), 0);
  EXPECT_EQ(copyRows(), (std::vector<std::string>{"#.......", ".#......"}));
  // Each target pixel takes the source pixel under it: rows 0, 1 and 2 of 3 map to source rows 0,
  // 0 and 1, so the top row appears twice.
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 4, 3, 1, 'B', "M", dib.data()), 0);
  EXPECT_EQ(copyRows(), (std::vector<std::string>{"##......", "##......", "..##...."}));
  // Shrinking keeps black: each pixel of 1 x 1 merges all four.
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 1, 1, 1, 'B', "M", dib.data()), 0);
  EXPECT_EQ(copyRows(), std::vector<std::string>{"#......."});
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 300, 200, 1, 'B', "M", dib.data()), 0);
  // Bytes 8 to 11 of the PCX header hold x max and y max, low byte first; 303 is 0x012F, and 0x2F
  // prints as a slash.
  const std::string head(d.graph_buf.view().substr(8, 4));
  EXPECT_EQ(escaped(head), "/\\x01\\xC7\\x00");  // x max 303, y max 199
}

TEST_F(BmpFiles, BitmapsInMemoryRefuseBadArguments) {
  const std::string dib = dib2x2();
  std::string os2 = dib;
  os2.replace(0, 4, le32s(12));
  struct Case {
    int x, y, w, h, module;
    const char* name;
    const void* dib;
  };
  // A size of 0 by 0 means the bitmap's own size, but a single zero, as in 10 by 0, is refused
  // like a negative size.
  const Case cases[] = {
      {-1, 0, 0, 0, 1, "M", dib.data()},    {0, 0, 0, 0, 1, "", dib.data()},
      {0, 0, 0, 0, 1, nullptr, dib.data()}, {0, 0, 0, 0, 0, "M", dib.data()},
      {0, 0, 10, 0, 1, "M", dib.data()},    {0, 0, -3, -3, 1, "M", dib.data()},
      {0, 0, 0, 0, 1, "M", nullptr},        {0, 0, 0, 0, 1, "M", os2.data()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(graphics::getGraphicColorBMPMem(d, c.x, c.y, c.w, c.h, c.module, 'B', c.name, c.dib),
              2201);
  expectNothingAppended();
  Messages& m = showMessages();
  EXPECT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 0, 0, 1, 'x', "M", dib.data()), 2202);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].caption, L"K_Get_Graphic_ColorBMP_Mem()");
  expectNothingAppended();
}

}  // namespace
}  // namespace kova::test

namespace kova::test {
namespace {

// The logo the project ships for the sample label.
TEST_F(BmpFiles, ShippedLogoIsReadAndDownloaded) {
  const char* data = std::getenv("KOVA_TEST_DATA");
  // The fallback path is relative, so without the variable the test must run from the folder that
  // holds tests/data.
  const std::string path = std::string(data ? data : "tests/data") + "/graphics/logo.bmp";
  ASSERT_EQ(graphics::getGraphicColorBMP(d, 20, 20, 1, 'B', u16(path).c_str()), 0);
  const auto pic = copyRows();
  ASSERT_EQ(pic.size(), 40u);
  // Added canvas columns are white, so a first row that is black to the end shows that the logo
  // itself fills all 96 columns.
  EXPECT_EQ(pic[0], std::string(96, '#'));
  EXPECT_NE(std::string(d.send_buf.view()).find("\x02xAGlogo\r\n\x02IAPlogo\r"), std::string::npos);
}

}  // namespace
}  // namespace kova::test
