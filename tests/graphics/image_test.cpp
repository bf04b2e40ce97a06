// PNG and JPEG pictures: every colour type and depth read into the same black-and-white picture
// as its BMP twin, grey, colour and CMYK JPEG files as Pillow decodes them, orientation tags as
// Pillow turns them, the dithers against Pillow's Floyd-Steinberg and the grey of the source,
// scaling, damaged and absurd files refused with their codes, and whole jobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/colour_bmp.h"
#include "graphics/context.h"
#include "graphics/dib.h"
#include "graphics/graphics_state.h"
#include "graphics/image_picture.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"
#include "support/png_bytes.h"

namespace kova::test {
namespace {

std::string picturesScript() {
  const char* data = std::getenv("KOVA_TEST_DATA");
  return "/usr/bin/python3 " + std::string(data ? data : "tests/data") +
         "/graphics/pil_pictures.py ";
}

std::string runPictures(const std::string& args) {
  return commandOutput(picturesScript() + args);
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

struct Pictures : LabelJob {
  TempDir dir;
  Messages m;

  void SetUp() override {
    LabelJob::SetUp();
    ASSERT_EQ(graphics::setBMPSave(d, 1, u16(dir.file("copy.bmp")).c_str()), 0);
  }
  int image(const std::string& path, int width = 0, int height = 0, int dither = 0) {
    return graphics::getGraphicImage(d, 0, 0, 1, 'B', u16(path).c_str(), width, height, dither);
  }
  int bytes(const std::string& b, int width = 0, int height = 0, int dither = 0) {
    return graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "M",
                                        reinterpret_cast<const uint8_t*>(b.data()), b.size(), width,
                                        height, dither);
  }
  std::vector<std::string> copyRows() { return monoBmpRows(readFile(dir.file("copy.bmp"))); }
  void expectNothingAppended() {
    EXPECT_EQ(escaped(std::string(d.send_buf.view())), "\\x02Q\\r\\n");
    EXPECT_EQ(d.command_buf.len(), 0u);
  }
};

#define KOVA_REQUIRE_PIL()                                       \
  do {                                                           \
    if (!havePil()) {                                            \
      if (std::getenv("CI")) FAIL() << "python3-pil is missing"; \
      GTEST_SKIP() << "/usr/bin/python3 has no Pillow";          \
    }                                                            \
  } while (false)

// Pictures decoded on the caller's thread, and on threads beside it: then every picture,
// whatever its size, and a JPEG picture in one scan by two decoders, the second one skipping
// to the last fifth of the rows.
struct Decoding : Pictures, ::testing::WithParamInterface<bool> {
  void SetUp() override {
    Pictures::SetUp();
    graphics::GraphicsState& g = graphics::state(d);
    g.threaded_pixels = GetParam() ? 0 : UINT64_MAX;
    g.picture_threads = 2;
  }
};

INSTANTIATE_TEST_SUITE_P(Threads, Decoding, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OnThreads" : "OnTheCallersThread";
                         });

// Grey of 1 to 16 bits, grey and alpha, colour of 8 and 16 bits with and without alpha, a
// transparent colour, palettes of 1 to 8 bits with transparent entries, interlaced rows, and
// Pillow's own files: each gives, by the threshold, the picture that the BMP reader gives for
// the same picture composed over white (written by Pillow), pixel for pixel.
TEST_P(Decoding, ThresholdOfEveryPngEqualsThatOfItsBmpTwin) {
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

TEST_P(Decoding, JpegFilesGiveThePictureOfPillowsDecoding) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("jpeg-cases " + dir.path.string()));
  ASSERT_EQ(names.size(), 5u);
  for (const auto& name : names) {
    ASSERT_EQ(image(dir.file(name + ".jpg")), 0) << name;
    EXPECT_EQ(copyRows(), expectedRows(dir, name)) << name;
  }
}

TEST_P(Decoding, OrientationTagsTurnThePictureAsExifTransposeDoes) {
  KOVA_REQUIRE_PIL();
  const auto names = words(runPictures("orient " + dir.path.string()));
  ASSERT_EQ(names.size(), 9u);
  for (const auto& name : names) {
    const std::string ext = name.find("png") != std::string::npos ? ".png" : ".jpg";
    ASSERT_EQ(image(dir.file(name + ext)), 0) << name;
    EXPECT_EQ(copyRows(), expectedRows(dir, name)) << name;
  }
}

