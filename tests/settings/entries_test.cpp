// The settings and stored forms through the exported functions, printed to the file port.
#include <gtest/gtest.h>
#include <kova/kova.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/escape.h"

namespace {

// Commands sent ahead of the label appear in call order, while format lines are gathered in the
// label head. K_Set_Margin(10, 0) does both: \x02O0010 goes ahead and C0000 into the head.
TEST(SettingsEntries, WorkedExamplesReachTheFile) {
  const std::string path =
      ::testing::TempDir() + "settings-" + std::to_string(::getpid()) + ".kova";
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  EXPECT_EQ(K_Set_Darkness(12), 0);
  EXPECT_EQ(K_Set_Speed('b'), 0);
  EXPECT_EQ(K_Set_Margin(10, 0), 0);
  K_Set_Mirror();
  EXPECT_EQ(K_Set_Backfeed(220), 0);
  EXPECT_EQ(K_Set_Feed('a'), 0);
  EXPECT_EQ(K_Set_FlashMemory(1), 0);
  EXPECT_EQ(K_Set_Sensor_Mode('C', 25), 0);
  EXPECT_EQ(K_Set_Syssetting(2, 1, 400, 1, 1), 0);
  EXPECT_EQ(K_Set_Unit('M'), 0);
  EXPECT_EQ(K_Set_Gap(3), 0);
  EXPECT_EQ(K_Set_LabelVer(812), 0);
  EXPECT_EQ(K_Set_Label_Length_Gap("\x02KL\r\n"), 0);
  EXPECT_EQ(K_Set_Prncomport(5, 0, 8, 1), 0);
  EXPECT_EQ(K_Initial_Setting(0, L"\x02KX\r\n"), 0);
  EXPECT_EQ(K_Set_Logic(2), 0);
  EXPECT_EQ(K_Set_Cutting(3), 0);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // The empty name between the commas is refused, and nothing of this call shows up in the file.
  EXPECT_EQ(K_Print_Form(0, 1, 1, 1, 1, L"A,,B"), 2282);
  // In the list ";," stands for a comma inside a name, so this recalls "AB,CD" and "EF". The
  // quantity 2 becomes Q0002.
  EXPECT_EQ(K_Print_Form(0, 1, 1, 2, 1, L"AB;,CD,EF"), 0);
  // Takes the A2 line out of the last label; the cut line :0003 stays, because cutting is not
  // reset.
  EXPECT_EQ(K_Set_Logic(0), 0);
  // A saved label stored as form F1 in module B: cut before its Q line, the store line after.
  const std::string saved = path + ".saved";
  std::ofstream(saved, std::ios::binary) << "\x02L\r\nD11\r\n121100000200010ABC\r\nQ0002\r\nE\r\n";
  // Module 3 is refused; module 2 is written as the letter B in the store line sBF1.
  EXPECT_EQ(K_Set_Form(std::wstring(saved.begin(), saved.end()).c_str(), L"F1", 3), 2521);
  EXPECT_EQ(K_Set_Form(std::wstring(saved.begin(), saved.end()).c_str(), L"F1", 2), 0);
  // The saved file can go before the print, since K_Set_Form has already queued its bytes.
  std::remove(saved.c_str());
  EXPECT_EQ(K_Initial_Setting(2, L"x"), 2221);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  K_ClosePrn();

  std::ifstream in(path, std::ios::binary);
  const std::string jobs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  // Both sides are escaped so that a failure shows control bytes readably. Some literals are split
  // after \x02 because a hex escape takes in every hex digit that follows: "\x02f220" would be
  // read as one escape.
  EXPECT_EQ(kova::test::escaped(jobs),
            kova::test::escaped("\x02Q\r\n\x02O0010\r\n\x02"
                                "f220\r\n\x02SA\r\n\x02qB\r\n\x02"
                                "c0025\r\n"
                                "\x02KI71\r\n\x1BKcMTT\r\n\x02V1\r\n\x02M0400\r\n\x02J\r\n"
                                "\x02m\r\n\x02KI503\r\n\x02KW0812\r\n\x02KL\r\n"
                                "\x02KI958N1\r\n\x02KX\r\n"
                                "\x02L\r\nH12\r\nPB\r\nC0000\r\nz\r\nA2\r\nD11\r\n"
                                "M\r\n^01\r\nQ0001\r\n:0003\r\nE\r\n"
                                // the form label: recall lines, then the label's own lines
                                "\x02L\r\nrAB,CD\r\nrEF\r\nA2\r\nD11\r\n^01\r\nQ0002\r\n:0003\r\n"
                                "E\r\n"
                                // the stored form travels ahead of the next label
                                "\x02L\r\nD11\r\n121100000200010ABC\r\nsBF1\r\n"
                                "\x02L\r\nD11\r\n^01\r\nQ0001\r\n:0003\r\nE\r\n"));
}

}  // namespace
