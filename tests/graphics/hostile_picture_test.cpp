// Picture files made to cost far more than their bytes: progressive JPEG files of many scans,
// each scan a pass over the whole picture in a few bytes. The scans a picture may have shrink as
// it grows towards the pixel limit.
#include <gtest/gtest.h>

#include <string>

#include "graphics/graphics_state.h"
#include "graphics/image_picture.h"
#include "support/label_job.h"

namespace kova::test {
namespace {

// Bits of a JPEG scan, with the 0 byte after every 0xFF and the last byte filled with 1 bits.
class ScanBits {
 public:
  void put(unsigned v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc_ = (acc_ << 1) | ((v >> i) & 1);
      if (++n_ == 8) flush();
    }
  }
  std::string done() {
    if (n_) put((1u << (8 - n_)) - 1, 8 - n_);
    return out_;
  }

 private:
  void flush() {
    out_ += static_cast<char>(acc_);
    if (acc_ == 0xFF) out_ += '\0';
    acc_ = 0;
    n_ = 0;
  }
  unsigned acc_ = 0;
  int n_ = 0;
  std::string out_;
};

std::string segment(uint8_t marker, const std::string& body) {
  const size_t n = body.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(n >> 8),
                     static_cast<char>(n & 0xFF)} +
         body;
}

// A grey progressive JPEG of side x side dots, all mid grey: its DC scan, then for each of the
// first `bands` AC coefficients a first scan and 13 refinement scans, each a run of
// end-of-bands over every block. 1 + 14 x bands scans in all.
std::string progressiveJpeg(int side, int bands) {
  const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
  const char hi = static_cast<char>(side >> 8), lo = static_cast<char>(side & 0xFF);
  std::string j = "\xFF\xD8";
  j += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
  j += segment(0xC2, std::string{'\x08', hi, lo, hi, lo, '\x01', '\x01', '\x11', '\0'});
  // DC: difference 0 as the 1-bit code 0. AC: end-of-band runs of 2^r blocks as 4-bit codes r.
  j += segment(0xC4, std::string("\x00\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));
  std::string ac = std::string("\x10\x00\x00\x00\x0F", 5) + std::string(12, '\0');
  for (int r = 0; r < 15; ++r) ac += static_cast<char>(r << 4);
  j += segment(0xC4, ac);
  auto scan = [&](int ss, int se, int ah, int al) {
    return segment(0xDA, std::string{'\x01', '\x01', '\0', static_cast<char>(ss),
                                     static_cast<char>(se), static_cast<char>((ah << 4) | al)});
  };
  ScanBits dc;
  for (int i = 0; i < blocks; ++i) dc.put(0, 1);
  j += scan(0, 0, 0, 0) + dc.done();
  ScanBits runs;
  for (int left = blocks; left > 0;) {
    const int run = std::min(left, 32767);
    int r = 0;
    while ((run >> (r + 1)) != 0) ++r;
    runs.put(static_cast<unsigned>(r), 4);
    if (r) runs.put(static_cast<unsigned>(run - (1 << r)), r);
    left -= run;
  }
  const std::string eob = runs.done();
  for (int k = 1; k <= bands; ++k) {
    j += scan(k, k, 0, 13) + eob;
    for (int al = 12; al >= 0; --al) j += scan(k, k, al + 1, al) + eob;
  }
  return j + "\xFF\xD9";
}

struct HostilePictures : LabelJob {
  int read(const std::string& b) {
    return graphics::getGraphicImageMem(
        d, 0, 0, 1, 'B', "M", reinterpret_cast<const uint8_t*>(b.data()), b.size(), 0, 0, 0);
  }
};

TEST_F(HostilePictures, ProgressiveScansAreBoundedByTheirWorkOverThePicture) {
  // 128 x 128 dots: at a pixel limit of as many dots, 32 scans are allowed; at 64 times as
  // many, every scan up to the fixed bound.
  struct Case {
    int bands;  // 1 + 14 x bands scans
    uint64_t limit;
    int rc;
  } cases[] = {
      {2, 1 << 14, 0},      // 29 scans
      {3, 1 << 14, 3049},   // 43 scans
      {7, 1 << 14, 3049},   // 99 scans
      {7, 1 << 20, 0},      // 99 scans
      {35, 1 << 20, 0},     // 491 scans
      {36, 1 << 20, 3049},  // 505 scans: more than any picture may have
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(1 + 14 * c.bands) + " scans, limit " + std::to_string(c.limit));
    graphics::state(d).canvas_pixel_limit = c.limit;
    EXPECT_EQ(read(progressiveJpeg(128, c.bands)), c.rc);
  }
}

}  // namespace
}  // namespace kova::test
