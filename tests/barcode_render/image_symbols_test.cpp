// Symbols drawn as pictures and sent as graphics: the picture that reached send_buf is read
// back by an independent decoder.
#include "symbols2d/image_symbols.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "barcode_render/descriptions.h"
#include "core/connection.h"
#include "platform/user_folder.h"
#include "support/decoder.h"
#include "support/escape.h"
#include "support/label_job.h"

namespace kova {
namespace {

using test::RecordingDriver;

// The BMP file of the download "STX I <module> B <name> CR <file>" in send_buf.
std::string downloadedBmp(const Driver& d, char module, const std::string& name) {
  // An empty result means that the announcement was not found or that no BMP signature follows it.
  const std::string send(d.send_buf.view());
  const std::string announce = std::string("\x02I") + module + "B" + name + "\r";
  size_t at = send.find(announce);
  if (at == std::string::npos) return {};
  at += announce.size();
  if (send.compare(at, 2, "BM") != 0) return {};
  // Bytes 2 to 5 of a BMP file hold its total length, which separates the picture from whatever
  // follows it in send_buf. The copy into an integer relies on a little-endian host, as BMP stores
  // the low byte first.
  uint32_t size;
  std::memcpy(&size, send.data() + at + 2, 4);
  return send.substr(at, size);
}

std::vector<test::Decoded> decodeBmp(const std::string& bmp) {
  // The process id keeps test processes running side by side from overwriting each other's
  // picture.
  const std::string path = "/tmp/kova-mvel-" + std::to_string(getpid()) + ".bmp";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the decoder opens it.
  std::ofstream(path, std::ios::binary) << bmp;
  auto found = test::decodeSymbols(path);
  unlink(path.c_str());
  return found;
}

class ImageSymbols : public test::LabelJob {
 protected:
  void SetUp() override {
    KOVA_REQUIRE_DECODER();
    LabelJob::SetUp();
  }
};

TEST_F(ImageSymbols, Pdf417ReachesThePrinterAsADecodablePicture) {
  struct Case {
    int rows, columns, security;
    const char16_t* data;
    std::string bytes;
  };
  // The first case leaves rows, columns and security automatic. The second expects one byte for
  // each non-ASCII character; its literal is split because an 'e' or a digit right after a hex
  // escape would be read as part of it. The third asks for security 9, which is level 8 plus one.
  const Case cases[] = {
      {0, 0, 0, u"PALLET 0042 / DOCK 7", "PALLET 0042 / DOCK 7"},
      {12, 5, 4, u"Ma\u00DFe 12\u00D730 cm",
       "Ma\xDF"
       "e 12\xD7"
       "30 cm"},
      {29, 31, 9, u"0123456789ABCDEFGHIJ", "0123456789ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    // Both buffers are emptied because the job is reused: downloadedBmp takes the first match, and
    // the command text is compared whole.
    t.d.send_buf.clear();
    t.d.command_buf.clear();
    ASSERT_EQ(
        symbols2d::bar2dPdf417Mvel(t.d, 1, 30, 40, test::pdf417Desc(c.rows, c.columns, c.security),
                                   0, 0, c.data, "Lbl"),
        0);
    const std::string bmp = downloadedBmp(t.d, 'A', "Lbl");
    ASSERT_FALSE(bmp.empty());
    auto found = decodeBmp(bmp);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].format, "PDF417");
    EXPECT_EQ(found[0].bytes, c.bytes);
    // The position appears as 0040 then 0030, so y comes before x, although the call passes x 30
    // first.
    EXPECT_EQ(t.d.command_buf.view(), "1Y1100000400030Lbl\r\n");
  }
}

TEST_F(ImageSymbols, MaxiCodeReachesThePrinterAsADecodablePicture) {
  struct Case {
    int mode;
    const char* postal;
    int country, service;
    const char16_t* data;
    const char* text;
  };
  const Case cases[] = {
      {2, "152382802", 840, 1, u"PARCEL 1 OF 2", "PARCEL 1 OF 2"},
      {3, "B1050", 56, 999, u"COLIS", "COLIS"},
      {4, "", 0, 0, u"Mode four message", "Mode four message"},
  };
  for (const Case& c : cases) {
    t.d.send_buf.clear();
    ASSERT_EQ(symbols2d::bar2dMaxiMvel(t.d, 2, 10, 10,
                                       test::maxiDesc(c.mode, c.postal, c.country, c.service), 0, 0,
                                       c.data, "Lbl"),
              0);
    // The picture is stored as "MaxiLbl" although the call passes "Lbl", and module 2 is announced
    // as 'B'.
    const std::string bmp = downloadedBmp(t.d, 'B', "MaxiLbl");
    ASSERT_FALSE(bmp.empty());
    auto found = decodeBmp(bmp);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].format, "MaxiCode");
    // A search rather than an equality test, because in modes 2 and 3 the carrier fields are
    // decoded along with the message. For mode 4 the postal code is empty, so the search for it
    // matches trivially.
    EXPECT_NE(found[0].bytes.find(c.text), std::string::npos) << found[0].bytes;
    EXPECT_NE(found[0].bytes.find(c.postal), std::string::npos) << found[0].bytes;
  }
}

