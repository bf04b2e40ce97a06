// Paths that are not plain files: every function that reads a caller's file refuses a FIFO, a
// device, a directory and a file above the size limit with its own file code, at once; the
// file port writes a FIFO only while a reader holds it open. Each call runs in a child process
// with a watchdog, so that a call that blocks or reads without end fails instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/connection.h"
#include "core/job.h"
#include "elements/chinese_font.h"
#include "fonts/soft_font.h"
#include "fonts/truetype_text.h"
#include "graphics/colour_bmp.h"
#include "graphics/image_files.h"
#include "kova/kova.h"
#include "platform/caller_file.h"
#include "platform/unicode.h"
#include "preview/host.h"
#include "settings/forms.h"
#include "support/escape.h"
#include "support/watchdog.h"

namespace kova {
namespace {

using test::escaped;
using test::RecordingDriver;

// Long enough for a call that returns; a blocked one is killed after it.
constexpr int kWatchdogMs = 3000;

// The special files, in a short folder of their own (a soft-font face name holds at most 31
// characters).
class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kvXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(path("folder").c_str(), 0700), 0);
    // Sparse: no disk is used for it.
    const int fd = open(path("large").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, KOVA_MAX_FILE_BYTES + 1), 0);
    close(fd);
    // Font folders whose first file is each of the special files.
    for (const char* name : {"fifo", "large", "folder"}) {
      ASSERT_EQ(mkdir(path(std::string("fonts-") + name).c_str(), 0700), 0);
      ASSERT_EQ(
          symlink(path(name).c_str(), path(std::string("fonts-") + name + "/STDFONT1.15").c_str()),
          0);
    }
    ASSERT_EQ(mkdir(path("fonts-zero").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", path("fonts-zero/STDFONT1.15").c_str()), 0);
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // The special files by name, with the folder whose first font file is that file.
  struct Special {
    const char* what;
    std::string file;
    std::string fontFolder;
  };
  std::vector<Special> specials() const {
    return {{"FIFO", path("fifo"), path("fonts-fifo")},
            {"/dev/zero", "/dev/zero", path("fonts-zero")},
            {"folder", path("folder"), path("fonts-folder")},
            {"file above the limit", path("large"), path("fonts-large")}};
  }

  std::string dir_;
};

KOVA_LOGFONTW faceDescription(const std::u16string& face) {
  KOVA_LOGFONTW f{};
  f.lfHeight = -10;
  f.lfWeight = 400;
  for (size_t i = 0; i < face.size() && i < 31; ++i) f.lfFaceName[i] = face[i];
  return f;
}

TEST_F(SpecialFiles, EveryReaderRefusesThemAtOnceWithItsFileCode) {
  struct Reader {
    const char* name;
    std::function<int(Driver&, const std::u16string& file, const std::string& fontFolder)> call;
    int code;
  };
  const Reader readers[] = {
      {"K_Get_Graphic_ColorBMP",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return graphics::getGraphicColorBMP(d, 0, 0, 1, 'B', f.c_str());
       },
       3040},
      {"K_Get_Graphic",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return graphics::getGraphic(d, 0, 0, 1, 'B', f.c_str());
       },
       2162},
      {"K_Set_Form",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return settings::setForm(d, f.c_str(), u"F", 1);
       },
       2522},
      {"K_Initial_Setting",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return settings::initialSetting(d, 1, f.c_str());
       },
       2222},
      {"K_Open_ChineseFont",
       [](Driver& d, const std::u16string&, const std::string& folder) {
         return elements::openChineseFont(d, folder.c_str());
       },
       2262},
      {"K_Prn_Text_TrueType_Uni",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return fonts::prnTextTrueTypeUni(d, 10, 20, -32, f.c_str(), 1, 400, 0, 0, 0, "T1", u"One",
                                          0, 1);
       },
       2421},
      {"K_Make_SoftFont",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return fonts::makeSoftFont(d, 10, 20, 1, 123, 1, 1, 203, faceDescription(f), u"A", 1);
       },
       2386},
      {"K_Set_Preview_Profile",
       [](Driver& d, const std::u16string& f, const std::string&) {
         return preview::setPreviewProfile(d, f.c_str());
       },
       3091},
  };
  for (const Special& s : specials()) {
    const std::u16string file = platform::utf8ToUtf16(s.file);
    for (const Reader& r : readers) {
      const std::optional<int> rc = test::resultWithin(kWatchdogMs, [&] {
        RecordingDriver t;
        if (core::createPrn(t.d, 1, u"COM") != 0) return -1;
        const int result = r.call(t.d, file, s.fontFolder);
        // Nothing of the file was queued.
        return t.d.send_buf.view() == "\x02Q\r\n" ? result : -2;
      });
      if (!rc) {
        ADD_FAILURE() << r.name << " with a " << s.what << " did not return";
        continue;
      }
      EXPECT_EQ(*rc, r.code) << r.name << " with a " << s.what;
    }
  }
}