TEST_P(Decoding, FloydSteinbergAtItsOwnSizeEqualsPillows) {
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
TEST_P(Decoding, DithersKeepTheGreyOfEveryBlock) {
  KOVA_REQUIRE_PIL();
  ASSERT_EQ(words(runPictures("dither " + dir.path.string())).size(), 2u);
  struct Case {
    const char* picture;
    int dither, width;
  };
  std::vector<Case> cases;
  for (const char* picture : {"tones_grey", "tones_colour"})
    for (const auto& [dither, width] :
         {std::pair{1, 0}, {2, 0}, {1, 160}, {2, 160}, {1, 400}, {2, 400}})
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

TEST_F(Pictures, ScaledToTheSizeWantedInProportion) {
  // 8 x 2 scaled to 20 x 5 (height from the width), 3 x 1 (width from the height, rounded) and
  // 33 x 7: the PCX header gives x max (the canvas raised to a multiple of 8) and y max.
  const std::string png = pngFile(8, 2, 8, 0, kTwoRows);
  struct Case {
    int width, height;
    const char* maxes;
  };
  const Case cases[] = {
      {20, 0, "\\x17\\x00\\x04\\x00"}, {0, 1, "\\x07\\x00\\x00\\x00"}, {33, 7, "'\\x00\\x06\\x00"}};
  for (const Case& c : cases) {
    ASSERT_EQ(bytes(png, c.width, c.height), 0);
    EXPECT_EQ(escaped(std::string(d.graph_buf.view().substr(8, 4))), c.maxes) << c.width;
  }
  // Enlarged 4 times, each pixel becomes 4 x 4; the black half of the top row stays black.
  ASSERT_EQ(bytes(png, 32, 8), 0);
  const auto rows = copyRows();
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], std::string(16, '#') + std::string(16, '.'));
  EXPECT_EQ(rows[7], std::string(32, '#'));
  // Shrunk to 4 x 1: every pixel the mean of a 2 x 2 block: black, black, then half black and
  // half white, whose mean (r + g + b = 382.5) is rounded up to white.
  ASSERT_EQ(bytes(png, 4, 1), 0);
  EXPECT_EQ(copyRows(), std::vector<std::string>{"##......"});
}

TEST_P(Decoding, DamagedAndAbsurdPngFilesGiveTheirCodesAndAppendNothing) {
  const std::string good = pngFile(8, 2, 8, 0, kTwoRows);
  const size_t idat = good.find("IDAT") - 4;
  const size_t iend = good.find("IEND") - 4;
  auto withByte = [](std::string s, size_t at, char v) {
    s[at] = v;
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int rc;
  };
  const std::vector<Case> cases = {
      {"empty", "", 3083},
      {"a GIF file", "GIF89a\x01\0\x01\0\0\0\0", 3083},
      {"half a signature", kPngSignature.substr(0, 4), 3083},
      {"the signature alone", kPngSignature, 3041},
      {"cut in the header", good.substr(0, 20), 3041},
      {"header CRC wrong", withByte(good, 29, '\x55'), 3041},
      {"width 0", pngFile(0, 2, 8, 0, kTwoRows), 3041},
      {"colour type 5", pngFile(8, 2, 8, 5, kTwoRows), 3041},
      {"palette of 16 bits", pngFile(8, 2, 16, 3, kTwoRows), 3041},
      {"width 70000", pngFile(70000, 2, 8, 0, kTwoRows), 3046},
      {"60000 x 60000 in a few bytes", pngFile(60000, 60000, 1, 0, std::string(9, '\0')), 3046},
      {"cut in the image data", good.substr(0, idat + 20), 3049},
      {"image data CRC wrong", withByte(good, iend - 1, '\x55'), 3049},
      {"image data damaged", withByte(good, idat + 12, '\x05'), 3049},
      {"no end chunk", good.substr(0, iend), 3049},
      {"one row of two", pngFile(8, 2, 8, 0, kTwoRows.substr(0, 9)), 3049},
  };
  for (const auto& c : cases) EXPECT_EQ(bytes(c.bytes), c.rc) << c.what;
  expectNothingAppended();
  // A picture within the sides but beyond the limit of pixels.
  graphics::state(d).canvas_pixel_limit = 15;
  EXPECT_EQ(bytes(good), 3046);
  expectNothingAppended();
}

TEST_P(Decoding, DamagedAndAbsurdJpegFilesGiveTheirCodesAndAppendNothing) {
  KOVA_REQUIRE_PIL();
  ASSERT_EQ(words(runPictures("jpeg-cases " + dir.path.string())).size(), 5u);
  const std::string good = readFile(dir.file("colour.jpg"));
  const std::string progressive = readFile(dir.file("progressive.jpg"));
  const size_t sof = good.find("\xFF\xC0");
  const size_t scan = good.find("\xFF\xDA");
  ASSERT_NE(sof, std::string::npos);
  ASSERT_NE(scan, std::string::npos);
  auto withBytes = [](std::string s, size_t at, const std::string& v) {
    return s.replace(at, v.size(), v);
  };
  struct Case {
    const char* what;
    std::string bytes;
    int rc;
  };
  const std::vector<Case> cases = {
      {"two bytes", good.substr(0, 2), 3083},
      {"cut in the header", good.substr(0, sof + 4), 3041},
      {"sides 0", withBytes(good, sof + 5, std::string(4, '\0')), 3041},
      {"65500 x 65500", withBytes(good, sof + 5, "\xFF\xDC\xFF\xDC"), 3046},
      {"cut in the scan data", good.substr(0, scan + (good.size() - scan) / 2), 3049},
      {"cut before the end marker", good.substr(0, good.size() - 2), 3049},
      {"a marker inside the scan", withBytes(good, scan + 40, "\xFF\xD3\xFF\xD5"), 3049},
      {"progressive, cut", progressive.substr(0, progressive.size() * 2 / 3), 3049},
  };
  for (const auto& c : cases) EXPECT_EQ(bytes(c.bytes), c.rc) << c.what;
  expectNothingAppended();
  graphics::state(d).canvas_pixel_limit = 1000;
  EXPECT_EQ(bytes(good), 3046);
  EXPECT_EQ(bytes(progressive), 3046);
  expectNothingAppended();
}