TEST(ImageSymbolChecks, RowsTimesColumnsAndArguments) {
  // A per-user folder of this test's own, so that other tests running beside it leave nothing
  // in it.
  char home[] = "/tmp/kova-cache-XXXXXX";
  // mkdtemp replaces the X characters in place, so the template must be a writable array.
  ASSERT_NE(mkdtemp(home), nullptr);
  // Set before the driver is used, so that the calls below and userFolder at the end resolve to
  // the same private folder.
  setenv("XDG_CACHE_HOME", home, 1);
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  struct Case {
    int rows, columns, module, x, y;
    const char* name;
    int pdf, maxi;
  };
  // The products 30 x 31 = 930 and 29 x 32 = 928 give 2020, while the other rows break a single
  // argument and give 2019. A maxi value of 0 means that the MaxiCode call is skipped, since rows
  // and columns are not part of it.
  const Case cases[] = {
      {30, 31, 1, 0, 0, "A", 2020, 0},        {29, 32, 1, 0, 0, "A", 2020, 0},
      {29, 31, 0, 0, 0, "A", 2019, 2018},     {29, 31, 3, 0, 0, "A", 2019, 2018},
      {29, 31, 1, -1, 0, "A", 2019, 2018},    {29, 31, 1, 0, -1, "A", 2019, 2018},
      {29, 31, 1, 0, 0, "", 2019, 2018},      {29, 31, 1, 0, 0, "../x", 2019, 2018},
      {29, 31, 1, 0, 0, "a/b", 2019, 2018},   {29, 31, 1, 0, 0, "..", 2019, 2018},
      {29, 31, 1, 0, 0, nullptr, 2019, 2018}, {-30, 31, 3, 0, 0, "A", 2019, 2018},
  };
  for (const Case& c : cases) {
    // A copy of the buffer, compared after the calls to show that a refused call adds nothing to
    // it.
    const std::string before(t.d.send_buf.view());
    EXPECT_EQ(
        symbols2d::bar2dPdf417Mvel(t.d, c.module, c.x, c.y, test::pdf417Desc(c.rows, c.columns, 0),
                                   0, 0, u"X", c.name),
        c.pdf)
        << c.rows << "x" << c.columns << " " << (c.name ? c.name : "null");
    if (c.maxi) {
      EXPECT_EQ(symbols2d::bar2dMaxiMvel(t.d, c.module, c.x, c.y, test::maxiDesc(4, "", 0, 0), 0, 0,
                                         u"X", c.name),
                c.maxi);
    }
    EXPECT_EQ(t.d.send_buf.view(), before);
  }
  EXPECT_EQ(
      symbols2d::bar2dPdf417Mvel(t.d, 1, 0, 0, test::pdf417Desc(29, 31, 0), 0, 0, nullptr, "A"),
      2019);
  // 29 x 31 = 899 cells pass, and the files of the call are gone afterwards.
  EXPECT_EQ(symbols2d::bar2dPdf417Mvel(t.d, 1, 0, 0, test::pdf417Desc(29, 31, 0), 0, 0, u"X", "A"),
            0);
  EXPECT_EQ(symbols2d::bar2dMaxiMvel(t.d, 1, 0, 0, test::maxiDesc(4, "", 0, 0), 0, 0, u"X", "A"),
            0);
  const std::string folder = platform::userFolder();
  ASSERT_EQ(folder, std::string(home) + "/winkova");
  // Listing with -A includes hidden files, so the exit status is 0 only if no output at all comes
  // from the listing.
  EXPECT_EQ(std::system(("test -z \"$(ls -A '" + folder + "')\"").c_str()), 0);
  std::system(("rm -rf '" + std::string(home) + "'").c_str());
}

}  // namespace
}  // namespace kova
