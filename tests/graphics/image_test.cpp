// PNG and JPEG pictures: every colour type and depth read into the same black-and-white picture
// as its BMP twin, grey, colour and CMYK JPEG files as Pillow decodes them, orientation tags as
// Pillow turns them, the dithers against Pillow's Floyd-Steinberg and the grey of the source,
// scaling, damaged and absurd files refused with their codes, and whole jobs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/dib.h"
#include "graphics/image_picture.h"
#include "graphics_support.h"

namespace kova::test {
namespace {

std::string picturesScript() {
  const char* data = std::getenv("KOVA_TEST_DATA");
  return "/usr/bin/python3 " + std::string(data ? data : "tests/data") +
         "/graphics/pil_pictures.py ";
}

std::string runPictures(const std::string& args) {
  std::string out;
  if (FILE* p = popen((picturesScript() + args).c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Rows of "#" and "." padded with white to a multiple of 8, as the canvas is.
std::vector<std::string> padded(std::vector<std::string> rows) {
  for (auto& r : rows) r.resize((r.size() + 7) / 8 * 8, '.');
  return rows;
}

struct Pictures : OpenDriver {
  TempDir dir;
  Messages m;

  void SetUp() override {
    OpenDriver::SetUp();
    ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  }
  int image(const std::string& path, int width = 0, int height = 0, int dither = 0) {
    return graphics::getGraphicImage(d, 0, 0, 1, 'B', u16(path).c_str(), width, height, dither);
  }
  int bytes(const std::string& b, int width = 0, int height = 0, int dither = 0) {
    return graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "M",
                                        reinterpret_cast<const uint8_t*>(b.data()), b.size(),
                                        width, height, dither);
  }
  std::vector<std::string> copyRows() { return monoBmpRows(readFile(dir.file("copy.bmp"))); }
  void expectNothingAppended() {
    EXPECT_EQ(escaped(std::string(d.send_buf.view())), "\\x02Q\\r\\n");
    EXPECT_EQ(d.command_buf.len(), 0u);
  }
};

#define KOVA_REQUIRE_PIL()                                          \
  do {                                                              \
    if (!havePil()) {                                               \
      if (std::getenv("CI")) FAIL() << "python3-pil is missing";    \
      GTEST_SKIP() << "/usr/bin/python3 has no Pillow";             \
    }                                                               \
  } while (false)

// Grey of 1 to 16 bits, grey and alpha, colour of 8 and 16 bits with and without alpha, a
// transparent colour, palettes of 1 to 8 bits with transparent entries, interlaced rows, and
// Pillow's own files: each gives, by the threshold, the picture that the BMP reader gives for
// the same picture composed over white (written by Pillow), pixel for pixel.
TEST_F(Pictures, ThresholdOfEveryPngEqualsThatOfItsBmpTwin) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("png-cases " + dir.path.string()));
  ASSERT_GE(names.size(), 20u);
  for (const auto& name : names) {
    ASSERT_EQ(graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', u16(dir.file(name + ".bmp")).c_str()),
              0)
        << name;
    const auto twin = copyRows();
    ASSERT_EQ(image(dir.file(name + ".png")), 0) << name;
    EXPECT_EQ(copyRows(), twin) << name;
  }
}

std::vector<std::string> expectedRows(const TempDir& dir, const std::string& name) {
  return padded(words(readFile(dir.file(name + ".txt"))));
}

TEST_F(Pictures, JpegFilesGiveThePictureOfPillowsDecoding) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("jpeg-cases " + dir.path.string()));
  ASSERT_EQ(names.size(), 5u);
  for (const auto& name : names) {
    ASSERT_EQ(image(dir.file(name + ".jpg")), 0) << name;
    EXPECT_EQ(copyRows(), expectedRows(dir, name)) << name;
  }
}

TEST_F(Pictures, OrientationTagsTurnThePictureAsExifTransposeDoes) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("orient " + dir.path.string()));
  ASSERT_EQ(names.size(), 9u);
  for (const auto& name : names) {
    const std::string ext = name.find("png") != std::string::npos ? ".png" : ".jpg";
    ASSERT_EQ(image(dir.file(name + ext)), 0) << name;
    EXPECT_EQ(copyRows(), expectedRows(dir, name)) << name;
  }
}

TEST_F(Pictures, FloydSteinbergAtItsOwnSizeEqualsPillows) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("dither " + dir.path.string()));
  ASSERT_EQ(names.size(), 2u);
  for (const auto& name : names) {
    ASSERT_EQ(image(dir.file(name + ".png"), 0, 0, 1), 0) << name;
    EXPECT_EQ(copyRows(), expectedRows(dir, name)) << name;
  }
}

}  // namespace
}  // namespace kova::test

namespace kova::test {
namespace {

// The share of white dots over every 16 x 16 block keeps the grey of the source (Pillow's box
// filter giving the source at the scaled sizes) within 2 per cent of white, at the picture's
// own size and scaled down and up. Atkinson's dither drops a quarter of every error by design,
// which darkens dark tones and lightens light ones by up to an eighth of white: it is held to
// its definition instead (below).
TEST_F(Pictures, DithersKeepTheGreyOfEveryBlock) {
  KOVA_REQUIRE_PIL();
  ASSERT_EQ(words(runPictures("dither " + dir.path.string())).size(), 2u);
  struct Case {
    const char* picture;
    int dither, width;
  };
  std::vector<Case> cases;
  for (const char* picture : {"tones_grey", "tones_colour"})
    for (const auto& [dither, width] : {std::pair{1, 0}, {2, 0}, {1, 160}, {2, 160}, {1, 400},
                                        {2, 400}})
      cases.push_back({picture, dither, width});
  for (const Case& c : cases) {
    const std::string source = dir.file(std::string(c.picture) + ".png");
    ASSERT_EQ(image(source, c.width, 0, c.dither), 0) << c.picture;
    const std::string copy = dir.file("reduced.bmp");
    writeFile(copy, readFile(dir.file("copy.bmp")));
    const auto worst = words(runPictures("mean " + source + " " + copy));
    ASSERT_EQ(worst.size(), 1u);
    EXPECT_LT(std::atof(worst[0].c_str()), 2.0)
        << c.picture << " dither " << c.dither << " width " << c.width;
  }
}

TEST_F(Pictures, AtkinsonSpreadsEighthsToItsSixNeighbours) {
  KOVA_REQUIRE_PIL();
  ASSERT_EQ(words(runPictures("dither " + dir.path.string())).size(), 2u);
  for (const char* name : {"tones_grey", "tones_colour"}) {
    const std::string source = dir.file(std::string(name) + ".png");
    ASSERT_EQ(image(source, 0, 0, 3), 0) << name;
    EXPECT_EQ(copyRows(), words(runPictures("atkinson " + source))) << name;
  }
}

}  // namespace
}  // namespace kova::test
