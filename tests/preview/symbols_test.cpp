// Every symbol the preview draws, decoded from its PNG by zxing-cpp to the exact data in all
// four rotations. Check digits are computed here, not taken from the preview or zint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "preview_support.h"
#include "support/decoder.h"

namespace kova::test {
namespace {

// GS1 mod-10 check digit: weight 3 on the rightmost digit, alternating.
char gs1Check(const std::string& digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    const int d = digits[digits.size() - 1 - i] - '0';
    sum += i % 2 == 0 ? 3 * d : d;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The UPC-A number a six-digit UPC-E (number system 0) stands for.
std::string upcEExpanded(const std::string& e) {
  const char last = e[5];
  if (last <= '2') return "0" + e.substr(0, 2) + last + "0000" + e.substr(2, 3);
  if (last == '3') return "0" + e.substr(0, 3) + "00000" + e.substr(3, 2);
  if (last == '4') return "0" + e.substr(0, 4) + "00000" + e.substr(4, 1);
  return "0" + e.substr(0, 5) + "0000" + last;
}

struct SymbolCase {
  const char* name;
  const char* format;  // zxing's name of the symbology
  std::function<void(int rotation)> add;
  std::string expected;
};

// The part of the label around an element, with a margin: the decoder looks for small symbols
// in a picture of their own size.
kova::Picture around(const kova::Picture& p, const preview::Box& b, int margin = 40) {
  const int x0 = std::max(0, b.x - margin), y0 = std::max(0, b.y - margin);
  const int x1 = std::min(p.width, b.x + b.width + margin),
            y1 = std::min(p.height, b.y + b.height + margin);
  kova::Picture out(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (p.ink(x, y)) out.set(x - x0, y - y0);
  return out;
}

// Positions in hundredths of an inch, in the middle of a 4 x 6 inch label.
constexpr int kX = 200, kY = 300;

std::vector<SymbolCase> cases() {
  const std::string ean13 = "590123412345", upcA = "03600029145", ean8 = "9638507";
  return {
      {"Code39", "Code39",
       [](int r) { K_Prn_Barcode(kX, kY, r, 'a', 2, 5, 50, 'N', 0, L"CODE39"); }, "CODE39"},
      {"Code128", "Code128",
       [](int r) { K_Prn_Barcode(kX, kY, r, 'e', 2, 2, 50, 'N', 0, L"Code 128 ok"); },
       "Code 128 ok"},
      {"Ean13", "EAN13",
       [ean13](int r) {
         K_Prn_Barcode(kX, kY, r, 'F', 2, 2, 50, 'N', 0,
                       std::wstring(ean13.begin(), ean13.end()).c_str());
       },
       ean13 + gs1Check(ean13)},
      {"Ean8", "EAN8",
       [ean8](int r) {
         K_Prn_Barcode(kX, kY, r, 'g', 2, 2, 50, 'N', 0,
                       std::wstring(ean8.begin(), ean8.end()).c_str());
       },
       ean8 + gs1Check(ean8)},
      {"UpcA", "UPCA",
       [upcA](int r) {
         K_Prn_Barcode(kX, kY, r, 'B', 2, 2, 50, 'N', 0,
                       std::wstring(upcA.begin(), upcA.end()).c_str());
       },
       upcA + gs1Check(upcA)},
      {"UpcE", "UPCE", [](int r) { K_Prn_Barcode(kX, kY, r, 'c', 2, 2, 50, 'N', 0, L"123456"); },
       "0123456" + std::string(1, gs1Check(upcEExpanded("123456")))},
      {"Interleaved2of5", "ITF",
       [](int r) { K_Prn_Barcode(kX, kY, r, 'd', 2, 5, 50, 'N', 0, L"12345678"); }, "12345678"},
      {"Codabar", "Codabar",
       [](int r) { K_Prn_Barcode(kX, kY, r, 'i', 2, 5, 50, 'N', 0, L"A40156B"); },
       "40156"},  // the decoder leaves out the start and stop characters
      {"Code93", "Code93",
       [](int r) { K_Prn_Barcode(kX, kY, r, 'o', 2, 2, 50, 'N', 0, L"CODE 93"); }, "CODE 93"},
      {"QrCode", "QRCode",
       [](int r) { K_Bar2d_QR_M(kX, kY, r, 4, 0, 2, 'M', 8, 'A', 'N', 0, L"QR Code data 123"); },
       "QR Code data 123"},
      {"QrCodeShort", "QRCode",
       [](int r) { K_Bar2d_QR_A(kX, kY, r, '4', 0, 'N', 0, L"short form"); }, "short form"},
      {"DataMatrix", "DataMatrix",
       [](int r) { K_Bar2d_DataMatrix(kX, kY, r, 4, 4, 200, 0, 0, 0, 'N', 0, L"Data Matrix 42"); },
       "Data Matrix 42"},
      {"Pdf417", "PDF417",
       [](int r) { K_Bar2d_PDF417_Ori(kX, kY, r, 6, 2, 'F', 2, 0, 0, 4, 'N', 0, L"PDF417 data"); },
       "PDF417 data"},
      {"DataBar", "DataBar",
       [](int r) { K_Bar2d_RSS(kX, kY, r, 2, 0, 'R', 1, 0, L"0950110153000", nullptr); },
       "0950110153000" + std::string(1, gs1Check("0950110153000"))},
  };
}

class Symbols : public ::testing::TestWithParam<SymbolCase> {
 protected:
  void SetUp() override { KOVA_REQUIRE_DECODER(); }
};

TEST_P(Symbols, DecodeToTheirDataInEveryRotation) {
  const SymbolCase& c = GetParam();
  TempDir dir;
  for (int rotation = 1; rotation <= 4; ++rotation) {
    SCOPED_TRACE("rotation " + std::to_string(rotation));
    const std::string job = labelJob([&] { c.add(rotation); });
    preview::FeedResult r = draw(job);
    ASSERT_EQ(r.labels.size(), 1u);
    ASSERT_EQ(r.labels[0].elements.size(), 1u) << preview::jobJson(r.jobs[0], true);
    const std::string png = dir.file("symbol-" + std::to_string(rotation) + ".png");
    ASSERT_TRUE(
        preview::writePng(around(r.labels[0].picture, r.labels[0].elements[0].box), 203, png));
    const auto found = decodeSymbols(png);
    ASSERT_EQ(found.size(), 1u) << c.name << " not decoded";
    EXPECT_EQ(found[0].format, c.format);
    EXPECT_EQ(found[0].bytes, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Preview, Symbols, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// MaxiCode is decoded upright only: each rotation is turned back before decoding.
TEST(MaxiCode, DecodesWithItsStructuredCarrierHeaderInEveryRotation) {
  KOVA_REQUIRE_DECODER();
  TempDir dir;
  for (int rotation = 1; rotation <= 4; ++rotation) {
    SCOPED_TRACE("rotation " + std::to_string(rotation));
    const std::string job = labelJob(
        [&] { K_Bar2d_Maxi_Ori(kX, kY, rotation, 12345, 6789, 840, 1, 'N', 0, L"MAXI DATA"); });
    preview::FeedResult r = draw(job);
    ASSERT_EQ(r.labels.size(), 1u);
    const int back[] = {1, 1, 4, 3, 2};
    const std::string png = dir.file("maxi.png");
    ASSERT_EQ(r.labels[0].elements.size(), 1u);
    const kova::Picture symbol = around(r.labels[0].picture, r.labels[0].elements[0].box);
    ASSERT_TRUE(preview::writePng(kova::rotated(symbol, back[rotation]), 203, png));
    const auto found = decodeSymbols(png);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].format, "MaxiCode");
    EXPECT_EQ(found[0].bytes,
              "123456789\x1d"
              "840\x1d"
              "001\x1d"
              "MAXI DATA");
  }
}

}  // namespace
}  // namespace kova::test
