// The exported functions as a host calls them: each row is one call through its exported name in
// the shared library, on a connection of its own to the file port, and the whole file that
// connection wrote. The component tests judge the records; these rows judge that every argument
// reaches its place, that wide texts arrive converted, and that each name leads to its function.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kova/kova.h"
#include "support/escape.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/shared_library.h"

namespace kova::test {
namespace {

using namespace std::string_literals;

// The first job of a connection with these records only.
std::string label(const std::string& records) {
  // The two empty arguments leave out what the rows of Settings put there: commands that go ahead
  // of the label, such as \x02m, and settings lines inside it, such as H12. With empty records the
  // result is the plain label that a refused call must leave.
  return firstJobBytes("", "", records);
}

// Widens one char at a time by value, so it is right for ASCII only. A UTF-8 name would turn into
// one wrong character per byte, which is why the wide path row below adds its name as a wide
// literal.
std::wstring wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// The call is kept as a closure because it may run only after run() has loaded the library and
// opened the port.
struct Row {
  const char* what;
  std::function<int()> call;
  // Compared with what the closure returns; the row of a function without a result returns 0
  // itself.
  int rc;
  // A refused call followed by a print still expects label(""), which shows that it left no bytes
  // in the label.
  std::string file;     // every byte the connection wrote, its jobs in order
  // Set for the K_Print_Form rows, where a further print would append a second label to the
  // expected bytes.
  bool prints = false;  // the call prints; otherwise K_Print_Out(0, 1, 1, 1, 1) follows it
};

// Replaces the base fixture's one load per test with a load and an unload around each row.
class Entries : public SharedLibrary {
 protected:
  // The library is loaded afresh for every row, so that no setting of one row reaches the next.
  void SetUp() override {}
  // The order matters: load, open, call, print, close, read, unload. The return code and the file
  // are checked separately, so a wrong code still shows what was written.
  void run(const std::vector<Row>& rows) {
    // The rows share one path, while the expected bytes cover a single row, so the comparison
    // relies on each open starting the file anew.
    const std::string path = dir.file("job.kova");
    for (const Row& row : rows) {
      // A failure in this shared loop would otherwise point at the same line for every row; the
      // trace adds the row's name.
      SCOPED_TRACE(row.what);
      load();
      // Without an open port no later check of the row means anything, so a failure here ends the
      // whole run, including the rows that follow.
      ASSERT_EQ(KOVA_EXPORTED(K_CreatePrn)(0, wide(path).c_str()), 0);
      EXPECT_EQ(row.call(), row.rc);
      if (!row.prints) {
        // Elements and settings show up in a label only once it is printed. These arguments give
        // the plain ending ^01, Q0001, E.
        EXPECT_EQ(KOVA_EXPORTED(K_Print_Out)(0, 1, 1, 1, 1), 0);
      }
      // The file is read after the close, so that the comparison covers the connection's whole
      // output.
      KOVA_EXPORTED(K_ClosePrn)();
      // Both sides are escaped so that control bytes such as \x02 and bytes above 0x7F stay
      // readable in a failure message.
      EXPECT_EQ(escaped(readFile(path)), escaped(row.file));
      unload();
    }
  }

