// The outside libraries loaded at their first use: the loader finds every function of a table
// or gives none, loads a library once for all threads, and a function whose library cannot be
// loaded refuses with 3085, names the library and adds nothing to the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "barcode_render/descriptions.h"
#include "fonts/soft_font.h"
#include "fonts/truetype_text.h"
#include "graphics/image_picture.h"
#include "platform/freetype_library.h"
#include "platform/jpeg_library.h"
#include "platform/png_library.h"
#include "platform/zint_library.h"
#include "preview/host.h"
#include "support/files.h"
#include "support/label_job.h"
#include "symbols2d/image_symbols.h"

namespace kova::test {
namespace {

// Checks loading at two levels: first the loader templates directly, then driver functions whose
// library is swapped for this name, which the loader cannot open. The rows of kNeeds pair a
// library with a call that depends on it, and one parameterized test runs them all through the
// same refusal checks. The preview has a test of its own because it writes files instead of adding
// to the job.
constexpr char kNoSuchLibrary[] = "libkova-no-such-library.so.9";

TEST(LibraryLoader, GivesATableOnlyWithEveryFunctionFound) {
  EXPECT_EQ(platform::loadLibraryFunctions<platform::Png>(kNoSuchLibrary), nullptr);
  // zlib loads, but has none of zint's functions.
  EXPECT_EQ(platform::loadLibraryFunctions<platform::Zint>("libz.so.1"), nullptr);
  // The name is the one libraryFunctions uses by default, so both routes have to give the same
  // table, compared by address and not by content.
  const platform::Png* png = platform::loadLibraryFunctions<platform::Png>("libpng16.so.16");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png, platform::libraryFunctions<platform::Png>());
  // The functions are libpng's own: a write struct is made and released.
  png_structp s = png->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  ASSERT_NE(s, nullptr);
  png->png_destroy_write_struct(&s, nullptr);
}

TEST(LibraryLoader, LoadsOnceForEveryThread) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so each thread writes its own element and the vector never
  // reallocates under them. No lock is needed, and the joins come before the first read.
  std::vector<const platform::FreeType*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back(
        [&seen, i] { seen[i] = platform::libraryFunctions<platform::FreeType>(); });
  for (std::thread& t : threads) t.join();
  // Without this check, eight failed loads would all be null and pass as equal.
  ASSERT_NE(seen[0], nullptr);
  for (const platform::FreeType* s : seen) EXPECT_EQ(s, seen[0]);
}

// A function that needs a library, called with valid arguments.
struct NeedsLibrary {
  // Serves both as the key for loadInstead and as the start of the expected error detail, so it
  // must match the name the driver asks for exactly.
  const char* library;
  const char* function;
  // Takes the driver as an argument because the rows are built once, while each test has its own
  // driver.
  std::function<int(Driver&)> call;
};

// Found by gtest through the parameter's namespace; otherwise a failure message would show the row
// as raw bytes.
void PrintTo(const NeedsLibrary& c, std::ostream* os) {
  *os << c.function << " without " << c.library;
}

