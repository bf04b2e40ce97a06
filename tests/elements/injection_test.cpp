// A caller's name, text or symbol data that holds a CR, LF or STX would end the record or line
// it is written into and put a command of the caller's making into the job (for example
// "clear memory module A"). Every function that writes such a text into the job refuses it with
// its parameter code and appends nothing; the same call with a plain text is taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/connection.h"
#include "core/job.h"
#include "core/last_error.h"
#include "elements/barcode.h"
#include "elements/chinese_font.h"
#include "elements/shapes.h"
#include "elements/text.h"
#include "fonts/soft_font.h"
#include "fonts/truetype_text.h"
#include "graphics/colour_bmp.h"
#include "graphics/image_files.h"
#include "settings/forms.h"
#include "settings/system_settings.h"
#include "support/escape.h"
#include "symbols2d/data_matrix.h"
#include "symbols2d/image_symbols.h"
#include "symbols2d/maxicode.h"
#include "symbols2d/pdf417.h"
#include "symbols2d/qr_code.h"
#include "symbols2d/rss.h"

namespace kova {
namespace {

using test::escaped;
using test::RecordingDriver;

// The job of a label that holds nothing.
constexpr char kEmptyJob[] = "\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";

// Texts that would break out of their record: the first puts "clear module A" into the job.
const char* const kInjected[] = {"AB\r\n\x02qA\r\nCD", "A\rB", "A\nB", "A\x02TB"};
// The counter-check to the refusals: since this text gives 0 through the same call, a parameter
// code for an injected text cannot come from one of the fixed arguments.
constexpr char kPlain[] = "AB";

// The test's bytes as UTF-16 units, one a byte.
std::u16string units(const std::string& bytes) {
  // Widening unit by unit is exact for ASCII, which covers the texts of this test; it is no
  // decoder for other encodings.
  return std::u16string(bytes.begin(), bytes.end());
}

// A folder of the test's own for files whose names carry the text.
const std::string& folder() {
  // Made once, on the first call, and then shared by the whole process. The path stays the same
  // after the folder is removed, so files can be made in it only before the removal at the end of
  // the table test.
  static const std::string path = [] {
    std::string tmpl = ::testing::TempDir() + "kova-injection-XXXXXX";
    // mkdtemp replaces the six X in place and creates the folder, which is why the template is a
    // writable string and not a constant.
    return std::string(mkdtemp(tmpl.data()));
  }();
  return path;
}

// Makes the file folder/<stem><extension> with the bytes of `source` (or a few bytes) and
// returns its path as UTF-16 units.
std::u16string fileNamed(const std::string& stem, const char* extension,
                         const char* source = nullptr) {
  // The stem may hold CR, LF or STX because a POSIX file name excludes only the slash and the zero
  // byte. A second call with the same stem overwrites the earlier file.
  const std::string path = folder() + "/" + stem + extension;
  std::ofstream out(path, std::ios::binary);
  if (source) {
    std::ifstream in(source, std::ios::binary);
    out << in.rdbuf();
  } else {
    out << "not looked into";
  }
  return units(path);
}

std::string logoBmp() {
  // Without the variable the path is relative, so the test must then run from the directory that
  // holds tests/data.
  const char* data = std::getenv("KOVA_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/graphics/logo.bmp";
}

KOVA_LOGFONTW dejaVu() {
  KOVA_LOGFONTW f{};
  f.lfHeight = -10;
  f.lfWeight = 400;
  const std::u16string face = u"DejaVu Sans";
  // copy() writes no terminator; the face name ends properly because the structure was zeroed
  // first.
  face.copy(f.lfFaceName, face.size());
  return f;
}

// One row of the table: a label for failure messages, the parameter code expected for a bad text,
// and the call. The call puts the text into one argument and fixes the others at accepted values.
// As a plain function pointer it takes only lambdas that capture nothing, so a row must build
// whatever else it needs inside its body.
struct Target {
  const char* function;
  int code;
  int (*call)(Driver& d, const std::string& text);
};

const Target kTargets[] = {
    // Graphic names given by the caller.
    {"K_Load_Graphic", 2241,
     [](Driver& d, const std::string& t) { return graphics::loadGraphic(d, 10, 10, t.c_str()); }},
    {"K_Del_Graphic", 2061,
     [](Driver& d, const std::string& t) { return graphics::delGraphic(d, 1, t.c_str()); }},
    {"K_Del_Graphic2", 2061,
     [](Driver& d, const std::string& t) { return graphics::delGraphic2(d, 1, t.c_str(), 0); }},
    {"K_Draw_Diagonal", 2101,
     [](Driver& d, const std::string& t) {
       return elements::drawDiagonal(d, 1, 10, 10, 16, 8, 1, 0, t.c_str());
     }},
    {"K_Draw_Ellipse", 2121,
     [](Driver& d, const std::string& t) {
       return elements::drawEllipse(d, 1, 10, 10, 16, 8, 1, 1, t.c_str());
     }},
    {"K_Get_Graphic_ColorBMP_Mem", 2201,
     [](Driver& d, const std::string& t) {
       std::ifstream in(logoBmp(), std::ios::binary);
       const std::string bmp((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
       // The pointer skips the 14 bytes of the BMP file header, so the function gets the image
       // from its info header on. The string with the bytes lives until the call has returned.
       return graphics::getGraphicColorBMPMem(d, 0, 0, 0, 0, 1, 'B', t.c_str(), bmp.data() + 14);
     }},
    {"K_Prn_Text_Chinese", 2401,
     [](Driver& d, const std::string& t) {
       return elements::prnTextChinese(d, 0, 0, 0, units(t).c_str(), 1);
     }},
    {"K_Prn_Text_TrueType", 2421,
     [](Driver& d, const std::string& t) {
       return fonts::prnTextTrueType(d, 0, 0, 20, u"DejaVu Sans", 1, 400, 0, 0, 0, t.c_str(), u"A",
                                     1);
     }},
    {"K_Prn_Text_TrueType_Mvel2", 2421,
     [](Driver& d, const std::string& t) {
       return fonts::prnTextTrueTypeMvel2(d, 0, 0, 40, 20, 20, 0, u"DejaVu Sans", 1, 400, 0, 0, 0,
                                          1, t.c_str(), u"A", 1, 0, 0, 0);
     }},
    {"K_Bar2d_PDF417_Mvel", 2019,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dPdf417Mvel(d, 1, 0, 0, KOVA_BARCODE_DESC{}, 0, 0, u"X", t.c_str());
     }},
    {"K_Bar2d_Maxi_Mvel", 2018,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dMaxiMvel(d, 1, 0, 0, KOVA_BARCODE_DESC{}, 0, 0, u"X", t.c_str());
     }},
    // Graphic names taken from file names.
    {"K_Get_Graphic", 2161,
     [](Driver& d, const std::string& t) {
       // The text under test is the file's stem here, so a real file of that name is made first.
       // Its content is a filler, which the plain call accepts as well.
       return graphics::getGraphic(d, 0, 0, 1, 'P', fileNamed(t, ".pcx").c_str());
     }},
    {"K_Get_Graphic_ColorBMP", 2181,
     [](Driver& d, const std::string& t) {
       // This file gets the bytes of the logo, so that a genuine bitmap stands behind the name
       // under test.
       return graphics::getGraphicColorBMP(d, 0, 0, 1, 'B',
                                           fileNamed(t, ".bmp", logoBmp().c_str()).c_str());
     }},
    // The name a label format is stored under.
    {"K_Print_Out_MORVELL", 2321,
     [](Driver& d, const std::string& t) {
       // The text is the name argument, next to last; the numbers around it stay the same for bad
       // and plain texts.
       return core::printOutMorvell(d, 0, 1, 0, 1, 1, 1, 1, t.c_str(), 0);
     }},
    // Soft-font text.
    {"K_Make_SoftFont", 2385,
     [](Driver& d, const std::string& t) {
       return fonts::makeSoftFont(d, 0, 0, 1, 100, 1, 1, 203, dejaVu(), units(t).c_str(), 1);
     }},
    {"K_Prn_Text_SoftFont", 2385,
     [](Driver& d, const std::string& t) {
       return fonts::prnTextSoftFont(d, 0, 0, 1, 100, 1, 1, units(t).c_str());
     }},
    // Symbol data outside terminator mode.
    {"K_Bar2d_QR_M", 2731,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dQrM(d, 0, 0, 1, 1, 5, 2, 'M', 0, 'A', 'N', 0, units(t).c_str());
     }},
    {"K_Bar2d_QR_A", 2731,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dQrA(d, 0, 0, 1, '1', 5, 'N', 0, units(t).c_str());
     }},
    {"K_Bar2d_PDF417_Ori", 2021,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dPdf417Ori(d, 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'N', 0,
                                        units(t).c_str());
     }},
    {"K_Bar2d_Maxi_Ori", 2001,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dMaxiOri(d, 0, 0, 1, 0, 0, 0, 0, 'B', 0, units(t).c_str());
     }},
    {"K_Bar2d_DataMatrix", 2005,
     [](Driver& d, const std::string& t) {
       // The N selects the mode without a terminator, in which a line break would end the record.
       // With T and 31 in its place the same function takes a CR LF, as the terminator test below
       // shows.
       return symbols2d::bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'N', 0, units(t).c_str());
     }},
    {"K_Bar2d_RSS data", 2701,
     [](Driver& d, const std::string& t) {
       return symbols2d::bar2dRss(d, 0, 0, 1, 1, 0, 'R', 0, 0, units(t).c_str(), nullptr);
     }},
    {"K_Bar2d_RSS second data", 2701,
     [](Driver& d, const std::string& t) {
       // The first data is a plain 1, so a refusal can only be due to the second one.
       return symbols2d::bar2dRss(d, 0, 0, 1, 1, 0, 'E', 0, 2, u"1", units(t).c_str());
     }},
    // Texts that were refused for a CR or LF already, now for an STX as well.
    {"K_Prn_Text_MORVELL name", 2381,
     [](Driver& d, const std::string& t) {
       // Kind 2 writes the name into the job twice, in the quoted line and after the @ of the
       // record, while the data is left out. The name is therefore the text to test.
       return elements::prnTextMorvell(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u"1", 2, units(t).c_str(),
                                       u"T", 0, 0);
     }},
    {"K_Prn_Barcode_MORVELL data", 2341,
     [](Driver& d, const std::string& t) {
       // Kind 0 writes the data itself, so the name and text can stay empty.
       return elements::prnBarcodeMorvell(d, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, units(t).c_str(), 0,
                                          u"", u"", 0, 0);
     }},
    {"K_Print_Form", 2281,
     [](Driver& d, const std::string& t) {
       return settings::printForm(d, 0, 1, 1, 1, 1, units(t).c_str());
     }},
    {"K_Set_Form", 2521,
     [](Driver& d, const std::string& t) {
       // The file name is fixed and harmless; the text goes into the name argument alone. The file
       // is written anew for each call.
       return settings::setForm(d, fileNamed("form", ".kova").c_str(), units(t).c_str(), 1);
     }},
};

