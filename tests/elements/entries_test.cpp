// The element records through the exported functions of the library, printed to the file port.
#include <gtest/gtest.h>
#include <kova/kova.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/escape.h"

namespace {

// Drives the exported functions in order against one file and compares the file's whole content
// with a single expected job. The calls between K_CreatePrn and K_Print_Out add their records in
// call order, so a moved or new call needs its lines moved or added at the same place in the
// expected text. Refused calls must leave no trace there.
TEST(ElementEntries, WorkedExamplesReachTheFile) {
  const std::string path =
      ::testing::TempDir() + "elements-" + std::to_string(::getpid()) + ".kova";
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  EXPECT_EQ(K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC"), 0);
  // Traced into 39A201201500040: rotation 3, font 9, multiplier 10 as A, multiplier 2, size 012,
  // then y 0150 before x 0040. Mode A adds the +01 line after the record.
  EXPECT_EQ(K_Prn_Text(40, 150, 3, 9, 12, 10, 2, 'A', 1, L"No.007"), 0);
  EXPECT_EQ(K_Prn_Text(0, 0, 1, 1, 0, 1, 1, 'm', 0, L"X"), 0);
  EXPECT_EQ(K_Prn_Text_MORVELL(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC", 1, L"V1", L"Count", 0, 2), 0);
  EXPECT_EQ(K_Prn_Barcode(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12345"), 0);
  EXPECT_EQ(K_Prn_Barcode(20, 30, 1, 'B', 1, 3, 80, 'A', 1, L"01234567890"), 0);
  // The 12 becomes C and goes before the 0, although it comes after it in the call; the type V is
  // written in lower case.
  EXPECT_EQ(K_Prn_Barcode(5, 5, 2, 'V', 0, 12, 50, 'N', 0, L"A"), 0);
  EXPECT_EQ(K_Prn_Barcode_MORVELL(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12", 5, L"V1", L"", 0, 0),
            0);
  EXPECT_EQ(K_Draw_Box('N', 10, 20, 300, 200, 5, 5), 0);
  EXPECT_EQ(K_Draw_Line('a', 10, 20, 300, 3), 0);
  // Chinese text in GBK, then the default page again with a character it lacks.
  EXPECT_EQ(K_Set_CodePage(936), 0);
  EXPECT_EQ(K_Prn_Text(0, 0, 1, 1, 0, 1, 1, 'N', 0, L"\u4E2D\u6587"), 0);
  EXPECT_EQ(K_Set_CodePage(1252), 0);
  EXPECT_EQ(K_Prn_Text(0, 0, 1, 1, 0, 1, 1, 'N', 0, L"\u4E2D"), 0);
  // Only the return code shows this refusal: the expected job goes straight from the ? record to
  // the trailer.
  EXPECT_EQ(K_Prn_Barcode(0, 0, 1, 'U', 1, 1, 1, 'N', 0, L"1"), 2367);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // The port is closed before the file is read, so the comparison sees a finished file.
  K_ClosePrn();

  std::ifstream in(path, std::ios::binary);
  const std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  EXPECT_EQ(kova::test::escaped(job), kova::test::escaped("\x02Q\r\n\x02L\r\nD11\r\n"
                                                          "121100000200010ABC\r\n"
                                                          "39A201201500040No.007\r\n+01\r\n"
                                                          "M\r\n111100000000000X\r\nM\r\n"
                                                          "\"V1Count\"+2\r\n121100000200010@V1\r\n"
                                                          "1E521000050010012345\r\n"
                                                          "1B310800030002001234567890\r\n+01\r\n"
                                                          "2vC005000050005A\r\n"
                                                          "1E521000050010012@V1\r\n"
                                                          "1X1100000200010b0300020000050005\r\n"
                                                          "A2\r\n1X1100000200010l03000003\r\nA1\r\n"
                                                          "111100000000000\xD6\xD0\xCE\xC4\r\n"
                                                          "111100000000000?\r\n"
                                                          "^01\r\nQ0001\r\nE\r\n"));
}

}  // namespace
