// Symbols drawn as pictures by the library: description words outside their values are
// refused, names are the caller's code-page bytes, the pictures never pass through a file, and
// MaxiCode has its nominal size for the resolution it is drawn for. What was downloaded is read
// back by an independent decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "barcode_render/descriptions.h"
#include "core/connection.h"
#include "core/job.h"
#include "graphics/context.h"
#include "support/decoder.h"
#include "support/escape.h"
#include "symbols2d/image_symbols.h"

namespace kova {
namespace {

using test::escaped;
using test::RecordingDriver;

// The BMP of the first download in the job: the bytes after "STX I <module> B <name> CR",
// as long as the BMP's own size field says; empty when there is none.
std::string firstBmp(const std::string& job, size_t* end = nullptr) {
  const size_t announce = job.find("\x02I");
  if (announce == std::string::npos) return {};
  const size_t at = job.find('\r', announce) + 1;
  if (job.compare(at, 2, "BM") != 0) return {};
  uint32_t size;
  std::memcpy(&size, job.data() + at + 2, 4);
  if (end) *end = at + size;
  return job.substr(at, size);
}

int32_t le32(const std::string& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

std::vector<test::Decoded> decode(const std::string& bmp) {
  const std::string path =
      ::testing::TempDir() + "kova-hardening-" + std::to_string(getpid()) + ".bmp";
  std::ofstream(path, std::ios::binary) << bmp;
  auto found = test::decodeSymbols(path);
  std::filesystem::remove(path);
  return found;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string freshFolder(const char* what) {
  std::string tmpl = ::testing::TempDir() + "kova-" + what + "-XXXXXX";
  return mkdtemp(tmpl.data());
}

class ImageSymbolWords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0); }
  std::string job() {
    EXPECT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
    return t.rec->writes.empty() ? std::string() : t.rec->writes.back().bytes;
  }
  RecordingDriver t;
};

TEST_F(ImageSymbolWords, OutsideTheirValuesAreRefused) {
  struct Case {
    int word, value;
    int code;
  };
  // PDF417: security level plus one, rows and columns.
  const Case pdf417[] = {
      {3, -1, 2019},  {3, INT_MAX, 2019},  {3, 10, 2019},       {3, 9, 0},
      {3, 1, 0},      {20, -1, 2019},      {20, INT_MAX, 2019}, {20, 1, 2019},
      {20, 2, 2019},  {20, 91, 2019},      {20, 3, 0},          {20, 90, 0},
      {21, -1, 2019}, {21, INT_MAX, 2019}, {21, INT_MIN, 2019}, {21, 928, 2019},
      {21, 30, 0},    {21, 927, 0},
  };
  for (const Case& c : pdf417) {
    KOVA_BARCODE_DESC desc = test::pdf417Desc(0, 0, 0);
    desc.words[c.word] = c.value;
    const std::string before(t.d.send_buf.view());
    const uint32_t records = t.d.command_buf.len();
    EXPECT_EQ(symbols2d::bar2dPdf417Mvel(t.d, 1, 0, 0, desc, 0, 0, u"12345", "P"), c.code)
        << "word " << c.word << " = " << c.value;
    if (c.code) {
      EXPECT_EQ(t.d.send_buf.view(), before);
      EXPECT_EQ(t.d.command_buf.len(), records);
    }
  }
  // MaxiCode: the mode.
  struct MaxiCase {
    int mode;
    const char* postal;
    int code;
  };
  const MaxiCase maxi[] = {
      {INT_MIN, "", 2018}, {-1, "", 2018}, {1, "", 2018},       {7, "", 2018},
      {INT_MAX, "", 2018}, {0, "", 0},     {2, "152382802", 0}, {3, "B1050", 0},
      {4, "", 0},          {5, "", 0},     {6, "", 0},
  };
  for (const MaxiCase& c : maxi) {
    const std::string before(t.d.send_buf.view());
    const uint32_t records = t.d.command_buf.len();
    EXPECT_EQ(symbols2d::bar2dMaxiMvel(t.d, 1, 0, 0, test::maxiDesc(c.mode, c.postal, 840, 1), 0, 0,
                                       u"PARCEL", "M"),
              c.code)
        << "mode " << c.mode;
    if (c.code) {
      EXPECT_EQ(t.d.send_buf.view(), before);
      EXPECT_EQ(t.d.command_buf.len(), records);
    }
  }
}

// A name in the code page (here Windows-1252: "Lé") is the graphic's name, byte for byte; a
// dot in it is part of it.
TEST(ImageSymbolNames, AreTheCallersBytes) {
  KOVA_REQUIRE_DECODER();
  struct Case {
    bool maxi;
    const char* name;
    std::string graphic;
    std::string format;
  };
  const Case cases[] = {
      {false, "L\xE9", "L\xE9", "PDF417"},
      {true, "L\xE9", "MaxiL\xE9", "MaxiCode"},
      {false, "Lot.7", "Lot.7", "PDF417"},
  };
  for (const Case& c : cases) {
    RecordingDriver t;
    ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
    const int rc = c.maxi ? symbols2d::bar2dMaxiMvel(t.d, 2, 10, 20, test::maxiDesc(4, "", 0, 0), 0,
                                                     0, u"CAF\u00C9", c.name)
                          : symbols2d::bar2dPdf417Mvel(t.d, 2, 10, 20, test::pdf417Desc(0, 0, 0), 0,
                                                       0, u"CAF\u00C9", c.name);
    ASSERT_EQ(rc, 0) << escaped(c.name);
    ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
    ASSERT_EQ(t.rec->writes.size(), 1u);
    const std::string job = t.rec->writes[0].bytes;
    size_t end = 0;
    const std::string bmp = firstBmp(job, &end);
    ASSERT_FALSE(bmp.empty());
    const std::string head = "\x02Q\r\n\x02xBG" + c.graphic + "\r\n\x02IBB" + c.graphic + "\r";
    EXPECT_EQ(escaped(job.substr(0, head.size())), escaped(head));
    EXPECT_EQ(escaped(job.substr(end)),
              escaped("\x02L\r\nD11\r\n1Y1100000200010" + c.graphic + "\r\n^01\r\nQ0001\r\nE\r\n"));
    const auto found = decode(bmp);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].format, c.format);
    EXPECT_NE(found[0].bytes.find("CAF\xC9"), std::string::npos) << escaped(found[0].bytes);
  }
}

