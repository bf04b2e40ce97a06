// The TrueType text renderer: rotations, styles, sizes, refusals, and the file it writes.
#include "fonts/text_render.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/pcx.h"
#include "support/escape.h"
#include "support/files.h"

namespace kova {
namespace {

using fonts::RendererArgs;

// Fields not set here keep the defaults of RendererArgs, which the renderer accepts, so a test
// changes only what it is about.
RendererArgs args(const char16_t* face, int height) {
  RendererArgs a;
  a.face = face;
  a.height = height;
  return a;
}

int inkCount(const MonoImage& m) {
  int n = 0;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) n += m.ink(x, y);
  return n;
}

// Every pixel of the rows from `from` to `to` - 1 is ink.
bool rowsFull(const MonoImage& m, int from, int to) {
  // An empty range of rows, or a picture of width 0, counts as full.
  for (int y = from; y < to; ++y)
    for (int x = 0; x < m.width; ++x)
      if (!m.ink(x, y)) return false;
  return true;
}

// Points XDG_CACHE_HOME at a fresh temporary folder for each test, so the renderer's file lands
// there and not in the user's cache. TearDown restores the variable and removes the folder.
class TextRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/kovacacheXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    cache = dir;
    const char* old = std::getenv("XDG_CACHE_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. `had` tells
    // a variable that was unset from one that was empty.
    if (old) saved = old, had = true;
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  }
  void TearDown() override {
    if (had)
      setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    // File, inner folder, outer folder: rmdir needs each one empty. Where a test wrote no file,
    // the first two calls fail and that is ignored.
    std::remove((cache + "/winkova/commfont.tmp").c_str());
    rmdir((cache + "/winkova").c_str());
    rmdir(cache.c_str());
  }
  // A refusal is recorded as a test failure but does not stop the test, which goes on with
  // whatever `m` then holds.
  MonoImage render(std::u16string_view text, const RendererArgs& a) {
    MonoImage m;
    EXPECT_EQ(fonts::On_FontToGraphicFile(d, text, a, m), 0);
    return m;
  }

  Driver d;
  std::string cache, saved;
  bool had = false;
};