// The explicit length is needed because the data holds zero bytes, where a plain literal would
// end. The 8-byte signature, 4 length bytes and IHDR make 16. A header is enough, as the call is
// refused before any decoding.
const std::string kPngBytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
const std::string kJpegBytes("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);

KOVA_LOGFONTW softFont() {
  // Zeroing the struct also ends the face name, since the copy below brings no terminator.
  KOVA_LOGFONTW f{};
  f.lfHeight = 20;
  f.lfWeight = 400;
  const std::u16string face = u"DejaVu Sans";
  std::copy(face.begin(), face.end(), f.lfFaceName);
  return f;
}

// Text printing stands here twice with the same arguments because it needs both FreeType and
// Fontconfig, and the loss of either one must be refused.
const NeedsLibrary kNeeds[] = {
    {"libpng16.so.16", "K_Get_Graphic_ColorBMP_Mem with a PNG picture",
     [](Driver& d) {
       return graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "P",
                                           reinterpret_cast<const uint8_t*>(kPngBytes.data()),
                                           kPngBytes.size(), 0, 0, 0);
     }},
    {"libjpeg.so.62", "K_Get_Graphic_ColorBMP_Mem with a JPEG picture",
     [](Driver& d) {
       return graphics::getGraphicImageMem(d, 0, 0, 1, 'B', "J",
                                           reinterpret_cast<const uint8_t*>(kJpegBytes.data()),
                                           kJpegBytes.size(), 0, 0, 0);
     }},
    {"libfreetype.so.6", "K_Prn_Text_TrueType",
     [](Driver& d) {
       return fonts::prnTextTrueType(d, 0, 0, -30, u"DejaVu Sans", 1, 400, 0, 0, 0, "T", u"Ab", 1);
     }},
    {"libfontconfig.so.1", "K_Prn_Text_TrueType",
     [](Driver& d) {
       return fonts::prnTextTrueType(d, 0, 0, -30, u"DejaVu Sans", 1, 400, 0, 0, 0, "T", u"Ab", 1);
     }},
    {"libfreetype.so.6", "K_Make_SoftFont",
     [](Driver& d) {
       return fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, softFont(), u"Ab", 1);
     }},
    {"libzint.so.2.11", "K_Bar2d_PDF417_Mvel",
     [](Driver& d) {
       return symbols2d::bar2dPdf417Mvel(d, 1, 0, 0, pdf417Desc(0, 0, 0), 0, 0, u"12345", "P");
     }},
    {"libzint.so.2.11", "K_Bar2d_Maxi_Mvel",
     [](Driver& d) {
       return symbols2d::bar2dMaxiMvel(d, 1, 0, 0, maxiDesc(4, "", 0, 0), 0, 0, u"12345", "M");
     }},
};

class MissingLibrary : public LabelJob, public ::testing::WithParamInterface<NeedsLibrary> {};

TEST_P(MissingLibrary, RefusesNamingItAndAddsNothing) {
  const NeedsLibrary& c = GetParam();
  // Must come before the call, since the library is looked up at its first use.
  d.libraries.loadInstead(c.library, kNoSuchLibrary);
  Messages& m = showMessages();
  EXPECT_EQ(c.call(d), 3085) << c.function;
  EXPECT_EQ(d.lastError().code, 3085);
  // The detail names the library, while the message shown to the user below stays general.
  EXPECT_EQ(d.lastError().detail, std::string(c.library) + " cannot be loaded");
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"A library cannot be loaded.");
  // A print after the refusal gives the same job as one with no content, so no part of the refused
  // call was queued.
  EXPECT_EQ(printed(), jobWith(""));
}

INSTANTIATE_TEST_SUITE_P(Functions, MissingLibrary, ::testing::ValuesIn(kNeeds),
                         [](const ::testing::TestParamInfo<NeedsLibrary>& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores. The index separates rows that share a library: rows 5
                           // and 6 become 5_libzint_so_2_11 and 6_libzint_so_2_11.
                           std::string name = std::to_string(info.index) + "_" + info.param.library;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

using PreviewWithoutLibpng = LabelJob;

TEST_F(PreviewWithoutLibpng, WritesNoFile) {
  TempDir dir;
  d.libraries.loadInstead("libpng16.so.16", kNoSuchLibrary);
  const std::string pattern = dir.file("label-%d.png");
  EXPECT_EQ(
      preview::previewOut(d, std::u16string(pattern.begin(), pattern.end()).c_str(), 1, 1, 1, 1),
      3085);
  EXPECT_EQ(d.lastError().detail, "libpng16.so.16 cannot be loaded");
  // Label number 1 would replace %d in the pattern. Neither that picture nor the report may exist,
  // so the refusal has to come before any file is created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("label-1.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("label-report.json")));
}

}  // namespace
}  // namespace kova::test