// The pictures are drawn in memory: nothing appears in the per-user folder or the temporary
// folder, and the symbols are placed where neither can be had.
TEST(ImageSymbolFiles, NoFileIsWrittenOrNeeded) {
  const std::string cache = freshFolder("cache");
  const std::string tmp = freshFolder("tmp");
  for (const auto& [cacheHome, tmpDir] :
       {std::pair{cache, tmp},
        std::pair{std::string("/dev/null/cache"), std::string("/nonexistent-kova-tmp")}}) {
    ScopedEnv xdg("XDG_CACHE_HOME", cacheHome);
    ScopedEnv tmpdir("TMPDIR", tmpDir);
    RecordingDriver t;
    ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
    EXPECT_EQ(symbols2d::bar2dPdf417Mvel(t.d, 1, 0, 0, test::pdf417Desc(0, 0, 0), 0, 0, u"X", "A"),
              0);
    EXPECT_EQ(symbols2d::bar2dMaxiMvel(t.d, 1, 0, 0, test::maxiDesc(4, "", 0, 0), 0, 0, u"X", "A"),
              0);
    EXPECT_EQ(t.d.command_buf.view(), "1Y1100000000000A\r\n1Y1100000000000MaxiA\r\n") << cacheHome;
  }
  EXPECT_TRUE(std::filesystem::is_empty(cache));
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  std::filesystem::remove_all(cache);
  std::filesystem::remove_all(tmp);
}

// MaxiCode is 28.14 mm wide and 26.91 mm high: drawn for the resolution of the host's context
// (203 dpi without one), or at the scale of its description (3 dots a unit of scale).
TEST(ImageSymbolSize, MaxiCodeHasItsNominalSize) {
  KOVA_REQUIRE_DECODER();
  struct Case {
    int dpi;    // 0: no host context
    int scale;  // description word 7
    int width, height;
  };
  const Case cases[] = {
      {0, 0, 225, 215},   {203, 0, 225, 215}, {300, 0, 332, 318},
      {600, 0, 665, 636}, {0, 75, 225, 215},  {300, 100, 300, 287},
  };
  for (const Case& c : cases) {
    RecordingDriver t;
    ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
    graphics::Context* dc = c.dpi ? graphics::createPrinterDC(c.dpi) : nullptr;
    if (dc) {
      ASSERT_EQ(graphics::setPrinterDC(t.d, dc), 1);
    }
    KOVA_BARCODE_DESC desc = test::maxiDesc(2, "152382802", 840, 1);
    desc.words[7] = c.scale;
    ASSERT_EQ(symbols2d::bar2dMaxiMvel(t.d, 1, 0, 0, desc, 0, 0, u"NOMINAL SIZE", "S"), 0);
    const std::string bmp = firstBmp(std::string(t.d.send_buf.view()));
    ASSERT_FALSE(bmp.empty());
    EXPECT_EQ(le32(bmp, 18), c.width) << c.dpi << " dpi, scale " << c.scale;
    EXPECT_EQ(le32(bmp, 22), c.height) << c.dpi << " dpi, scale " << c.scale;
    const auto found = decode(bmp);
    ASSERT_EQ(found.size(), 1u) << c.dpi << " dpi, scale " << c.scale;
    EXPECT_EQ(found[0].format, "MaxiCode");
    EXPECT_NE(found[0].bytes.find("NOMINAL SIZE"), std::string::npos) << found[0].bytes;
    EXPECT_NE(found[0].bytes.find("152382802"), std::string::npos) << found[0].bytes;
    core::closePrn(t.d);
    if (dc) graphics::deletePrinterDC(t.d, dc);
  }
}

}  // namespace
}  // namespace kova