TEST_F(TextRenderTest, RotationsAreTheUprightPictureTurned) {
  RendererArgs a = args(u"DejaVu Sans", -40);
  a.italic = 1;
  a.underline = 1;
  const MonoImage up = render(u"Rotate 123 gjq", a);
  // Two blank pictures would match in every rotation, so the upright one must have ink.
  ASSERT_GT(inkCount(up), 100);
  for (int rotation : {2, 3, 4}) {
    SCOPED_TRACE(rotation);
    a.rotation = rotation;
    const MonoImage r = render(u"Rotate 123 gjq", a);
    const int w = up.width, h = up.height;
    // Quarter turns (2 and 4) swap width and height; the half turn (3) keeps them.
    ASSERT_EQ(r.width, rotation == 3 ? w : h);
    ASSERT_EQ(r.height, rotation == 3 ? h : w);
    // Counting the differences gives one failure per rotation and not one for each wrong pixel.
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // 90 degrees counter-clockwise takes the top right corner to the top left.
        const bool turned = rotation == 2   ? r.ink(y, w - 1 - x)
                            : rotation == 3 ? r.ink(w - 1 - x, h - 1 - y)
                                            : r.ink(h - 1 - y, x);
        mismatches += turned != up.ink(x, y);
      }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(TextRenderTest, BoldIsWiderAndDarker) {
  RendererArgs a = args(u"Liberation Serif", -32);
  const MonoImage regular = render(u"Heavy weight", a);
  a.weight = 700;
  const MonoImage bold = render(u"Heavy weight", a);
  EXPECT_GT(bold.width, regular.width);
  // Asks for more than 20 % extra ink; multiplying before dividing keeps the integer limit from
  // collapsing to the plain count.
  EXPECT_GT(inkCount(bold), inkCount(regular) * 12 / 10);
  // A file without a bold face is emboldened.
  RendererArgs f = args(u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", -32);
  const MonoImage plain = render(u"Heavy", f);
  f.weight = 800;
  const MonoImage synthetic = render(u"Heavy", f);
  EXPECT_GT(inkCount(synthetic), inkCount(plain) * 12 / 10);
}

TEST_F(TextRenderTest, HeightsSpacingAndWidth) {
  // Above 0 the cell height; below 0 the em, which leaves a taller cell.
  EXPECT_NEAR(render(u"Ag", args(u"DejaVu Sans", 64)).height, 64, 1);
  EXPECT_GT(render(u"Ag", args(u"DejaVu Sans", -64)).height, 70);
  // Extra spacing adds its dots after every character.
  RendererArgs a = args(u"DejaVu Sans Mono", -20);
  const int plain = render(u"abcde", a).width;
  a.spacing = 7;
  // Five characters times 7 dots is 35: the last character gets its spacing too.
  EXPECT_EQ(render(u"abcde", a).width, plain + 35);
  // An average width twice the face's own roughly doubles the line.
  a.spacing = 0;
  a.width = 24;  // the face's own is 12 at 20 dots
  // The tolerance of 6 dots allows for rounding over the five characters.
  EXPECT_NEAR(render(u"abcde", a).width, 2 * plain, 6);
}

TEST_F(TextRenderTest, UnderlineStrikeOutAndInverse) {
  RendererArgs a = args(u"DejaVu Sans", -40);
  const MonoImage plain = render(u"a b c", a);
  a.underline = 1;
  const MonoImage under = render(u"a b c", a);
  a.underline = 0;
  a.strikeout = 1;
  const MonoImage strike = render(u"a b c", a);
  int underRow = -1, strikeRow = -1;
  for (int y = 0; y < plain.height; ++y) {
    // The gaps between the letters keep text alone from filling a row, so a full row can only be a
    // drawn line. The first such row is kept; without a line the value stays -1 and the checks
    // below fail.
    if (rowsFull(under, y, y + 1) && underRow < 0) underRow = y;
    if (rowsFull(strike, y, y + 1) && strikeRow < 0) strikeRow = y;
    EXPECT_FALSE(rowsFull(plain, y, y + 1));
  }
  // The underline lies below the baseline (about 80 % down the cell), the strike-out above.
  EXPECT_GT(underRow, plain.height * 3 / 4);
  EXPECT_GT(strikeRow, plain.height / 4);
  EXPECT_LT(strikeRow, plain.height * 3 / 4);

  // Strike-out is switched off again so that the inverse picture differs from the plain one in
  // colour only.
  a.strikeout = 0;
  a.black_on_white = 0;
  const MonoImage inverse = render(u"a b c", a);
  ASSERT_EQ(inverse.width, plain.width);
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      ASSERT_NE(inverse.ink(x, y), plain.ink(x, y));
    }
  // The bits past the width are background in both.
  const int last = (plain.width - 1) / 8;
  if (plain.width % 8) {
    // A set bit is background. With a width of 13, the last byte of a row has 3 spare bits and the
    // mask is 0xFF >> 5 = 0x07; those bits must stay set even though the picture is inverted.
    EXPECT_EQ(inverse.rows[last] & (0xFF >> (plain.width % 8)), 0xFF >> (plain.width % 8));
  }
}

TEST_F(TextRenderTest, SyntheticObliqueForAFaceWithoutItalic) {
  RendererArgs a = args(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", -40);
  const MonoImage upright = render(u"III", a);
  a.italic = 1;
  const MonoImage slanted = render(u"III", a);
  // An upright I has ink in the same columns on its top and bottom rows of ink; slanted not.
  auto firstInk = [](const MonoImage& m, int y) {
    // Gives the first ink column of a row, or -1 for a blank row.
    for (int x = 0; x < m.width; ++x)
      if (m.ink(x, y)) return x;
    return -1;
  };
  EXPECT_EQ(firstInk(upright, 10), firstInk(upright, 30));
  // Row 10 lies above row 30, and a slant to the right moves the upper row further right, here by
  // more than 3 dots.
  EXPECT_GT(firstInk(slanted, 10), firstInk(slanted, 30) + 3);
}

TEST_F(TextRenderTest, RefusalsGive2421) {
  test::Messages messages;
  messages.attach(d);
  d.debug_dialog = 1;
  MonoImage m;
  RendererArgs unknown = args(u"No Such Family Anywhere", -20);
  EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"x", unknown, m), 2421);
  RendererArgs missing = args(u"/nonexistent/font.ttf", -20);
  EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"x", missing, m), 2421);
  // Counted before the argument cases below, which add refusals of their own.
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, L"Variable is error!");
  EXPECT_EQ(messages.shown[0].caption, L"On_Text_TrueType()");

  const RendererArgs good = args(u"DejaVu Sans", -20);
  RendererArgs bad[12];
  // Every entry starts as the accepted set and then gets one wrong field, so each refusal is due
  // to that field alone.
  for (auto& b : bad) b = good;
  bad[0].face = nullptr;
  bad[1].rotation = 0;
  bad[2].rotation = 5;
  bad[3].weight = 50;
  bad[4].weight = 950;
  bad[5].italic = 2;
  bad[6].underline = -1;
  bad[7].strikeout = 2;
  bad[8].black_on_white = 2;
  bad[9].spacing = -1;
  bad[10].reserved1 = 1;
  bad[11].reserved2 = 1;
  for (const RendererArgs& b : bad) EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"x", b, m), 2421);
  RendererArgs huge = good;
  huge.height = -4001;
  EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"x", huge, m), 2421);
  // A metric alias is a face found; an empty text is a blank column.
  RendererArgs arial = args(u"Arial", -20);
  EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"x", arial, m), 0);
  EXPECT_EQ(fonts::On_FontToGraphicFile(d, u"", good, m), 0);
  // An empty text still gives a picture one dot wide, so callers never receive a width of 0 from
  // it.
  EXPECT_EQ(m.width, 1);
  EXPECT_EQ(inkCount(m), 0);
}

