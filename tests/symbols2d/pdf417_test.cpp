/*
 * Checks the PDF417 records of the short and the full call, from the fixed-width header to the
 * mode lines, and the order in which bad arguments are refused. Successful calls add records to
 * the label of the fixture's driver d; printed() then prints it and the result is compared with
 * jobWith(). Because records gather until printing, one test can make two calls under different
 * code pages and check both in one job. Refused calls must leave the command buffer empty.
 */
#include "symbols2d/pdf417.h"

#include <gtest/gtest.h>

#include "core/session.h"
#include "support/label_job.h"

namespace kova::test {
namespace {

using symbols2d::bar2dPdf417;
using symbols2d::bar2dPdf417Ori;

using Pdf417 = LabelJob;

// The multipliers 3 and 2 are written in reverse, as 23. Then come 000, y 0050, x 0100, the normal
// letter raised to F, security 2, and ratio, rows and columns in two digits each (00, 00, 05). The
// data follows without a separator.
TEST_F(Pdf417, WorkedExample) {
  ASSERT_EQ(bar2dPdf417(d, 100, 50, 3, 2, 'f', 2, 0, 0, 5, 'N', 0, u"ABC123"), 0);
  EXPECT_EQ(printed(), jobWith("1z2300000500100F2000005ABC123\r\n"));
}

// The closing byte 31 appears as 1f in the T line and as \x1F after the data, before the CR LF
// that ends the record.
TEST_F(Pdf417, WorkedExampleInTerminatorMode) {
  ASSERT_EQ(bar2dPdf417Ori(d, 100, 50, 2, 3, 2, 'T', 5, 10, 12, 4, 'T', 31, u"AB\r\nCD"), 0);
  EXPECT_EQ(printed(), jobWith("T1f\r\n2z2300000500100T5101204AB\r\nCD\x1F\r\n"));
}

TEST_F(Pdf417, FieldsAndModes) {
  struct Case {
    int rotation, mul1, mul2;
    char normal;
    int security, ratio, rows, columns;
    char mode;
    int amount;
    const char* record;
  };
  // Multipliers above 9 continue with letters, A for 10 up to P for 25, so the pair 25, 10 becomes
  // AP. All rows share the data XY9, whose last character is the digit that modes A and C need.
  // With code 13 the closing CR stands directly before the record's own CR LF.
  const Case cases[] = {
      // Multipliers in reverse order; 10 and 25 as letters; rows and columns at their bounds.
      {4, 25, 10, 't', 8, 99, 90, 30, 'n', 0, "4zAP00000070009T8999030XY9\r\n"},
      {3, 0, 9, 'F', 0, 7, 3, 0, 'A', 5, "3z9000000070009F0070300XY9\r\n+05\r\n"},
      {1, 1, 1, 'F', 1, 1, 0, 1, 'b', 12, "1z1100000070009F1010001XY9\r\n>12\r\n"},
      {1, 1, 1, 'F', 1, 1, 0, 1, 'C', 99, "1z1100000070009F1010001XY9\r\n-99\r\n"},
      {1, 1, 1, 'F', 1, 1, 0, 1, 'd', 0, "1z1100000070009F1010001XY9\r\n<00\r\n"},
      // Terminator codes 0 (no closing byte), 13 (a CR) and 99.
      {1, 1, 1, 'F', 1, 1, 0, 1, 'T', 0, "T00\r\n1z1100000070009F1010001XY9\r\n"},
      {1, 1, 1, 'F', 1, 1, 0, 1, 't', 13, "T0d\r\n1z1100000070009F1010001XY9\r\r\n"},
      {1, 1, 1, 'F', 1, 1, 0, 1, 't', 99, "T63\r\n1z1100000070009F1010001XY9c\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    open();
    ASSERT_EQ(bar2dPdf417Ori(d, 9, 7, c.rotation, c.mul1, c.mul2, c.normal, c.security, c.ratio,
                             c.rows, c.columns, c.mode, c.amount, u"XY9"),
              0);
    EXPECT_EQ(printed(), jobWith(c.record));
  }
}

// The short form has no rotation argument. Amount 10 makes the closing byte a line feed, announced
// as 0a.
TEST_F(Pdf417, ShortFormAlwaysWritesRotationOne) {
  ASSERT_EQ(bar2dPdf417(d, 0, 9999, 0, 0, 'T', 0, 0, 0, 0, 'T', 10, u"A"), 0);
  EXPECT_EQ(printed(), jobWith("T0a\r\n1z0000099990000T0000000A\n\r\n"));
}

TEST_F(Pdf417, DataCarriesTheCodePageBytes) {
  // A with diaeresis, the euro sign, and A followed by a combining diaeresis (composed).
  ASSERT_EQ(bar2dPdf417(d, 0, 0, 1, 1, 'F', 0, 0, 0, 0, 'N', 0, u"\u00C4\u20ACA\u0308"), 0);
  // Text is turned into bytes when the record is added, not when the label is printed: the first
  // record keeps its 1252 bytes C4 80 C4, although the code page is 1251 by the time of printing.
  // The Cyrillic letter then becomes C6.
  ASSERT_EQ(core::setCodePage(d, 1251), 0);
  ASSERT_EQ(bar2dPdf417(d, 0, 0, 1, 1, 'F', 0, 0, 0, 0, 'N', 0, u"\u0416"), 0);
  EXPECT_EQ(printed(), jobWith("1z1100000000000F0000000\xC4\x80\xC4\r\n"
                               "1z1100000000000F0000000\xC6\r\n"));
}

TEST_F(Pdf417, RefusalsInTheOrderOfTheirChecks) {
  struct Case {
    const char* what;
    int x, y, rotation, mul1, mul2;
    char normal;
    int security, ratio, rows, columns;
    char mode;
    int amount;
    const char16_t* data;
    int code;
  };
  // Each row with two faults names the one that must win: ranges and null data (2021), then rows
  // (2022), then the normal letter (2023), then mode and data (2024 to 2026). Rows has its own
  // code and a gap in its range: 0 and 3 to 90 pass, while 1, 2 and 91 fail. Null data is refused
  // even in mode N, unlike MaxiCode, where it counts as empty.
  const Case cases[] = {
      {"negative x, bad rows", -1, 0, 1, 1, 1, 'F', 0, 0, 1, 0, 'N', 0, u"1", 2021},
      {"x too wide, bad normal", 10000, 0, 1, 1, 1, 'X', 0, 0, 0, 0, 'N', 0, u"1", 2021},
      {"rotation 5, bad mode", 0, 0, 5, 1, 1, 'F', 0, 0, 0, 0, 'M', 0, u"1", 2021},
      {"multiplier 26, bad rows", 0, 0, 1, 26, 1, 'F', 0, 0, 2, 0, 'N', 0, u"1", 2021},
      {"multiplier -1, bad rows", 0, 0, 1, 1, -1, 'F', 0, 0, 91, 0, 'N', 0, u"1", 2021},
      {"security 9, bad normal", 0, 0, 1, 1, 1, 'x', 9, 0, 0, 0, 'N', 0, u"1", 2021},
      {"ratio 100, bad mode", 0, 0, 1, 1, 1, 'F', 0, 100, 0, 0, 'M', 0, u"1", 2021},
      {"columns 31, no digit", 0, 0, 1, 1, 1, 'F', 0, 0, 0, 31, 'A', 0, u"X", 2021},
      {"amount 100, no digit", 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'C', 100, u"X", 2021},
      {"amount -1 in mode T, bad rows", 0, 0, 1, 1, 1, 'F', 0, 0, 1, 0, 'T', -1, u"1", 2021},
      {"null data, bad rows", 0, 0, 1, 1, 1, 'F', 0, 0, 1, 0, 'N', 0, nullptr, 2021},
      {"rows 1, bad mode", 0, 0, 1, 1, 1, 'F', 0, 0, 1, 0, 'M', 0, u"1", 2022},
      {"rows 2, bad normal", 0, 0, 1, 1, 1, 'x', 0, 0, 2, 0, 'N', 0, u"1", 2022},
      {"rows 91, no digit", 0, 0, 1, 1, 1, 'F', 0, 0, 91, 0, 'A', 0, u"X", 2022},
      {"bad normal, bad mode", 0, 0, 1, 1, 1, 'N', 0, 0, 0, 0, 'M', 0, u"1", 2023},
      {"bad normal, no digit", 0, 0, 1, 1, 1, 'G', 0, 0, 0, 0, 'C', 0, u"X", 2023},
      {"mode A, no digit", 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'a', 0, u"1X", 2024},
      {"mode C, empty data", 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'c', 0, u"", 2025},
      {"mode M", 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'M', 0, u"1", 2026},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bar2dPdf417Ori(d, c.x, c.y, c.rotation, c.mul1, c.mul2, c.normal, c.security, c.ratio,
                             c.rows, c.columns, c.mode, c.amount, c.data),
              c.code);
  }
  EXPECT_EQ(d.command_buf.len(), 0u);
}

// Both forms report under one caption, so a message does not tell which of them was called.
TEST_F(Pdf417, RefusalsAreShownWithTheSharedCaption) {
  showMessages();
  EXPECT_EQ(bar2dPdf417(d, 0, 0, 1, 1, 'F', 0, 0, 1, 0, 'N', 0, u"1"), 2022);
  EXPECT_EQ(bar2dPdf417Ori(d, 0, 0, 2, 1, 1, 'Q', 0, 0, 0, 0, 'N', 0, u"1"), 2023);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, L"The variable for row is error.");
  EXPECT_EQ(messages.shown[0].caption, L"On_Bar2d_PDF417()");
  EXPECT_EQ(messages.shown[1].text, L"The variable for normal is error.");
  EXPECT_EQ(messages.shown[1].caption, L"On_Bar2d_PDF417()");
}

}  // namespace
}  // namespace kova::test
