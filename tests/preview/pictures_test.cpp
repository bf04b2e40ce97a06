// Placed graphics against Pillow's own reading of the source BMP, boxes and lines against the
// pixels their fields give, soft-font glyphs against the bitmaps of their download.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "preview_support.h"

namespace kova::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels inkOf(const kova::Picture& p) {
  Pixels s;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.ink(x, y)) s.insert({x, y});
  return s;
}

// Label dots of a length in hundredths of an inch at 203 dpi.
int dots(int hundredths) {
  return (hundredths * 203 + 50) / 100;
}

// Where pixel (sx, sy) of an element h high lands when its lower-left corner is at (ax, edge) of
// the picture, turned counter-clockwise by the record's rotation.
std::pair<int, int> turned(int rotation, int sx, int sy, int h, int ax, int edge) {
  switch (rotation) {
    case 2:
      return {ax - h + sy, edge - 1 - sx};
    case 3:
      return {ax - 1 - sx, edge + h - 1 - sy};
    case 4:
      return {ax + h - 1 - sy, edge + sx};
    default:
      return {ax + sx, edge - h + sy};
  }
}

std::string withRotation(std::string job, char rotation) {
  const size_t at = job.find("\r\n1Y11000");
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) job[at + 2] = rotation;
  return job;
}

class Graphic : public ::testing::Test {
 protected:
  void SetUp() override {
    bmp_ = dir_.file("pat.bmp");
    // A 1-bit picture 37 x 23 with an irregular pattern, written by Pillow.
    const std::string cmd =
        "/usr/bin/python3 -c \"from PIL import Image; i = Image.new('1', (37, 23), 1); "
        "[i.putpixel((x, y), 0) for x in range(37) for y in range(23) if (x * 7 + y * 3) % 5 == 0 "
        "or x == 0 or y == 22]; i.save('" +
        bmp_ + "')\"";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "Pillow is not available";
    bits_ = pillowBits(bmp_);
    ASSERT_EQ(bits_.width, 37);
    ASSERT_EQ(bits_.height, 23);
  }
  void check(const std::string& job) {
    for (char rotation = '1'; rotation <= '4'; ++rotation) {
      SCOPED_TRACE(std::string("rotation ") + rotation);
      preview::FeedResult r = draw(withRotation(job, rotation));
      ASSERT_EQ(r.labels.size(), 1u);
      const kova::Picture& p = r.labels[0].picture;
      Pixels want;
      for (int y = 0; y < bits_.height; ++y)
        for (int x = 0; x < bits_.width; ++x)
          if (bits_.rows[static_cast<size_t>(y)][static_cast<size_t>(x)])
            want.insert(
                turned(rotation - '0', x, y, bits_.height, dots(150), p.height - dots(250)));
      EXPECT_TRUE(inkOf(p) == want) << dump(p, dots(150) - 40, p.height - dots(250) - 40, 90, 90);
    }
  }
  TempDir dir_;
  std::string bmp_;
  PillowBits bits_;
};

TEST_F(Graphic, EncodedAsPcxEqualsPillowsReadingInEveryRotation) {
  const std::wstring path(bmp_.begin(), bmp_.end());
  check(labelJob([&] { ASSERT_EQ(K_Get_Graphic_ColorBMP(150, 250, 1, 'B', path.c_str()), 0); }));
}

TEST_F(Graphic, SentAsABmpFileEqualsPillowsReadingInEveryRotation) {
  const std::wstring path(bmp_.begin(), bmp_.end());
  check(labelJob([&] { ASSERT_EQ(K_Get_Graphic(150, 250, 2, 'B', path.c_str()), 0); }));
}

// Boxes and lines in printer dots: the box's first thickness is that of its top and bottom
// sides, the second that of its left and right sides.
TEST(Shapes, BoxAndLineCoverExactlyTheirPixels) {
  preview::Profile dotsProfile;
  dotsProfile.unit = preview::Unit::Dots;
  const std::string job =
      "\x02L\r\nD11\r\n1X1100000200010b0300020000070003\r\n1X1100005000400l01200004\r\n^"
      "01\r\nQ0001\r\nE\r\n";
  preview::FeedResult r = draw(job, dotsProfile);
  ASSERT_EQ(r.labels.size(), 1u);
  const kova::Picture& p = r.labels[0].picture;
  const int H = p.height;
  Pixels want;
  // Box: columns 10 to 309, rows 20 to 219 above the bottom edge.
  for (int y = H - 220; y < H - 20; ++y)
    for (int x = 10; x < 310; ++x) {
      const bool topOrBottom = y < H - 220 + 7 || y >= H - 20 - 7;
      const bool side = x < 10 + 3 || x >= 310 - 3;
      if (topOrBottom || side) want.insert({x, y});
    }
  // Line: 120 x 4 dots with its lower-left corner at column 400, row 500.
  for (int y = H - 504; y < H - 500; ++y)
    for (int x = 400; x < 520; ++x) want.insert({x, y});
  EXPECT_TRUE(inkOf(p) == want) << dump(p, 0, H - 230, 80, 30);
  ASSERT_EQ(r.labels[0].elements.size(), 2u);
  EXPECT_EQ(r.labels[0].elements[0].kind, "box");
  EXPECT_TRUE(r.labels[0].elements[0].exact);
}