TEST_F(TextRenderTest, FileIsWrittenOnlyWhilePictureSavingIsOn) {
  const std::string path = cache + "/winkova/commfont.tmp";
  render(u"Not kept", args(u"Liberation Sans", -30));
  struct stat none;
  // Picture saving has not been switched on yet, so the file must not exist.
  EXPECT_NE(stat(path.c_str(), &none), 0);
  graphics::state(d).bmp_save = 1;
  RendererArgs a = args(u"Liberation Sans", -30);
  a.rotation = 2;
  const MonoImage m = render(u"File \u00E9\u20AC", a);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string file = bytes.str();
  // The file must hold the returned picture itself, rotation included.
  EXPECT_EQ(file, graphics::monoBmpFile(m));
  // A two-colour BMP has 62 bytes before its pixels: 14 of file header, 40 of info header and two
  // palette entries of 4. Rows are padded to a multiple of 4 bytes.
  ASSERT_EQ(file.size(), 62u + static_cast<size_t>(m.height) * m.stride);
  EXPECT_EQ(m.stride % 4, 0);
  struct stat st;
  ASSERT_EQ(stat((cache + "/winkova").c_str(), &st), 0);
  // Only the owner may enter the folder or list it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // An independent reader sees the same size and the same ink.
  const std::string cmd =
      "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
      "'); print(im.size[0], im.size[1], sum(1 for v in im.getdata() if v == 0))\"";
  int w = 0, h = 0, ink = 0;
  // All three numbers must be read; a Python error would print none and fail here.
  ASSERT_EQ(std::sscanf(test::commandOutput(cmd).c_str(), "%d %d %d", &w, &h, &ink), 3);
  EXPECT_EQ(w, m.width);
  EXPECT_EQ(h, m.height);
  EXPECT_EQ(ink, inkCount(m));

  // The next call replaces the file.
  render(u"x", args(u"Liberation Sans", -30));
  std::ifstream again(path, std::ios::binary);
  std::stringstream second;
  second << again.rdbuf();
  EXPECT_NE(second.str(), file);
}

}  // namespace
}  // namespace kova
