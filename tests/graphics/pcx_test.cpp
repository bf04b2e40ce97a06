// The PCX encoder: row packing, the encoded image, the BMP copy, the graphic download and the
// placement record, and Pillow reading what the encoder writes.
#include "graphics/pcx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/connection.h"
#include "graphics/canvas.h"
#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/graphics_state.h"
#include "graphics/pcx_pack.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"
#include "support/watchdog.h"

namespace kova::test {
namespace {

using graphics::Canvas;
using graphics::Context;

using Packer = uint32_t (*)(const uint8_t*, uint32_t, uint8_t*);

// Packs the row with the given packer into an area of exactly 2 x s bytes of its own, so that
// the address sanitizer sees a write past it.
std::string pack(const std::string& row, Packer packer = graphics::On_PackPCXRow) {
  const auto room = std::make_unique<uint8_t[]>(2 * row.size() + (row.empty() ? 1 : 0));
  const uint32_t n = packer(reinterpret_cast<const uint8_t*>(row.data()),
                            static_cast<uint32_t>(row.size()), room.get());
  return std::string(reinterpret_cast<const char*>(room.get()), n);
}

TEST(PackPCXRow, PacksRunsAndSingleBytesByTheRules) {
  struct Case {
    std::string row;
    std::string packed;
  };
  // k times the pair 0xFF 'a' (63 bytes 'a' each).
  auto pairsOfA = [](int k) {
    std::string s;
    for (int i = 0; i < k; ++i)
      s += "\xFF"
           "a";
    return s;
  };
  const std::vector<Case> cases = {
      {std::string(70, '\xAA') + "\xC5" + std::string(2, '\0'),
       std::string("\xFF\xAA\xC7\xAA\xC1\xC5\xC2\x00", 8)},
      {std::string(64, '\xFF'), "\xFF\xFF\xC1\xFF"},
      {std::string(63, 'a'),
       "\xFF"
       "a"},
      {std::string(64, 'a'),
       "\xFF"
       "a\xC1"
       "a"},
      {std::string(126, 'a'),
       "\xFF"
       "a\xFF"
       "a"},
      {std::string(127, 'a'),
       "\xFF"
       "a\xFF"
       "a\xC1"
       "a"},
      {std::string(503, 'a'), pairsOfA(7) + "\xFE"
                                            "a"},
      {std::string(504, 'a'), pairsOfA(8)},
      {std::string(600, 'a'), pairsOfA(9) + "\xE1"
                                            "a"},
      {"\xC0", "\xC1\xC0"},
      {"\xBF", "\xBF"},
      {"\x0F\xFF\xFF\xFF", "\x0F\xC3\xFF"},
      {"ab\xC8"
       "b",
       "ab\xC1\xC8"
       "b"},
      {std::string(9, '\x11') + std::string(17, '\x22'), "\xC9\x11\xD1\x22"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(pack(c.row)), escaped(c.packed)) << escaped(c.row);
}

// Bytes of 0xC0 and above, no two neighbours equal: each is written as two bytes, so the packed
// row fills its area to the last byte, at every length and with both packers (the area is
// exactly 2 x s bytes long, see pack).
TEST(PackPCXRow, NeverNeedsMoreThanTwiceTheRow) {
  std::vector<Packer> packers = {graphics::packRowPortable};
  if (graphics::wideRowPacking()) packers.push_back(graphics::packRowWide);
  for (size_t len = 1; len <= 600; ++len) {
    std::string row(len, '\0');
    for (size_t i = 0; i < len; ++i) row[i] = static_cast<char>(0xC0 | (i % 2 ? 1 : 2));
    for (Packer packer : packers) ASSERT_EQ(pack(row, packer).size(), 2 * len) << len;
  }
}

// Rows of every length up to 300, and some longer ones, with runs of every length, including
// runs across the 16- and 64-byte steps of the scanners and rows dense with short runs up to
// their last byte: the packed bytes decode to the row (a count byte 0xC0 + n repeats the next
// byte n times) and match a byte-by-byte packer of the same rules, for both packers (the one
// for every processor and, where the processor has it, the wide one).
TEST(PackPCXRow, RandomRowsRoundTripAndMatchTheRules) {
  auto reference = [](const std::string& row) {
    std::string out;
    for (size_t i = 0; i < row.size();) {
      size_t j = i;
      while (j < row.size() && row[j] == row[i]) ++j;
      size_t n = j - i;
      const auto b = static_cast<unsigned char>(row[i]);
      if (n == 1 && b < 0xC0) {
        out += static_cast<char>(b);
      } else {
        for (; n >= 63; n -= 63) out += std::string("\xFF") + static_cast<char>(b);
        if (n) out += std::string(1, static_cast<char>(0xC0 + n)) + static_cast<char>(b);
      }
      i = j;
    }
    return out;
  };
  std::vector<Packer> packers = {graphics::packRowPortable};
  if (graphics::wideRowPacking()) packers.push_back(graphics::packRowWide);
  std::vector<int> lengths;
  for (int len = 1; len <= 300; ++len) lengths.push_back(len);
  for (int len : {383, 384, 385, 511, 512, 513, 1000, 2048, 2100}) lengths.push_back(len);
  std::mt19937 gen(5);
  for (int len : lengths) {
    for (int rep = 0; rep < 6; ++rep) {
      // Mostly short runs; now and then a long one (up to 140, or up to 700 in every third row).
      const unsigned longest = rep % 3 == 2 ? 700 : 140;
      std::string row;
      while (row.size() < static_cast<size_t>(len)) {
        const unsigned run = gen() % 6 == 0 ? gen() % longest + 1 : gen() % 3 + 1;
        const char b = "\x00\xFF\xC0\xBF\x0F\xF0\xC1"[gen() % 7];
        row.append(std::min<size_t>(run, len - row.size()), b);
      }
      for (Packer packer : packers) {
        const std::string packed = pack(row, packer);
        ASSERT_LE(packed.size(), 2 * row.size());
        std::string decoded;
        for (size_t i = 0; i < packed.size(); ++i) {
          const auto b = static_cast<unsigned char>(packed[i]);
          if (b >= 0xC0 && i + 1 < packed.size())
            decoded.append(b - 0xC0, packed[++i]);
          else
            decoded += static_cast<char>(b);
        }
        ASSERT_EQ(escaped(decoded), escaped(row)) << len;
        ASSERT_EQ(escaped(packed), escaped(reference(row))) << len;
      }
    }
  }
}

// The picture 8 x 2: top row four black then four white pixels, bottom row all black.
const std::string kPcxOf8x2 = std::string("\x0A\x05\x01\x01\0\0\0\0\x07\0\x01\0\x03\0\x03\0", 16) +
                              std::string(48, '\0') + std::string("\0\x01\x04\0\x01\0", 6) +
                              std::string(58, '\0') + std::string("\x0F\xC3\xFF\x00\xC3\xFF", 6);

// The BMP copy of the 8 x 2 picture of the worked example.
const std::string kCopyOf8x2 =
    std::string("BM\x46\0\0\0\0\0\0\0\x3E\0\0\0", 14) +
    std::string("\x28\0\0\0\x08\0\0\0\x02\0\0\0\x01\0\x01\0\0\0\0\0\x08\0\0\0", 24) +
    std::string("\x78\0\0\0\x78\0\0\0\x02\0\0\0\x02\0\0\0", 16) +
    std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) + std::string("\x00\xFF\xFF\xFF\x0F\xFF\xFF\xFF", 8);

Canvas canvas8x2() {
  Canvas c(Context{}, 8, 2);
  c.fill(graphics::kWhite);
  for (int x = 0; x < 8; ++x) c.row(1)[x] = graphics::kBlack;
  for (int x = 0; x < 4; ++x) c.row(0)[x] = graphics::kBlack;
  return c;
}

using Encoder = LabelJob;

TEST_F(Encoder, WorkedExampleGives134BytesAndTheBmpCopy) {
  TempDir dir;
  ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  ASSERT_EQ(graphics::On_BitmapToPCX(d, canvas8x2()), 0);
  ASSERT_EQ(kPcxOf8x2.size(), 134u);
  EXPECT_EQ(escaped(std::string(d.graph_buf.view())), escaped(kPcxOf8x2));
  EXPECT_EQ(escaped(readFile(dir.file("copy.bmp"))), escaped(kCopyOf8x2));
}

// A link at the copy's path is replaced by the copy, its target left alone; a FIFO there is
// replaced too, and never holds the encoding, however large the picture.
TEST_F(Encoder, CopyReplacesALinkOrFifoAtItsPath) {
  TempDir dir;
  writeFile(dir.file("target"), "keep");
  ASSERT_EQ(symlink(dir.file("target").c_str(), dir.file("copy.bmp").c_str()), 0);
  ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  ASSERT_EQ(graphics::On_BitmapToPCX(d, canvas8x2()), 0);
  EXPECT_EQ(readFile(dir.file("target")), "keep");
  struct stat st {};
  ASSERT_EQ(lstat(dir.file("copy.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(escaped(readFile(dir.file("copy.bmp"))), escaped(kCopyOf8x2));

  ASSERT_EQ(mkfifo(dir.file("fifo.bmp").c_str(), 0600), 0);
  const std::optional<int> rc = resultWithin(3000, [&] {
    RecordingDriver t;
    if (core::createPrn(t.d, 0, u"job") != 0 ||
        graphics::setBMPSave(t.d, 1, u16(dir.file("fifo.bmp")).c_str()) != 0)
      return -1;
    // Far more than a pipe holds.
    Canvas big(Context{}, 1024, 1024);
    big.fill(graphics::kWhite);
    return graphics::On_BitmapToPCX(t.d, big);
  });
  ASSERT_TRUE(rc.has_value()) << "the copy waited for a reader of the FIFO";
  EXPECT_EQ(*rc, 0);
  ASSERT_EQ(lstat(dir.file("fifo.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_size, 62 + 128 * 1024);
}

TEST_F(Encoder, TenPixelRowsClearTheirFillBitsAndFillBytes) {
  TempDir dir;
  ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  Canvas c(Context{}, 10, 1);
  c.fill(graphics::kWhite);
  ASSERT_EQ(graphics::On_BitmapToPCX(d, c), 0);
  const std::string copy = readFile(dir.file("copy.bmp"));
  EXPECT_EQ(escaped(copy.substr(62)), "\\xFF\\xC0\\xFF\\xFF");
  // x max 9, 4 bytes a line; the row packs as 0xFF alone, 0xC0 alone, then a run of two 0xFF.
  EXPECT_EQ(escaped(std::string(d.graph_buf.view().substr(8, 2))), "\\x09\\x00");
  EXPECT_EQ(escaped(std::string(d.graph_buf.view().substr(128))), "\\xC1\\xFF\\xC1\\xC0\\xC2\\xFF");
}

TEST_F(Encoder, TwoEncodingsLeaveTheSecondImageInTheCopy) {
  TempDir dir;
  ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  ASSERT_EQ(graphics::On_BitmapToPCX(d, canvas8x2()), 0);
  Canvas white(Context{}, 16, 1);
  white.fill(graphics::kWhite);
  ASSERT_EQ(graphics::On_BitmapToPCX(d, white), 0);
  EXPECT_EQ(monoBmpRows(readFile(dir.file("copy.bmp"))),
            std::vector<std::string>{"................"});
}

// A packed 1-bit bitmap: the 8 x 2 picture of the worked example.
const std::string kDib8x2 =
    std::string("\x28\0\0\0\x08\0\0\0\x02\0\0\0\x01\0\x01\0\0\0\0\0\x08\0\0\0", 24) +
    std::string(8, '\0') + std::string("\x02\0\0\0\0\0\0\0", 8) +
    std::string("\0\0\0\0\xFF\xFF\xFF\0", 8) + std::string("\x00\0\0\0\x0F\0\0\0", 8);

TEST_F(Encoder, LogoDownloadAndPlacementHoldByteForByte) {
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 50, 100, 0, 0, 1, 'B', "LOGO", kDib8x2.data()), 0);
  const std::string expected =
      "\x02Q\r\n"
      "\x02xAGLOGO\r\n"
      "\x02IAPLOGO\r" +
      kPcxOf8x2 +
      "\x02L\r\n"
      "D11\r\n"
      "1Y1100001000050LOGO\r\n"
      "^01\r\nQ0001\r\nE\r\n";
  EXPECT_EQ(printed(), escaped(expected));
}

TEST(BmpSave, RefusesBadArgumentsAndChangesNothing) {
  RecordingDriver r;
  Messages m;
  m.attach(r.d);
  r.d.debug_dialog = 1;
  struct Case {
    int save;
    const char16_t* name;
    int rc;
  };
  const Case cases[] = {{0, u"", 2687},     {2, u"a.bmp", 2687}, {-1, u"a.bmp", 2687},
                        {1, nullptr, 2687}, {0, u"a.bmp", 0},    {1, u"b.bmp", 0}};
  for (const auto& c : cases) EXPECT_EQ(graphics::setBMPSave(r.d, c.save, c.name), c.rc) << c.save;
  EXPECT_EQ(graphics::state(r.d).bmp_save, 1);
  EXPECT_EQ(graphics::state(r.d).bmp_save_name, u"b.bmp");
  ASSERT_EQ(m.shown.size(), 4u);
  EXPECT_EQ(m.shown[0].text, L"nSave or pstrBMPFName is error.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_BMPSave()");
  EXPECT_EQ(m.shown[0].style, 48);
}

TEST(BmpSave, SetBeforeTheOpenHasNoEffect) {
  RecordingDriver r;
  TempDir dir;
  ASSERT_EQ(graphics::setBMPSave(r.d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  ASSERT_EQ(core::createPrn(r.d, 0, u"job"), 0);
  ASSERT_EQ(graphics::On_BitmapToPCX(r.d, canvas8x2()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.file("copy.bmp")));
}

TEST_F(Encoder, PrinterContextOfTheHostOrTheLibrary) {
  EXPECT_EQ(graphics::setPrinterDC(d, nullptr), 0);
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 0, 0, 1, 'B', "A", kDib8x2.data()), 0);
  ASSERT_NE(graphics::state(d).printer_dc, nullptr);
  EXPECT_FALSE(graphics::state(d).printer_dc_by_host);
  EXPECT_EQ(graphics::On_CreatePrinterDC(d), 3002);

  Context* host = graphics::createPrinterDC(300);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(graphics::setPrinterDC(d, host), 1);
  ASSERT_EQ(graphics::getGraphicColorBMPMem(d, 0, 0, 0, 0, 1, 'B', "A", kDib8x2.data()), 0);
  EXPECT_EQ(graphics::state(d).printer_dc, host);
  core::closePrn(d);
  EXPECT_EQ(graphics::state(d).printer_dc, host);  // the host's context stays until the next open
  ASSERT_EQ(core::createPrn(d, 0, u"job"), 0);
  EXPECT_EQ(graphics::state(d).printer_dc, nullptr);
  EXPECT_EQ(graphics::setPrinterDC(d, host), 1);
  graphics::deletePrinterDC(d, host);
  EXPECT_EQ(graphics::state(d).printer_dc, nullptr);
  EXPECT_EQ(graphics::createPrinterDC(0), nullptr);
}

// Pillow decodes the encoder's images into the pictures drawn, for widths that are and are not
// multiples of 8. Pillow takes the bytes a line from the width (raised to an even number), not
// from the header, so the widths are ones where that equals the stride of the image.
TEST_F(Encoder, PillowDecodesThePicturesDrawn) {
  if (!havePil()) GTEST_SKIP() << "/usr/bin/python3 has no Pillow";
  TempDir dir;
  std::mt19937 gen(11);
  const int widths[] = {24, 29, 61, 64, 90, 123};
  std::vector<std::vector<std::string>> drawn;
  std::vector<std::string> files;
  for (int w : widths) {
    const int h = 3 + w % 7;
    Canvas c(Context{}, w, h);
    std::vector<std::string> rows(h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Long runs and single pixels both.
        const bool black = (x / 9 + y) % 3 == 0 || gen() % 5 == 0;
        c.row(y)[x] = black ? graphics::kBlack : (gen() % 2 ? graphics::kWhite : 0xC0C0C0);
        rows[y] += black ? '#' : '.';
      }
    }
    ASSERT_EQ(graphics::On_BitmapToPCX(d, c), 0);
    files.push_back(dir.file("w" + std::to_string(w) + ".pcx"));
    writeFile(files.back(), std::string(d.graph_buf.view()));
    drawn.push_back(rows);
  }
  const auto decoded = pilDecode(files);
  ASSERT_EQ(decoded.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(decoded[i].width, widths[i]);
    EXPECT_EQ(decoded[i].rows, drawn[i]) << files[i];
  }
}

}  // namespace
}  // namespace kova::test