  // A fixture object is built for each test, so the tests do not share this directory; the rows of
  // one test do, along with the input files written before run().
  TempDir dir;
};

// The arguments differ in value so that a swap shows. In the first row 10, 20, 1, 2 become 1, 2,
// then 1 and 1, then 000, 0020 and 0010: the second position is written before the first.
TEST_F(Entries, LabelElements) {
  // Sizes above 9 become letters, as 10 gives A and 12 gives C. Mode 'A' with 1 adds the line +01
  // after the record, and 'm' puts an M line before and after it, so that mirroring ends with the
  // element.
  run({
      {"K_Prn_Text",
       [&] { return KOVA_EXPORTED(K_Prn_Text)(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC"); }, 0,
       label("121100000200010ABC\r\n")},
      {"K_Prn_Text increment",
       [&] { return KOVA_EXPORTED(K_Prn_Text)(40, 150, 3, 9, 12, 10, 2, 'A', 1, L"No.007"); }, 0,
       label("39A201201500040No.007\r\n+01\r\n")},
      {"K_Prn_Text mirrored",
       [&] { return KOVA_EXPORTED(K_Prn_Text)(0, 0, 1, 1, 0, 1, 1, 'm', 0, L"X"); }, 0,
       label("M\r\n111100000000000X\r\nM\r\n")},
      {"K_Prn_Text_MORVELL",
       [&] {
         // With 1 ahead of V1, the text ABC is dropped and @V1 takes its place in the record. The
         // name, L"Count" and the final 2 form the line "V1Count"+2, which must come before the
         // record that refers to it.
         return KOVA_EXPORTED(K_Prn_Text_MORVELL)(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC", 1, L"V1",
                                                  L"Count", 0, 2);
       },
       0, label("\"V1Count\"+2\r\n121100000200010@V1\r\n")},
      {"K_Prn_Barcode",
       [&] { return KOVA_EXPORTED(K_Prn_Barcode)(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12345"); },
       0, label("1E521000050010012345\r\n")},
      {"K_Prn_Barcode increment",
       [&] {
         // The pair 1, 3 is written in reverse as 31, then 80 as 080, 30 as 0030 and 20 as 0020,
         // which gives 1B31, 080, 0030, 0020 and the data.
         return KOVA_EXPORTED(K_Prn_Barcode)(20, 30, 1, 'B', 1, 3, 80, 'A', 1, L"01234567890");
       },
       0, label("1B310800030002001234567890\r\n+01\r\n")},
      {"K_Prn_Barcode rotated",
       [&] { return KOVA_EXPORTED(K_Prn_Barcode)(5, 5, 2, 'V', 0, 12, 50, 'N', 0, L"A"); }, 0,
       label("2vC005000050005A\r\n")},
      {"K_Prn_Barcode bad type",
       [&] { return KOVA_EXPORTED(K_Prn_Barcode)(0, 0, 1, 'U', 1, 1, 1, 'N', 0, L"1"); }, 2367,
       label("")},
      {"K_Prn_Barcode_MORVELL",
       [&] {
         // With 5 ahead of V1, the text 12 is kept and @V1 follows it. The empty text and the
         // zeros yield no definition line, unlike in the text row above.
         return KOVA_EXPORTED(K_Prn_Barcode_MORVELL)(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12", 5,
                                                     L"V1", L"", 0, 0);
       },
       0, label("1E521000050010012@V1\r\n")},
      {"K_Draw_Box", [&] { return KOVA_EXPORTED(K_Draw_Box)('N', 10, 20, 300, 200, 5, 5); }, 0,
       label("1X1100000200010b0300020000050005\r\n")},
      {"K_Draw_Line", [&] { return KOVA_EXPORTED(K_Draw_Line)('a', 10, 20, 300, 3); }, 0,
       label("A2\r\n1X1100000200010l03000003\r\nA1\r\n")},
      // Wide text in the code page of K_Set_CodePage: GBK, then the default page, which lacks it.
      {"K_Prn_Text in GBK",
       [&] {
         EXPECT_EQ(KOVA_EXPORTED(K_Set_CodePage)(936), 0);
         // Each character becomes two bytes: U+4E2D gives D6 D0 and U+6587 gives CE C4.
         return KOVA_EXPORTED(K_Prn_Text)(0, 0, 1, 1, 0, 1, 1, 'N', 0, L"\u4E2D\u6587");
       },
       0, label("111100000000000\xD6\xD0\xCE\xC4\r\n")},
      {"K_Prn_Text in Windows-1252",
       [&] { return KOVA_EXPORTED(K_Prn_Text)(0, 0, 1, 1, 0, 1, 1, 'N', 0, L"\u4E2D\u00E9"); }, 0,
       label("111100000000000?\xE9\r\n")},
  });
}

// The rows tell three places apart: ahead of the label, at its head, and at its end.
// K_Set_Margin(10, 0) uses two of them, O0010 ahead and C0000 inside, while K_Set_Cutting(3) adds
// :0003 after the Q line.
TEST_F(Entries, Settings) {
  // A saved label, stored as a form: cut before its Q line, the store line after.
  const std::string saved = dir.file("saved.kova");
  // Q0002 and E are here to be dropped: K_Set_Form expects sBF1 in their place, where B comes from
  // module 2 and F1 is the form's name.
  writeFile(saved, "\x02L\r\nD11\r\n121100000200010ABC\r\nQ0002\r\nE\r\n");
  // Literals such as "\x02" "c0025" are split because a hex escape takes in every hex digit after
  // it; joined, the c and the digits would become part of the escape.
  run({
      {"K_Set_Darkness", [&] { return KOVA_EXPORTED(K_Set_Darkness)(12); }, 0,
       firstJobBytes("", "H12\r\n")},
      {"K_Set_Speed", [&] { return KOVA_EXPORTED(K_Set_Speed)('b'); }, 0,
       firstJobBytes("", "PB\r\n")},
      {"K_Set_Margin", [&] { return KOVA_EXPORTED(K_Set_Margin)(10, 0); }, 0,
       firstJobBytes("\x02O0010\r\n", "C0000\r\n")},
      {"K_Set_Mirror",
       [&] {
         // This function returns nothing, so the 0 below only satisfies the row, and the M line in
         // the file is the real check.
         KOVA_EXPORTED(K_Set_Mirror)();
         return 0;
       },
       0, label("M\r\n")},
      {"K_Set_Logic", [&] { return KOVA_EXPORTED(K_Set_Logic)(2); }, 0,
       firstJobBytes("", "A2\r\n")},
      {"K_Set_Cutting", [&] { return KOVA_EXPORTED(K_Set_Cutting)(3); }, 0,
       firstJobBytes("", "", "", "^01\r\nQ0001\r\n:0003\r\nE\r\n")},
      {"K_Set_Backfeed", [&] { return KOVA_EXPORTED(K_Set_Backfeed)(220); }, 0,
       firstJobBytes("\x02"
                     "f220\r\n",
                     "")},
      {"K_Set_Feed", [&] { return KOVA_EXPORTED(K_Set_Feed)('a'); }, 0,
       firstJobBytes("\x02SA\r\n", "")},
      {"K_Set_FlashMemory", [&] { return KOVA_EXPORTED(K_Set_FlashMemory)(1); }, 0,
       firstJobBytes("\x02qB\r\n", "")},
      {"K_Set_Sensor_Mode", [&] { return KOVA_EXPORTED(K_Set_Sensor_Mode)('C', 25); }, 0,
       firstJobBytes("\x02"
                     "c0025\r\n",
                     "")},
      {"K_Set_Syssetting", [&] { return KOVA_EXPORTED(K_Set_Syssetting)(2, 1, 400, 1, 1); }, 0,
       firstJobBytes("\x02KI71\r\n\x1BKcMTT\r\n\x02V1\r\n\x02M0400\r\n\x02J\r\n", "z\r\n")},
      {"K_Set_Unit", [&] { return KOVA_EXPORTED(K_Set_Unit)('M'); }, 0,
       firstJobBytes("\x02m\r\n", "")},
      {"K_Set_Gap", [&] { return KOVA_EXPORTED(K_Set_Gap)(3); }, 0,
       firstJobBytes("\x02KI503\r\n", "")},
      {"K_Set_LabelVer", [&] { return KOVA_EXPORTED(K_Set_LabelVer)(812); }, 0,
       firstJobBytes("\x02KW0812\r\n", "")},
      {"K_Set_Label_Length_Gap",
       [&] { return KOVA_EXPORTED(K_Set_Label_Length_Gap)("\x02KL\r\n"); }, 0,
       firstJobBytes("\x02KL\r\n", "")},
      {"K_Set_Prncomport", [&] { return KOVA_EXPORTED(K_Set_Prncomport)(5, 0, 8, 1); }, 0,
       firstJobBytes("\x02KI958N1\r\n", "")},
      {"K_Initial_Setting text",
       [&] { return KOVA_EXPORTED(K_Initial_Setting)(0, L"\x02KX\r\n\u00E9"); }, 0,
       firstJobBytes("\x02KX\r\n\xE9", "")},
      {"K_Initial_Setting bad kind", [&] { return KOVA_EXPORTED(K_Initial_Setting)(2, L"x"); },
       2221, label("")},
      // The form label carries the lasting print mode and cut line like any other label.
      {"K_Print_Form",
       [&] {
         // Checked on the spot, because the row can return only the code of its last call.
         EXPECT_EQ(KOVA_EXPORTED(K_Set_Logic)(2), 0);
         EXPECT_EQ(KOVA_EXPORTED(K_Set_Cutting)(3), 0);
         // A semicolon before a comma keeps the comma in the field, so AB;,CD,EF gives the two
         // lines rAB,CD and rEF. Two commas in a row are refused with 2282, and then the file
         // stays empty, without even the opening \x02Q.
         return KOVA_EXPORTED(K_Print_Form)(0, 1, 1, 2, 1, L"AB;,CD,EF");
       },
       0, "\x02Q\r\n\x02L\r\nrAB,CD\r\nrEF\r\nA2\r\nD11\r\n^01\r\nQ0002\r\n:0003\r\nE\r\n", true},
      {"K_Print_Form two commas",
       [&] { return KOVA_EXPORTED(K_Print_Form)(0, 1, 1, 1, 1, L"A,,B"); }, 2282, "", true},
      {"K_Set_Form", [&] { return KOVA_EXPORTED(K_Set_Form)(wide(saved).c_str(), L"F1", 2); }, 0,
       firstJobBytes("\x02L\r\nD11\r\n121100000200010ABC\r\nsBF1\r\n", "")},
      {"K_Set_Form bad module",
       [&] { return KOVA_EXPORTED(K_Set_Form)(wide(saved).c_str(), L"F1", 3); }, 2521, label("")},
  });
}

TEST_F(Entries, TwoDimensionalSymbols) {
  // A symbol with both texts null is refused with 2701 and leaves a plain label.
  run({
      {"K_Bar2d_QR_M",
       [&] {
         // The 6 is written twice, 50 and 100 become 0050 and 0100, and 2, 'm', 8, 'A' become the
         // prefix 2,M8A, ahead of the data, with the m raised to upper case.
         return KOVA_EXPORTED(K_Bar2d_QR_M)(100, 50, 1, 6, 0, 2, 'm', 8, 'A', 'N', 0, L"ABC123");
       },
       0, label("1W1D66000005001002,M8A,ABC123\r\n")},
      {"K_Bar2d_QR_A",
       [&] { return KOVA_EXPORTED(K_Bar2d_QR_A)(100, 50, 1, '6', 0, 'A', 1, L"123"); }, 0,
       label("1W1d6600000500100123\r\n+01\r\n")},
      // QR data goes as UTF-8, characters beyond the first plane included.
      {"K_Bar2d_QR_A UTF-8",
       [&] { return KOVA_EXPORTED(K_Bar2d_QR_A)(0, 0, 1, '1', 0, 'N', 0, L"\u00C4\U0001F600"); }, 0,
       label("1W1d1100000000000\xC3\x84\xF0\x9F\x98\x80\r\n")},
      {"K_Bar2d_PDF417",
       [&] {
         // The pair 3, 2 is written as 23, 'f' is raised to F, and the 2, 0, 0, 5 after it become
         // 2, 00, 00 and 05.
         return KOVA_EXPORTED(K_Bar2d_PDF417)(100, 50, 3, 2, 'f', 2, 0, 0, 5, 'N', 0, L"ABC123");
       },
       0, label("1z2300000500100F2000005ABC123\r\n")},
      {"K_Bar2d_PDF417_Ori",
       [&] {
         // The data holds a line break, so it needs an end mark of its own: 'T' with 31 announces
         // it in hex as T1f, and the byte \x1F closes the data. The Maxi row does the same with
         // 30, as T1e and \x1E.
         return KOVA_EXPORTED(K_Bar2d_PDF417_Ori)(100, 50, 2, 3, 2, 'T', 5, 10, 12, 4, 'T', 31,
                                                  L"AB\r\nCD");
       },
       0, label("T1f\r\n2z2300000500100T5101204AB\r\nCD\x1F\r\n")},
      {"K_Bar2d_Maxi",
       [&] { return KOVA_EXPORTED(K_Bar2d_Maxi)(100, 50, 123, 45, 840, 1, 'N', 0, L"ABC"); }, 0,
       label("1u0000000500100001230045840001ABC\r\n")},
      {"K_Bar2d_Maxi_Ori",
       [&] { return KOVA_EXPORTED(K_Bar2d_Maxi_Ori)(0, 0, 3, 0, 0, 276, 3, 'T', 30, L"X\r\nY"); },
       0, label("T1e\r\n3u0000000000000000000000276003X\r\nY\x1E\r\n")},
      {"K_Bar2d_DataMatrix",
       [&] {
         // The 10 becomes the letter A, 200 stays three digits, and the two 16s are padded to 016.
         // Mode 'A' with 1 again adds +01.
         return KOVA_EXPORTED(K_Bar2d_DataMatrix)(10, 20, 1, 10, 3, 200, 0, 16, 16, 'A', 1,
                                                  L"LOT0042");
       },
       0, label("1W1cA3000002000102000016016LOT0042\r\n+01\r\n")},
      {"K_Bar2d_RSS",
       [&] { return KOVA_EXPORTED(K_Bar2d_RSS)(20, 10, 2, 3, 80, 'E', 2, 4, L"123", L"ABC"); }, 0,
       label("2W1k3308000100020E20004123|ABC\r\n")},
      {"K_Bar2d_RSS null data",
       [&] { return KOVA_EXPORTED(K_Bar2d_RSS)(0, 0, 1, 1, 0, 'R', 0, 0, nullptr, nullptr); }, 2701,
       label("")},
  });
}

// A picture goes out ahead of the label as a delete of its name, \x02x, and then a download,
// \x02I; a 1Y record inside the label places it. Module 1 is written as A and module 2 as B.
TEST_F(Entries, Graphics) {
  // The 8 x 2 filled ellipse: every row black but its two end pixels (0x81), a line of four
  // bytes (the rest white, 0xFF), each row packed as 0x81 and a run of three 0xFF.
  const std::string ellipse = "\x0A\x05\x01\x01" + std::string(4, '\0') +
                              "\x07\0\x01\0\x03\0\x03\0"s + std::string(49, '\0') +
                              "\x01\x04\0\x01\0"s + std::string(58, '\0') +
                              "\x81\xC3\xFF\x81\xC3\xFF";
  // The length is given because the data holds a zero byte: built from the literal alone, the
  // string would end after three bytes. The rows expect these seven bytes to be passed on
  // unchanged.
  const std::string file("\x0A\x05\x01\x00\xFF\r\n", 7);
  writeFile(dir.file("logo.pcx"), file);
  // The bytes C3 B6 are the UTF-8 form of U+00F6, the letter in the wide path row below.
  writeFile(dir.file("l\xC3\xB6go.pcx"), file);
  run({
      {"K_Draw_Ellipse", [&] { return KOVA_EXPORTED(K_Draw_Ellipse)(1, 10, 10, 8, 2, 1, 1, "E"); },
       0, firstJobBytes("\x02xAGE\r\n\x02IAPE\r" + ellipse, "", "1Y1100000100010E\r\n")},
      {"K_Draw_Ellipse on the host's context",
       [&] {
         void* dc = KOVA_EXPORTED(K_Create_PrinterDC)(203);
         // An ASSERT here would not compile, since it returns without a value from a lambda that
         // returns int.
         EXPECT_NE(dc, nullptr);
         // Success is 1 here, not the 0 that the other calls return.
         EXPECT_EQ(KOVA_EXPORTED(K_Set_PrinterDC)(dc), 1);
         // The code is kept so that the context can be deleted before the lambda returns. The
         // expected picture is the same as without a context of the host's own.
         const int rc = KOVA_EXPORTED(K_Draw_Ellipse)(2, 0, 0, 8, 2, 1, 1, "H");
         // The host deletes the context it created, and does so before run() prints, so the label
         // must no longer depend on it.
         KOVA_EXPORTED(K_Delete_PrinterDC)(dc);
         return rc;
       },
       0, firstJobBytes("\x02xBGH\r\n\x02IBPH\r" + ellipse, "", "1Y1100000000000H\r\n")},
      {"K_Draw_Diagonal bad direction",
       [&] { return KOVA_EXPORTED(K_Draw_Diagonal)(1, 0, 0, 8, 8, 1, 2, "D"); }, 2101, label("")},
      {"K_Prn_Text_Chinese with nothing drawn",
       [&] { return KOVA_EXPORTED(K_Prn_Text_Chinese)(0, 0, 0, L"CN", nullptr, 2); }, 0,
       firstJobBytes("\x02xBGCN\r\n\x02IBPCN\r", "", "1Y1100000000000CN\r\n")},
      {"K_Prn_Text_Chinese after the ellipse",
       [&] {
         // The drawing outlasts this call: the text call below sends the same picture bytes again
         // under its own name.
         EXPECT_EQ(KOVA_EXPORTED(K_Draw_Ellipse)(1, 10, 10, 8, 2, 1, 1, "E"), 0);
         return KOVA_EXPORTED(K_Prn_Text_Chinese)(5, 6, 1, L"C\u00C9", L"unused", 1);
       },
       0,
       firstJobBytes(
           "\x02xAGE\r\n\x02IAPE\r" + ellipse + "\x02xAGC\xC9\r\n\x02IAPC\xC9\r" + ellipse, "",
           "1Y1100000100010E\r\n1Y1100000060005C\xC9\r\n")},
      {"K_Open_ChineseFont empty", [&] { return KOVA_EXPORTED(K_Open_ChineseFont)(""); }, 2261,
       label("")},
      {"K_Load_Graphic", [&] { return KOVA_EXPORTED(K_Load_Graphic)(5, 5, "E"); }, 0,
       label("1Y1100000050005E\r\n")},
      {"K_Del_Graphic", [&] { return KOVA_EXPORTED(K_Del_Graphic)(2, "G"); }, 0,
       firstJobBytes("\x02xBGG\r\n", "")},
      {"K_Del_Graphic2 now", [&] { return KOVA_EXPORTED(K_Del_Graphic2)(1, "H", 1); }, 0,
       firstJobBytes("\x02xAGH\r\n", "")},
      {"K_Del_Graphic2 after the label", [&] { return KOVA_EXPORTED(K_Del_Graphic2)(1, "E", 0); },
       0, label("") + "\x02xAGE\r\n"},
      {"K_Get_Graphic",
       [&] {
         // The temporary wide string lives until the end of this full expression, so its pointer
         // holds for the call. The graphic's name, logo, is the file name without folder and
         // extension.
         return KOVA_EXPORTED(K_Get_Graphic)(10, 20, 2, 'P', wide(dir.file("logo.pcx")).c_str());
       },
       0, firstJobBytes("\x02xBGlogo\r\n\x02IBPlogo\r" + file, "", "1Y1100000200010logo\r\n")},
      // A wide path opens the file of its UTF-8 name; the graphic name is in the code page, and
      // the format letter goes as the caller gave it.
      {"K_Get_Graphic wide path",
       [&] {
         // Only the folder goes through wide(), which needs it to be ASCII; the name is joined
         // straight on, so dir.file("") has to end with the separator.
         const std::wstring path = wide(dir.file("")) + L"l\u00F6go.pcx";
         return KOVA_EXPORTED(K_Get_Graphic)(0, 0, 1, 'p', path.c_str());
       },
       0,
       firstJobBytes("\x02xAGl\xF6go\r\n\x02IApl\xF6go\r" + file, "",
                     "1Y1100000000000l\xF6go\r\n")},
      {"K_Get_Graphic missing file",
       [&] { return KOVA_EXPORTED(K_Get_Graphic)(0, 0, 1, 'P', L"/nonexistent/x.pcx"); }, 2162,
       label("")},
      {"K_Set_BMPSave bad switch", [&] { return KOVA_EXPORTED(K_Set_BMPSave)(2, L"x.bmp"); }, 2687,
       label("")},
  });
}

}  // namespace
}  // namespace kova::test
