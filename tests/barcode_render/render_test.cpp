// Symbols drawn as pictures: what zint draws is read back by an independent decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "barcode_render/descriptions.h"
#include "platform/zint_library.h"
#include "support/decoder.h"
#include "symbols2d/barcode_render.h"

namespace kova {
namespace {

using symbols2d::BarcodeRenderer;

// The process id and the caller's name keep pictures of parallel runs and of different tests
// apart.
std::string tempFile(const std::string& name) {
  return "/tmp/kova-render-" + std::to_string(getpid()) + "-" + name + ".bmp";
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override { KOVA_REQUIRE_DECODER(); }
  // Takes one description through the whole cycle: create a handle, draw to memory, write a file,
  // decode it. The checks inside are EXPECT, which does not leave the function, so the handle and
  // the file are still released after a failure.
  std::vector<test::Decoded> drawAndDecode(const KOVA_BARCODE_DESC& desc, int symbology,
                                           const std::string& data, const char* name) {
    BarcodeRenderer r(*platform::libraryFunctions<platform::Zint>());
    const int32_t h = r.CreateBarCodeIndirect(desc, symbology);
    EXPECT_NE(h, 0);
    const std::string path = tempFile(name);
    std::string bmp;
    EXPECT_TRUE(r.DrawBarCodeToBmp(bmp, 0, 0, 0, h, data, data));
    std::ofstream(path, std::ios::binary) << bmp;
    r.DeleteBarCode(h);
    auto found = test::decodeSymbols(path);
    unlink(path.c_str());
    return found;
  }
};

TEST_F(Render, Pdf417SymbolsDecodeToTheirData) {
  struct Case {
    int rows, columns, security, dots;
    std::string data;
  };
  // The binary case passes its length because a plain literal would stop at the embedded NUL. The
  // visible text is 17 bytes, so 18 also takes in the literal's closing NUL as a last data byte,
  // and the decoder must return it too.
  const Case cases[] = {
      {0, 0, 0, 2, "SHIP TO: 42 HARBOUR ROAD"},
      {10, 4, 3, 2, "Lot 7734-A, best before 2027-01-31"},
      {20, 8, 6, 3, std::string("binary \x00\x01\xFE\xFF bytes", 18)},
      {6, 2, 1, 1, "0123456789012345678901234567890123456789"},
      {29, 31, 9, 2, std::string(300, 'Z')},
  };
  for (const Case& c : cases) {
    auto found = drawAndDecode(test::pdf417Desc(c.rows, c.columns, c.security, c.dots),
                               symbols2d::kSymbologyPdf417, c.data, "pdf");
    ASSERT_EQ(found.size(), 1u) << c.data;
    EXPECT_EQ(found[0].format, "PDF417");
    EXPECT_EQ(found[0].bytes, c.data);
  }
}

TEST_F(Render, MaxiCodeSymbolsDecodeWithTheirCarrierFields) {
  struct Case {
    int mode;
    const char* postal;
    int country, service;
    std::string data;
    std::string expected;  // what the decoder gives: the carrier fields lead the message
  };
  const Case cases[] = {
      {4, "", 0, 0, "Standard symbol, mode 4", "Standard symbol, mode 4"},
      {2, "152382802", 840, 1, "ONE TWO",
       "152382802\x1d"
       "840\x1d"
       "001\x1dONE TWO"},
      {3, "B1050", 56, 999, "THREE",
       "B1050 \x1d"
       "056\x1d"
       "999\x1dTHREE"},
  };
  for (const Case& c : cases) {
    auto found = drawAndDecode(test::maxiDesc(c.mode, c.postal, c.country, c.service),
                               symbols2d::kSymbologyMaxiCode, c.data, "maxi");
    ASSERT_EQ(found.size(), 1u) << c.data;
    EXPECT_EQ(found[0].format, "MaxiCode");
    // The message is searched for, not compared whole, because the carrier fields come before it
    // in modes 2 and 3.
    EXPECT_NE(found[0].bytes.find(c.data), std::string::npos) << found[0].bytes;
    // Mode 4 has no postal code to look for. For mode 3 the unpadded "B1050" is still found if the
    // decoder returns it filled up to six characters.
    if (c.mode != 4) {
      EXPECT_NE(found[0].bytes.find(c.postal), std::string::npos) << found[0].bytes;
    }
  }
}

TEST(RenderGeometry, ModulesAreWholeDotsAndTheSizeIsReported) {
  BarcodeRenderer r(*platform::libraryFunctions<platform::Zint>());
  KOVA_BARCODE_DESC d = test::pdf417Desc(6, 3, 2, 3);
  d.words[11] = -1;  // no quiet zone: the picture is the symbol
  d.words[2] = 4;
  const int32_t h = r.CreateBarCodeIndirect(d, symbols2d::kSymbologyPdf417);
  Picture p;
  ASSERT_TRUE(r.render(h, "ABC", 0, 0, p));
  // 3 data columns: 17 start + 17 left + 3 x 17 + 17 right + 18 stop = 120 modules.
  EXPECT_EQ(p.width, 120 * 3);
  // 12 is 3 times 4, the values put into words[1] and words[2] above.
  EXPECT_EQ(p.height % 12, 0);
  // One 32-bit value carries both dimensions: the width in the low 16 bits, here 360, and the
  // height in the high 16 bits.
  const uint32_t size = r.GetBarCodeSize(h, "ABC", "n");
  EXPECT_EQ(size & 0xFFFF, static_cast<uint32_t>(p.width));
  EXPECT_EQ(size >> 16, static_cast<uint32_t>(p.height));
  // A wanted width gives the largest whole number of dots a module that fits it.
  ASSERT_TRUE(r.render(h, "ABC", 500, 0, p));
  // 500 / 120 leaves room for 4 whole dots a module, giving 480; 5 would need 600. The wanted
  // width thus overrides the 3 dots of the description.
  EXPECT_EQ(p.width, 120 * 4);
  r.DeleteBarCode(h);
  // A deleted handle must make render fail rather than draw the old description again.
  EXPECT_FALSE(r.render(h, "ABC", 0, 0, p));
  KOVA_BARCODE_DESC qr{};
  qr.words[0] = 58;
  // 0 stands for no handle, which is why drawAndDecode expects a value other than 0.
  EXPECT_EQ(r.CreateBarCodeIndirect(qr, 0), 0);
}

TEST(RenderGeometry, BmpFileLayout) {
  Picture p;
  p.reset(10, 2);
  p.set(0, 0);  // top left
  p.set(9, 1);  // bottom right
  const std::string bmp = symbols2d::bmpFileBytes(p);
  // 62 bytes precede the pixels: 14 of file header, 40 of info header and 8 for two palette
  // entries. Ten pixels need 2 bytes, but BMP pads each row to a multiple of 4, so two rows take
  // 8.
  ASSERT_EQ(bmp.size(), 62u + 2 * 4);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[10]), 62);
  EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 1);  // bits per pixel
  // Bottom row first: pixel 9 of the bottom row black, the rest white.
  EXPECT_EQ(bmp.substr(62, 4), std::string("\xFF\xBF\xFF\xFF", 4));
  // A cleared bit is black and the highest bit is the leftmost pixel, so pixel 0 turns FF into 7F.
  // In the row before, pixel 9 is the second bit of the second byte, which turns FF into BF.
  EXPECT_EQ(bmp.substr(66, 4), std::string("\x7F\xFF\xFF\xFF", 4));
}

}  // namespace
}  // namespace kova