// Runs each row with the four bad texts and then with the plain one. A new function that writes a
// caller's text into the job is covered by adding a row.
TEST(Injection, CommandBytesInNamesTextsAndDataAreRefusedWithNothingAppended) {
  for (const Target& target : kTargets) {
    for (const char* bad : kInjected) {
      // A fresh connection for each text keeps the remains of one call from hiding or causing a
      // failure in the next.
      RecordingDriver t;
      ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
      EXPECT_EQ(target.call(t.d, bad), target.code) << target.function << " " << escaped(bad);
      // This check finds bytes sent straight to the port. The print that follows brings out what
      // was only buffered, so comparing with the empty job covers both ways.
      EXPECT_TRUE(t.rec->writes.empty()) << target.function;
      ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
      EXPECT_EQ(escaped(t.rec->all()), escaped(kEmptyJob))
          << target.function << " " << escaped(bad);
    }
    RecordingDriver t;
    ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
    // Only the return code is compared, because the records differ from function to function.
    EXPECT_EQ(target.call(t.d, kPlain), 0) << target.function;
  }
  // Done after the whole table, since rows share the folder; an ASSERT that fails earlier leaves
  // it behind.
  std::filesystem::remove_all(folder());
}

TEST(Injection, WorkedRefusalOfAGraphicName) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
  EXPECT_EQ(graphics::loadGraphic(t.d, 10, 10, "AB\r\n\x02qA\r\nCD"), 2241);
  // The text is built from the function, the code with its constant, the general message and,
  // after the last semicolon, the exact reason.
  EXPECT_EQ(core::lastErrorText(t.d),
            L"K_Load_Graphic() returned 2241 (KOVA_E_LOAD_GRAPHIC_VARIABLE): Variable is error!; "
            L"name holds a CR, LF or STX, which would end the record or start a command");
  // Accepted on the same connection after the refusal, as the record 1Y1100000100010ABCD, whose
  // last eight digits before the name are the two positions, 0010 and 0010.
  EXPECT_EQ(graphics::loadGraphic(t.d, 10, 10, "ABCD"), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(t.rec->all()),
            escaped("\x02Q\r\n\x02L\r\nD11\r\n1Y1100000100010ABCD\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST(Injection, TerminatorModeCarriesLineBreaksInSymbolData) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
  // Terminator 31 is written in hex as the line T1f ahead of the record, and the byte 0x1f closes
  // the data. The CR LF between A and B is then plain content, not the end of the record.
  EXPECT_EQ(symbols2d::bar2dDataMatrix(t.d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'T', 31, u"A\r\nB"), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(t.rec->all()),
            escaped("\x02Q\r\n\x02L\r\nD11\r\nT1f\r\n1W1c11000000000002000000"
                    "000A\r\nB\x1f\r\n^01\r\nQ0001\r\nE\r\n"));
}

// These two functions take whole commands from the caller, so STX, CR and LF must pass unchanged.
// Both commands land after the queue command and before the label head.
TEST(Injection, RawCommandTextsStayRaw) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"label.kova"), 0);
  EXPECT_EQ(settings::initialSetting(t.d, 0, u"\x02KI7\r\n"), 0);
  // The literal is split because a hex escape takes in all hex digits that follow: c0100 would
  // otherwise become part of the \x02.
  EXPECT_EQ(settings::setLabelLengthGap(t.d,
                                        "\x02"
                                        "c0100\r\n"),
            0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(t.rec->all()), escaped("\x02Q\r\n\x02KI7\r\n\x02"
                                           "c0100\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

}  // namespace
}  // namespace kova
