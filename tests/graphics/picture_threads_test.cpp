// Pictures decoded on threads beside the caller's (the decoder on one, the scaling and the
// reduction on the caller's) give the jobs of the caller's thread alone: the whole job of a
// small PNG file, and a larger picture in every reduction, at its own size and scaled.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/image_picture.h"
#include "support/label_job.h"
#include "support/png_bytes.h"

namespace kova::test {
namespace {

struct PictureJobs : LabelJob {
  // Every picture on threads, or none.
  void decodeOnThreads(bool on) {
    graphics::GraphicsState& g = graphics::state(d);
    g.threaded_pixels = on ? 0 : UINT64_MAX;
    g.picture_threads = 2;
  }
  int image(const std::string& png, int width, int height, int dither) {
    return graphics::getGraphicImageMem(d, 50, 100, 1, 'B', "LOGO",
                                        reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                                        width, height, dither);
  }
};

struct PictureThreads : PictureJobs, ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Decoding, PictureThreads, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OnThreads" : "OnTheCallersThread";
                         });

// The picture of the encoder's worked example, read from a PNG file, downloaded as LOGO into
// module A and placed at x 50, y 100: the whole job.
TEST_P(PictureThreads, WholeJobOfASmallPng) {
  decodeOnThreads(GetParam());
  ASSERT_EQ(image(pngFile(8, 2, 8, 0, kTwoRows), 0, 0, 0), 0);
  const std::string pcx = std::string("\x0A\x05\x01\x01\0\0\0\0\x07\0\x01\0\x03\0\x03\0", 16) +
                          std::string(48, '\0') + std::string("\0\x01\x04\0\x01\0", 6) +
                          std::string(58, '\0') + "\x0F\xC3\xFF" + std::string("\0\xC3\xFF", 3);
  EXPECT_EQ(printed(), escaped("\x02Q\r\n"
                               "\x02xAGLOGO\r\n"
                               "\x02IAPLOGO\r" +
                               pcx +
                               "\x02L\r\n"
                               "D11\r\n"
                               "1Y1100001000050LOGO\r\n"
                               "^01\r\nQ0001\r\nE\r\n"));
}

// 480 x 360 grey pixels: a gradient across, bands down, and a fine pattern, so that every
// reduction has grey to work on and the scaling rows that differ.
std::string greyPicture() {
  const uint32_t w = 480, h = 360;
  std::string raw;
  for (uint32_t y = 0; y < h; ++y) {
    raw += '\0';
    for (uint32_t x = 0; x < w; ++x)
      raw += static_cast<char>((x * 255 / w + (y / 40) * 37 + ((x ^ y) & 7) * 5) & 0xFF);
  }
  return pngFile(w, h, 8, 0, raw);
}

TEST_F(PictureJobs, EveryReductionAndSizeGivesTheJobOfTheCallersThread) {
  const std::string png = greyPicture();
  struct Size {
    int width, height;
  };
  for (int dither = 0; dither <= 3; ++dither) {
    for (const Size& s : {Size{0, 0}, Size{200, 0}, Size{700, 0}, Size{300, 90}}) {
      std::string jobs[2];
      for (bool on : {false, true}) {
        open();
        decodeOnThreads(on);
        ASSERT_EQ(image(png, s.width, s.height, dither), 0);
        jobs[on] = printed();
      }
      EXPECT_EQ(jobs[1], jobs[0]) << "dither " << dither << ", " << s.width << " x " << s.height;
    }
  }
}

}  // namespace
}  // namespace kova::test
