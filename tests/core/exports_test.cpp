// The exported functions of the shared library, called as a host calls them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kova/kova.h"
#include "support/escape.h"
#include "support/files.h"
#include "support/shared_library.h"

namespace kova {
namespace {

using test::escaped;
using test::readFile;

using test::SharedLibrary;

// Prints two labels on one connection, the second through the older name, to show that both names
// work on the same connection and settings.
TEST_F(SharedLibrary, WorkedExampleThroughTheFilePort) {
  // The process id keeps test processes that run at the same time from writing to the same file.
  const std::string path = "/tmp/kova-exports-" + std::to_string(getpid()) + ".kova";
  // Copies char by char, which is right because this path is plain ASCII.
  const std::wstring wpath(path.begin(), path.end());
  auto createPrn = KOVA_EXPORTED(K_CreatePrn);
  auto setDarkness = KOVA_EXPORTED(K_Set_Darkness);
  auto printOut = KOVA_EXPORTED(K_Print_Out);
  auto legacyPrintOut = KOVA_EXPORTED(Print_Out);
  auto closePrn = KOVA_EXPORTED(K_ClosePrn);
  // The calls up to the close build on one another, so the first failure ends the test.
  ASSERT_EQ(createPrn(0, wpath.c_str()), 0);
  ASSERT_EQ(setDarkness(12), 0);
  ASSERT_EQ(printOut(7, 1, 1, 1, 1), 0);
  // No darkness is set again before this call, so the second label shows whether the first setting
  // was carried over.
  ASSERT_EQ(legacyPrintOut(7, 1, 1, 1, 1), 0);
  // The close comes before the read, so that the file holds the output of both prints.
  closePrn();
  // \x02Q appears once, ahead of the first label, and H12 only in the first: the darkness applies
  // to one label and is gone from the next.
  EXPECT_EQ(escaped(readFile(path)), escaped("\x02Q\r\n\x02L\r\nH12\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"
                                             "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  unlink(path.c_str());
}

// A host that prints to a file never loads the spooler's library: it is neither needed by the
// shared library nor loaded by an open of another kind of port.
TEST_F(SharedLibrary, SpoolerLibraryStaysUnloadedWithoutASpoolerPort) {
  const std::string path = "/tmp/kova-nocups-" + std::to_string(getpid()) + ".kova";
  const std::wstring wpath(path.begin(), path.end());
  ASSERT_EQ(KOVA_EXPORTED(K_CreatePrn)(0, wpath.c_str()), 0);
  // A label is printed as well, so that the check below covers opening, printing and closing and
  // not just the open.
  ASSERT_EQ(KOVA_EXPORTED(K_Print_Out)(1, 1, 1, 1, 1), 0);
  KOVA_EXPORTED(K_ClosePrn)();
  unlink(path.c_str());
  // RTLD_NOLOAD returns a handle only if the library is already in the process and does not load
  // it otherwise, so the check cannot cause what it looks for.
  void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(cups, nullptr);
  // A handle obtained this way still counts as a reference, which has to be given back.
  if (cups) dlclose(cups);
}

// Compares addresses, not behaviour: equal addresses mean one function under two names, so a
// wrapper with the same effect would fail.
TEST_F(SharedLibrary, LegacyNamesAreTheSameFunctions) {
  // The older name comes first and the current one second, the order in which the export list
  // writes them around its equals sign.
  const char* pairs[][2] = {{"Bar2d_Maxi", "K_Bar2d_Maxi"},
                            {"Bar2d_PDF417", "K_Bar2d_PDF417"},
                            {"Clear_Memory", "K_Clear_Memory"},
                            {"ClosePrn", "K_ClosePrn"},
                            {"CreatePrn", "K_CreatePrn"},
                            {"Del_Graphic", "K_Del_Graphic"},
                            {"Draw_Box", "K_Draw_Box"},
                            {"Draw_Line", "K_Draw_Line"},
                            {"Feed_Label", "K_Feed_Label"},
                            {"Get_Graphic", "K_Get_Graphic"},
                            {"Get_Graphic_ColorBMP", "K_Get_Graphic_ColorBMP"},
                            {"Load_Graphic", "K_Load_Graphic"},
                            {"Print_Form", "K_Print_Form"},
                            {"Print_Out", "K_Print_Out"},
                            {"Prn_Barcode", "K_Prn_Barcode"},
                            {"Prn_Text", "K_Prn_Text"},
                            {"Prn_Text_TrueType", "K_Prn_Text_TrueType"},
                            {"Set_Backfeed", "K_Set_Backfeed"},
                            {"Set_Cutting", "K_Set_Cutting"},
                            {"Set_Darkness", "K_Set_Darkness"},
                            {"Set_Feed", "K_Set_Feed"},
                            {"Set_Form", "K_Set_Form"},
                            {"Set_Margin", "K_Set_Margin"},
                            {"Set_Sensor_Mode", "K_Set_Sensor_Mode"},
                            {"Set_Speed", "K_Set_Speed"},
                            {"Set_Syssetting", "K_Set_Syssetting"},
                            {"Set_Unit", "K_Set_Unit"},
                            {"Initial_Setting", "K_Initial_Setting"}};
  // A set, so that neither the order of the table nor that of the list matters in the final
  // comparison.
  std::set<std::pair<std::string, std::string>> checked;
  for (auto& p : pairs) {
    // Checked first because two missing names would both give null and pass the comparison below
    // as equal.
    ASSERT_NE(dlsym(lib, p[1]), nullptr) << p[1];
    EXPECT_EQ(dlsym(lib, p[0]), dlsym(lib, p[1])) << p[0];
    checked.emplace(p[0], p[1]);
  }
  // These are all the older names of the export list, and no other.
  std::set<std::pair<std::string, std::string>> listed;
  // Read from the source tree, not from the built library, so a new older name in the list fails
  // this test until the table above has it too.
  std::istringstream list(readFile(KOVA_PROJECT_DIR "/src/api/exports.txt"));
  // Matches lines of the form Older = Current, with an optional @ and number and an optional #
  // comment; the two names are captured. A line with a single name has no equals sign and is
  // passed over.
  const std::regex older(R"(^\s*(\w+)\s*=\s*(\w+)\s*(@\d+)?\s*(#.*)?$)");
  std::smatch match;
  for (std::string line; std::getline(list, line);)
    if (std::regex_match(line, match, older)) listed.emplace(match[1], match[2]);
  // Works both ways: a name missing from the table fails, and so does a table entry that the list
  // does not have.
  EXPECT_EQ(checked, listed);
  // This name must not be exported at all, under the older scheme or otherwise.
  EXPECT_EQ(dlsym(lib, "On_WriteToBuffer"), nullptr);
}

// Every exported function that needs an open connection, called before the first open and after
// a close: it returns 3080 and shows "The printer is not opened." with its own caption; a function
// without a result refuses the same way and returns nothing. The arguments are valid where the
// row says nothing else: the connection is looked at before any argument.
TEST_F(SharedLibrary, EveryFunctionThatNeedsAConnectionRefusesWithoutOne) {
  // Holds copies of the texts, so that the checks after a call do not depend on the library's
  // pointers still being valid.
  struct Shown {
    std::wstring text, caption;
    int style;
  };
  std::vector<Shown> shown;
  // The handler captures nothing, so it converts to a plain function pointer; the list of messages
  // reaches it through the user pointer instead.
  KOVA_EXPORTED(K_Set_MessageHandler)
  (
      [](const wchar_t* text, const wchar_t* caption, int style, void* user) {
        static_cast<std::vector<Shown>*>(user)->push_back({text, caption, style});
      },
      &shown);
  // Switched on before the rows run, because they check the message as well as the return code.
  ASSERT_EQ(KOVA_EXPORTED(K_Set_DebugDialog)(1), 0);

  // Stands for no return code; the loop skips the code check for it but still checks the message.
  constexpr int kNoResult = -1;
  // The caption is listed per row because it is not always the name of the function called.
  struct Row {
    const char* call;
    const wchar_t* caption;
    std::function<int()> run;
  };
// The macro turns the call into text as well as code: K_Set_Darkness with 5 is reported as
// K_Set_Darkness(5). The closure captures by reference, so font, desc, dib and face have to
// outlive the rows.
#define ROW(caption, name, ...)                                                           \
  Row {                                                                                   \
#name "(" #__VA_ARGS__ ")", caption, [&] { return KOVA_EXPORTED(name)(__VA_ARGS__); } \
  }
// Separate from ROW because a call without a result cannot be returned as an int.
#define VOID_ROW(caption, name)            \
  Row {                                    \
#name "()", caption, [&] {               \
      KOVA_EXPORTED(name)();                      \
      return kNoResult;                      \
    } \
  }
  KOVA_LOGFONTW font{};
  font.lfHeight = -10;
  font.lfWeight = 400;
  // Copies the 11 characters without a terminator; the zeros from font{} supply it.
  std::copy_n(u"DejaVu Sans", 11, font.lfFaceName);
  // Left zeroed, as the two rows that use it must be refused before its content matters.
  const KOVA_BARCODE_DESC desc{};
  // A 1 x 1 bitmap: 40-byte header (1 bit a pixel), two colours, one row of four bytes.
  uint8_t dib[52] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0};
  // Bytes 40 to 43 are the first colour and 44 to 47 the second, so this makes the second white
  // and leaves the first black. The row of pixels fills bytes 48 to 51, which gives 52 in total.
  dib[44] = dib[45] = dib[46] = 0xFF;
  const wchar_t* face = L"DejaVu Sans";
  // Several functions appear twice, once with valid and once with invalid arguments, as
  // K_Set_Prncomport_PC does with seven 99s. Both must give 3080, which shows that the connection
  // is checked first. Some captions differ from the function's name: K_Set_LabelVer shows
  // K_Set_VerCer().
  const Row rows[] = {
      // The driver core.
      ROW(L"K_Set_Prncomport_PC()", K_Set_Prncomport_PC, 6, 8, 0, 0, 0, 0, 0),
      ROW(L"K_Set_Prncomport_PC()", K_Set_Prncomport_PC, 99, 99, 99, 99, 99, 99, 99),
      ROW(L"K_Set_ProcessDlg()", K_Set_ProcessDlg, 1),
      ROW(L"K_Print_Out()", K_Print_Out, 0, 1, 1, 1, 1),
      ROW(L"K_Print_Out()", K_Print_Out, 0, 9, 9, 0, 0),
      ROW(L"K_Print_Out_MORVELL()", K_Print_Out_MORVELL, 0, 1, 0, 1, 1, 1, 1, "F", 0),
      ROW(L"K_Print_Out_MORVELL()", K_Print_Out_MORVELL, 0, 1, 0, 1, 1, 1, 1, nullptr, 0),
      ROW(L"K_Feed_Label()", K_Feed_Label),
      ROW(L"K_Clear_Memory()", K_Clear_Memory),
      ROW(L"K_Clear_MemoryEx()", K_Clear_MemoryEx, 1),
      ROW(L"K_Clear_MemoryEx()", K_Clear_MemoryEx, 9),
      // Label-format and system settings, stored forms.
      ROW(L"K_Set_Darkness()", K_Set_Darkness, 5),
      ROW(L"K_Set_Speed()", K_Set_Speed, 'A'),
      ROW(L"K_Set_Margin()", K_Set_Margin, 1, 1),
      VOID_ROW(L"K_Set_Mirror()", K_Set_Mirror),
      ROW(L"K_Set_Backfeed()", K_Set_Backfeed, 300),
      ROW(L"K_Set_Feed()", K_Set_Feed, 'A'),
      ROW(L"K_Set_FlashMemory()", K_Set_FlashMemory, 1),
      ROW(L"K_Set_Sensor_Mode()", K_Set_Sensor_Mode, 'e', 0),
      ROW(L"K_Set_Syssetting()", K_Set_Syssetting, 1, 0, 0, 0, 0),
      ROW(L"K_Set_Unit()", K_Set_Unit, 'm'),
      ROW(L"K_Set_Gap()", K_Set_Gap, 1),
      ROW(L"K_Set_VerCer()", K_Set_LabelVer, 1),
      ROW(L"K_Set_Label_Length_Gap()", K_Set_Label_Length_Gap, "x"),
      ROW(L"K_Set_Prncomport()", K_Set_Prncomport, 5, 0, 8, 1),
      ROW(L"K_Print_Form()", K_Print_Form, 0, 1, 1, 1, 1, L"A"),
      ROW(L"K_Set_Form()", K_Set_Form, L"/dev/null", L"F", 1),
      ROW(L"K_Initial_Setting()", K_Initial_Setting, 0, L"x"),
      // Label elements.
      ROW(L"K_Prn_Text()", K_Prn_Text, 0, 0, 1, 1, 0, 1, 1, 'N', 0, L"A"),
      ROW(L"K_Prn_Text_MORVELL()", K_Prn_Text_MORVELL, 0, 0, 1, 1, 0, 1, 1, 'N', 0, L"A", 0, L"",
          L"", 0, 0),
      ROW(L"K_Prn_Barcode()", K_Prn_Barcode, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, L"A"),
      ROW(L"K_Prn_Barcode_MORVELL()", K_Prn_Barcode_MORVELL, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, L"A", 0,
          L"", L"", 0, 0),
      ROW(L"K_Draw_Line()", K_Draw_Line, 'N', 0, 0, 0, 0),
      ROW(L"K_Draw_Box()", K_Draw_Box, 'N', 0, 0, 0, 0, 0, 0),
      ROW(L"K_Draw_Diagonal()", K_Draw_Diagonal, 1, 0, 0, 8, 8, 1, 0, "D"),
      ROW(L"K_Draw_Ellipse()", K_Draw_Ellipse, 1, 0, 0, 8, 8, 1, 0, "E"),
      ROW(L"K_Open_ChineseFont()", K_Open_ChineseFont, "/tmp"),
      ROW(L"K_Prn_Text_Chinese()", K_Prn_Text_Chinese, 0, 0, 0, L"CN", nullptr, 1),
      // Two-dimensional symbols.
      ROW(L"On_Bar2d_QR_M()", K_Bar2d_QR_M, 0, 0, 1, 1, 0, 2, 'M', 0, 'A', 'N', 0, L"1"),
      ROW(L"On_Bar2d_QR_M()", K_Bar2d_QR_M, -1, 0, 1, 1, 0, 2, 'M', 0, 'A', 'N', 0, L"1"),
      ROW(L"On_Bar2d_QR_A()", K_Bar2d_QR_A, 0, 0, 1, '1', 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_QR_A()", K_Bar2d_QR_A, 0, 0, 1, '0', 0, 'N', 0, nullptr),
      ROW(L"On_Bar2d_PDF417()", K_Bar2d_PDF417, 0, 0, 1, 1, 'F', 0, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_PDF417()", K_Bar2d_PDF417, -1, 0, 1, 1, 'F', 0, 0, 1, 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_PDF417()", K_Bar2d_PDF417_Ori, 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_Maxi()", K_Bar2d_Maxi, 0, 0, 0, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_Maxi()", K_Bar2d_Maxi, 0, 0, -1, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"On_Bar2d_Maxi()", K_Bar2d_Maxi_Ori, 0, 0, 1, 0, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"K_Bar2d_DataMatrix()", K_Bar2d_DataMatrix, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"K_Bar2d_DataMatrix()", K_Bar2d_DataMatrix, 0, 0, 1, 1, 1, 140, 0, 0, 0, 'N', 0, L"1"),
      ROW(L"K_Bar2d_RSS()", K_Bar2d_RSS, 0, 0, 1, 1, 1, 'R', 1, 0, L"1", nullptr),
      ROW(L"K_Bar2d_RSS()", K_Bar2d_RSS, 0, 0, 1, 1, 1, 'x', 1, 0, L"1", nullptr),
      ROW(L"K_Bar2d_PDF417_Mvel()", K_Bar2d_PDF417_Mvel, 1, 0, 0, desc, 0, 0, L"X", "A"),
      ROW(L"K_Bar2d_Maxi_Mvel()", K_Bar2d_Maxi_Mvel, 1, 0, 0, desc, 0, 0, L"X", "A"),
      // Graphics.
      ROW(L"K_Get_Graphic_ColorBMP()", K_Get_Graphic_ColorBMP, 0, 0, 1, 'B', L"/nonexistent.bmp"),
      // The bitmap in memory refuses its arguments with the caption of the file variant.
      ROW(L"K_Get_Graphic_ColorBMP()", K_Get_Graphic_ColorBMP_Mem, 0, 0, 0, 0, 1, 'B', "M", dib),
      ROW(L"K_Get_Graphic()", K_Get_Graphic, 0, 0, 1, 'P', L"/nonexistent.pcx"),
      ROW(L"K_Load_Graphic()", K_Load_Graphic, 0, 0, "A"),
      ROW(L"K_Del_Graphic()", K_Del_Graphic, 1, "A"),
      ROW(L"K_Del_Graphic()", K_Del_Graphic2, 1, "A", 0),
      // Rendered text and soft fonts.
      ROW(L"K_Make_SoftFont()", K_Make_SoftFont, 0, 0, 1, 100, 1, 1, 203, font, L"a", 1),
      ROW(L"K_Prn_Text_SoftFont()", K_Prn_Text_SoftFont, 0, 0, 1, 100, 1, 1, L"a"),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType, 0, 0, -24, face, 1, 400, 0, 0, 0, "G", L"x",
          1),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType_W, 0, 0, -24, 0, face, 1, 400, 0, 0, 0, "G",
          L"x", 1),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType_Uni, 0, 0, -24, face, 1, 400, 0, 0, 0, "G",
          L"x", 0, 1),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType_UniB, 0, 0, -24, face, 1, 400, 0, 0, 0, "G",
          L"x", 0, 1),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType_Mvel, 0, 0, -24, 0, face, 1, 400, 0, 0, 0, 1,
          "G", L"x", 1, 0, 0, 0),
      ROW(L"On_Text_TrueType()", K_Prn_Text_TrueType_Mvel2, 0, 0, 9, 9, -24, 0, face, 1, 400, 0, 0,
          0, 1, "G", L"x", 1, 0, 0, 0),
  };