TEST_F(Pictures, ArgumentsAreCheckedFirstAndTheFormatLast) {
  const std::string png = pngFile(8, 2, 8, 0, kTwoRows);
  const std::string path = dir.file("Logo.png");
  writeFile(path, png);
  const auto* b = reinterpret_cast<const uint8_t*>(png.data());
  const std::u16string p = u16(path);
  struct Case {
    int x, y, module, width, height, dither;
  };
  const Case bad[] = {{-1, 0, 1, 0, 0, 0}, {0, 10000, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
                      {0, 0, 3, 0, 0, 0},  {0, 0, 1, -1, 0, 0},    {0, 0, 1, 0, 65536, 0},
                      {0, 0, 1, 0, 0, -1}, {0, 0, 1, 0, 0, 4}};
  for (const Case& c : bad) {
    EXPECT_EQ(graphics::getGraphicImage(d, c.x, c.y, c.module, 'B', p.c_str(), c.width, c.height,
                                        c.dither),
              2181);
    EXPECT_EQ(graphics::getGraphicImageMem(d, c.x, c.y, c.module, 'B', "M", b, png.size(), c.width,
                                           c.height, c.dither),
              2201);
  }
  EXPECT_EQ(graphics::getGraphicImage(d, 0, 0, 1, 'B', nullptr, 0, 0, 0), 2181);
  EXPECT_EQ(graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "", b, png.size(), 0, 0, 0), 2201);
  EXPECT_EQ(graphics::getGraphicImageMem(d, 0, 0, 1, 'B', nullptr, b, png.size(), 0, 0, 0), 2201);
  EXPECT_EQ(graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "M", nullptr, 0, 0, 0, 0), 2201);
  EXPECT_EQ(graphics::getGraphicImage(d, 0, 0, 1, 'B', u16(dir.file("none.png")).c_str(), 0, 0, 0),
            3040);
  EXPECT_EQ(graphics::getGraphicImage(d, 0, 0, 1, 'B', u16(dir.path.string()).c_str(), 0, 0, 0),
            3040);
  expectNothingAppended();
  m.attach(d);
  d.debug_dialog = 1;
  EXPECT_EQ(graphics::getGraphicImage(d, 0, 0, 1, 'P', p.c_str(), 0, 0, 0), 2182);
  EXPECT_EQ(d.graph_buf.len(), 134u);
  EXPECT_EQ(graphics::getGraphicImageMem(d, 0, 0, 1, 'p', "M", b, png.size(), 0, 0, 0), 2202);
  EXPECT_EQ(bytes("BM"), 3041);
  EXPECT_EQ(bytes("P6\n"), 3083);
  expectNothingAppended();
  ASSERT_EQ(m.shown.size(), 4u);
  EXPECT_EQ(m.shown[0].caption, L"K_Get_Graphic_Image()");
  EXPECT_EQ(m.shown[0].style, 16);
  EXPECT_EQ(m.shown[1].caption, L"K_Get_Graphic_Image_Mem()");
  EXPECT_EQ(m.shown[2].caption, L"On_ReadBMPFile()");
  EXPECT_EQ(m.shown[3].text, L"The picture format is not supported.");
  EXPECT_EQ(m.shown[3].caption, L"On_ReadImageFile()");
  // Downloaded under the name of the file.
  ASSERT_EQ(graphics::getGraphicImage(d, 10, 20, 2, 'b', p.c_str(), 0, 0, 1), 0);
  EXPECT_EQ(escaped(std::string(d.send_buf.view()).substr(0, 25)),
            escaped("\x02Q\r\n\x02xBGLogo\r\n\x02IBPLogo\r\x0A\x05"));
}

TEST_F(Pictures, RefusedBeforeAnOpen) {
  RecordingDriver closed;
  const std::string png = pngFile(8, 2, 8, 0, kTwoRows);
  EXPECT_EQ(graphics::getGraphicImageMem(closed.d, 0, 0, 1, 'B', "M",
                                         reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                                         0, 0, 0),
            3080);
  EXPECT_EQ(graphics::getGraphicImage(closed.d, 0, 0, 1, 'B', u"x.png", 0, 0, 0), 3080);
}

}  // namespace
}  // namespace kova::test