TEST(Shapes, BoxOfTheLibraryInHundredthsOfAnInch) {
  const std::string job = labelJob([] { ASSERT_EQ(K_Draw_Box('N', 10, 20, 300, 200, 5, 2), 0); });
  preview::FeedResult r = draw(job);
  ASSERT_EQ(r.labels.size(), 1u);
  const kova::Picture& p = r.labels[0].picture;
  const int x0 = dots(10), x1 = dots(10) + dots(300), bottom = p.height - dots(20),
            top = bottom - dots(200), tb = dots(5), lr = dots(2);
  Pixels want;
  for (int y = top; y < bottom; ++y)
    for (int x = x0; x < x1; ++x)
      if (y < top + tb || y >= bottom - tb || x < x0 + lr || x >= x1 - lr) want.insert({x, y});
  EXPECT_TRUE(inkOf(p) == want);
}

uint16_t be16(const std::string& s, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) |
                               static_cast<uint8_t>(s[at + 1]));
}

struct DownloadedGlyph {
  int left = 0, top = 0, width = 0, height = 0, advance4 = 0;
  std::string bits;
};

// The glyph of a code as the soft-font download carries it: ESC * c code E, ESC ( s n W,
// a 16-byte descriptor and the rows.
DownloadedGlyph glyphIn(const std::string& job, int code) {
  DownloadedGlyph g;
  const std::string mark = "\x1b*c" + std::to_string(code) + "E\x1b(s";
  const size_t at = job.find(mark);
  EXPECT_NE(at, std::string::npos) << "no glyph " << code;
  if (at == std::string::npos) return g;
  const size_t w = job.find('W', at + mark.size());
  const size_t d = w + 1;
  g.left = static_cast<int16_t>(be16(job, d + 6));
  g.top = static_cast<int16_t>(be16(job, d + 8));
  g.width = be16(job, d + 10);
  g.height = be16(job, d + 12);
  g.advance4 = static_cast<int16_t>(be16(job, d + 14));
  g.bits = job.substr(d + 16, static_cast<size_t>((g.width + 7) / 8 * g.height));
  return g;
}

TEST(SoftFont, GlyphsEqualTheirDownloadedBitmaps) {
  for (int mul : {1, 2}) {
    SCOPED_TRACE("multipliers " + std::to_string(mul) + " and " + std::to_string(mul + 1));
    KOVA_LOGFONTW font{};
    font.lfHeight = -14;
    font.lfWeight = 400;
    const char16_t face[] = u"DejaVu Sans";
    std::memcpy(font.lfFaceName, face, sizeof face);
    const std::string job = labelJob([&] {
      ASSERT_EQ(K_Make_SoftFont(100, 200, 1, 123, mul, mul + 1, 203, font, L"Ag", 1), 0);
    });
    const size_t header = job.find("\x1b)s122W");
    ASSERT_NE(header, std::string::npos);
    const int baseline = be16(job, header + 7 + 6), cell = be16(job, header + 7 + 10);
    preview::FeedResult r = draw(job);
    ASSERT_EQ(r.labels.size(), 1u);
    const kova::Picture& p = r.labels[0].picture;
    const int ax = dots(100), cellTop = p.height - dots(200) - cell * (mul + 1);
    Pixels want;
    int pen4 = 0;
    for (int code : {'A', 'g'}) {
      const DownloadedGlyph g = glyphIn(job, code);
      const int rowBytes = (g.width + 7) / 8;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          if (!((static_cast<uint8_t>(g.bits[static_cast<size_t>(y * rowBytes + x / 8)]) >>
                 (7 - x % 8)) &
                1))
            continue;
          const int gx = pen4 / 4 + g.left + x, gy = baseline - g.top + y;
          for (int i = 0; i < mul; ++i)
            for (int k = 0; k < mul + 1; ++k)
              want.insert({ax + gx * mul + i, cellTop + gy * (mul + 1) + k});
        }
      pen4 += g.advance4;
    }
    EXPECT_TRUE(inkOf(p) == want) << dump(p, ax - 4, cellTop - 4, 60, cell * (mul + 1) + 8);
    ASSERT_EQ(r.labels[0].elements.size(), 1u);
    EXPECT_TRUE(r.labels[0].elements[0].exact);
  }
}

}  // namespace
}  // namespace kova::test