TEST_F(SpecialFiles, FilePortWritesAFifoOnlyWhileAReaderHoldsItOpen) {
  const std::u16string fifo = platform::utf8ToUtf16(path("fifo"));
  // No reader: refused at once; the port type that does not report open failures returns.
  std::optional<int> rc = test::resultWithin(kWatchdogMs, [&] {
    Driver d;
    return core::createPrn(d, 0, fifo.c_str());
  });
  ASSERT_TRUE(rc.has_value()) << "the open waited for a reader";
  EXPECT_EQ(*rc, 1002);
  rc = test::resultWithin(kWatchdogMs, [&] {
    Driver d;
    return core::createPort(d, 0, 0, fifo.c_str());
  });
  ASSERT_TRUE(rc.has_value()) << "the open waited for a reader";
  EXPECT_EQ(*rc, 0);

  // With a reader the jobs go through it, as to a device.
  const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Driver d;
  ASSERT_EQ(core::createPrn(d, 0, fifo.c_str()), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  char buf[256];
  const ssize_t n = read(reader, buf, sizeof buf);
  close(reader);
  ASSERT_GT(n, 0);
  EXPECT_EQ(escaped(std::string(buf, static_cast<size_t>(n))),
            escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST(CallerFile, RegularFilesAreReadWholeAndMapped) {
  char templ[] = "/tmp/kvXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string dir = templ;
  const std::string file = dir + "/form.prn";
  const std::string bytes("\x02L\r\nD11\r\n\0E\r\n", 13);
  {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), 13);
    close(fd);
  }
  const std::string empty = dir + "/empty";
  close(open(empty.c_str(), O_WRONLY | O_CREAT, 0600));

  std::string out = "old";
  EXPECT_EQ(platform::readCallerFile(file, out), platform::FileRefusal::None);
  EXPECT_EQ(escaped(out), escaped(bytes));
  EXPECT_EQ(platform::readCallerFile(empty, out), platform::FileRefusal::None);
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_EQ(platform::readCallerFile(dir + "/missing", out), platform::FileRefusal::CannotOpen);
  EXPECT_EQ(out, "");
  EXPECT_EQ(platform::readCallerFile("", out), platform::FileRefusal::CannotOpen);
  EXPECT_EQ(platform::readCallerFile(dir, out), platform::FileRefusal::NotRegular);
  EXPECT_EQ(platform::readCallerFile("/dev/null", out), platform::FileRefusal::NotRegular);

  platform::MappedCallerFile map;
  ASSERT_EQ(map.open(file), platform::FileRefusal::None);
  EXPECT_EQ(escaped(std::string(reinterpret_cast<const char*>(map.data()), map.size())),
            escaped(bytes));
  ASSERT_EQ(map.open(empty), platform::FileRefusal::None);
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(map.open("/dev/zero"), platform::FileRefusal::NotRegular);
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
}  // namespace kova