#undef ROW
#undef VOID_ROW

  const std::string path = ::testing::TempDir() + "kova-closed-" + std::to_string(getpid());
  const std::wstring wpath(path.begin(), path.end());
  // The same rows run twice; only the open and close at the end of the first pass make the second
  // one "after a close".
  for (const char* when : {"before the first open", "after a close"}) {
    SCOPED_TRACE(when);
    for (const Row& row : rows) {
      // Emptied before each call, so that the count below belongs to this row alone.
      shown.clear();
      const int rc = row.run();
      if (rc != kNoResult) {
        EXPECT_EQ(rc, 3080) << row.call;
      }
      // Exactly one message: a second one would mean that the call went on to its arguments after
      // the refusal. It is an ASSERT because the lines below read shown[0].
      ASSERT_EQ(shown.size(), 1u) << row.call;
      EXPECT_EQ(shown[0].text, L"The printer is not opened.") << row.call;
      EXPECT_EQ(shown[0].caption, row.caption) << row.call;
      EXPECT_EQ(shown[0].style, 48) << row.call;
    }
    // The port has to open for real here, or the second pass would only repeat the state of the
    // first.
    ASSERT_EQ(KOVA_EXPORTED(K_CreatePrn)(0, wpath.c_str()), 0);
    KOVA_EXPORTED(K_ClosePrn)();
  }
  // The refused calls left nothing behind for a later connection.
  ASSERT_EQ(KOVA_EXPORTED(K_CreatePrn)(0, wpath.c_str()), 0);
  ASSERT_EQ(KOVA_EXPORTED(K_Print_Out)(0, 1, 1, 1, 1), 0);
  KOVA_EXPORTED(K_ClosePrn)();
  // A plain label, without the H line of the refused K_Set_Darkness or the M line of the refused
  // K_Set_Mirror.
  EXPECT_EQ(escaped(readFile(path)), escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  unlink(path.c_str());
  KOVA_EXPORTED(K_Set_DebugDialog)(0);
  // Removed before the test returns, because the handler's user pointer leads to the local list of
  // messages.
  KOVA_EXPORTED(K_Set_MessageHandler)(nullptr, nullptr);
}

TEST_F(SharedLibrary, NullTextsAndTheVersion) {
  // A null path is refused with a code of its own.
  EXPECT_EQ(KOVA_EXPORTED(K_CreatePrn)(0, nullptr), 1006);
  // The open before it failed, so this also shows that a close without a connection returns
  // normally.
  KOVA_EXPORTED(K_ClosePrn)();
  // Turned into a string so that the text is compared and not the pointer.
  EXPECT_EQ(std::wstring(KOVA_EXPORTED(K_Get_DLL_Version)(0)), L"Version: 4.03 QZ");
  // An argument without a text gives a null pointer, not an empty string, so a host has to check
  // before reading it.
  EXPECT_EQ(KOVA_EXPORTED(K_Get_DLL_Version)(7), nullptr);
}

}  // namespace
}  // namespace kova
