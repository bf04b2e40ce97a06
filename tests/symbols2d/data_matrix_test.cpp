/*
 * Checks the Data Matrix record from both sides. Accepted calls are compared with the complete
 * printed job, which fixes the place and width of each field; refused calls are checked by their
 * code, by an untouched command buffer and by the message shown.
 */
#include "symbols2d/data_matrix.h"

#include <gtest/gtest.h>

#include "support/label_job.h"

namespace kova::test {
namespace {

using symbols2d::bar2dDataMatrix;

using DataMatrix = LabelJob;

// After 1W1c the record reads 55 (multipliers), 000, 0050 (y), 0100 (x), 200 (kind), 0 (format),
// 000 (rows) and 000 (columns), then the data. So y comes before x, although the call takes x
// first.
TEST_F(DataMatrix, WorkedExample) {
  ASSERT_EQ(bar2dDataMatrix(d, 100, 50, 1, 5, 5, 200, 0, 0, 0, 'n', 0, u"ABC123"), 0);
  EXPECT_EQ(printed(), jobWith("1W1c55000005001002000000000ABC123\r\n"));
}

// A multiplier of 10 is written as the letter A. Mode A with amount 1 adds the line +01 after the
// record; the data may begin with letters because it ends in a digit.
TEST_F(DataMatrix, WorkedExampleWithAnIncrement) {
  ASSERT_EQ(bar2dDataMatrix(d, 10, 20, 1, 10, 3, 200, 0, 16, 16, 'A', 1, u"LOT0042"), 0);
  EXPECT_EQ(printed(), jobWith("1W1cA3000002000102000016016LOT0042\r\n+01\r\n"));
}

TEST_F(DataMatrix, FieldsAndModes) {
  struct Case {
    int x, y, rotation, mul1, mul2, rows, columns;
    char mode;
    int amount;
    const char* record;
  };
  // The limits of the fields and the remaining modes. Multipliers 23 and 24 become N and O. Modes
  // B, c and d add >03, -99 and <00 after the record. Mode T instead puts a line before it with
  // the amount in hexadecimal, and ends the data with that byte: 13 gives T0d and an extra
  // carriage return, while 0 gives T00 and no extra byte.
  const Case cases[] = {
      {9999, 0, 4, 0, 24, 10, 144, 'B', 3, "4W1c0O000000099992000010144D5\r\n>03\r\n"},
      {0, 9999, 2, 23, 1, 144, 0, 'c', 99, "2W1cN1000999900002000144000D5\r\n-99\r\n"},
      {0, 0, 3, 9, 9, 2, 2, 'd', 0, "3W1c99000000000002000002002D5\r\n<00\r\n"},
      {0, 0, 1, 1, 1, 0, 0, 't', 13, "T0d\r\n1W1c11000000000002000000000D5\r\r\n"},
      {0, 0, 1, 1, 1, 0, 0, 'T', 0, "T00\r\n1W1c11000000000002000000000D5\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    open();
    ASSERT_EQ(bar2dDataMatrix(d, c.x, c.y, c.rotation, c.mul1, c.mul2, 200, 0, c.rows, c.columns,
                              c.mode, c.amount, u"D5"),
              0);
    EXPECT_EQ(printed(), jobWith(c.record));
  }
}

// The letter o and the combining diaeresis become the single byte F6, and the euro sign becomes
// 80, so the text is composed before it is converted to the code page.
TEST_F(DataMatrix, DataCarriesTheCodePageBytes) {
  ASSERT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'N', 0, u"\u00C4o\u0308\u20AC"), 0);
  EXPECT_EQ(printed(), jobWith("1W1c11000000000002000000000\xC4\xF6\x80\r\n"));
}

TEST_F(DataMatrix, RefusalsInTheOrderOfTheirChecks) {
  struct Case {
    const char* what;
    int x, y, rotation, mul1, mul2, kind, format, rows, columns;
    char mode;
    int amount;
    const char16_t* data;
    int code;
  };
  // Most cases break two rules at once, and the code tells which check came first: 2005 for ranges
  // and null data wins over 2007 for the mode and 2006 for missing digits. The multipliers differ
  // in range: 24 is refused for the first but allowed for the second, and 0 the other way round.
  // Rows of 13 are within the limits but odd.
  const Case cases[] = {
      {"x 10000, bad mode", 10000, 0, 1, 1, 1, 200, 0, 0, 0, 'E', 0, u"1", 2005},
      {"x -1, no digit", -1, 0, 1, 1, 1, 200, 0, 0, 0, 'A', 0, u"X", 2005},
      {"y 10000, bad mode", 0, 10000, 1, 1, 1, 200, 0, 0, 0, 'E', 0, u"1", 2005},
      {"rotation 0, bad mode", 0, 0, 0, 1, 1, 200, 0, 0, 0, 'E', 0, u"1", 2005},
      {"first multiplier 24, no digit", 0, 0, 1, 24, 1, 200, 0, 0, 0, 'C', 0, u"X", 2005},
      {"second multiplier 0, bad mode", 0, 0, 1, 1, 0, 200, 0, 0, 0, 'E', 0, u"1", 2005},
      {"second multiplier 25, bad mode", 0, 0, 1, 1, 25, 200, 0, 0, 0, 'E', 0, u"1", 2005},
      {"kind 140, bad mode", 0, 0, 1, 1, 1, 140, 0, 0, 0, 'E', 0, u"1", 2005},
      {"format 1, no digit", 0, 0, 1, 1, 1, 200, 1, 0, 0, 'A', 0, u"X", 2005},
      {"rows 145, bad mode", 0, 0, 1, 1, 1, 200, 0, 145, 0, 'E', 0, u"1", 2005},
      {"rows 146, bad mode", 0, 0, 1, 1, 1, 200, 0, 146, 0, 'E', 0, u"1", 2005},
      {"rows 13, no digit", 0, 0, 1, 1, 1, 200, 0, 13, 0, 'C', 0, u"X", 2005},
      {"columns -2, bad mode", 0, 0, 1, 1, 1, 200, 0, 0, -2, 'E', 0, u"1", 2005},
      {"amount 100, bad mode", 0, 0, 1, 1, 1, 200, 0, 0, 0, 'E', 100, u"1", 2005},
      {"null data, mode A", 0, 0, 1, 1, 1, 200, 0, 0, 0, 'A', 0, nullptr, 2005},
      {"mode E", 0, 0, 1, 1, 1, 200, 0, 0, 0, 'E', 0, u"1", 2007},
      {"mode A, no digit", 0, 0, 1, 1, 1, 200, 0, 0, 0, 'a', 0, u"9X", 2006},
      {"mode C, empty data", 0, 0, 1, 1, 1, 200, 0, 0, 0, 'C', 0, u"", 2006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bar2dDataMatrix(d, c.x, c.y, c.rotation, c.mul1, c.mul2, c.kind, c.format, c.rows,
                              c.columns, c.mode, c.amount, c.data),
              c.code);
  }
  // The buffer is never reset between the cases, so this one check shows that none of them wrote
  // part of a record.
  EXPECT_EQ(d.command_buf.len(), 0u);
}

TEST_F(DataMatrix, RefusalsAreShownWithTheFunctionsCaption) {
  showMessages();
  EXPECT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'E', 0, u"1"), 2007);
  EXPECT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'C', 0, u"X"), 2006);
  // One message for each refusal, in call order; the codes are still returned while messages are
  // shown.
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, L"The variable for mode is error.");
  EXPECT_EQ(messages.shown[0].caption, L"K_Bar2d_DataMatrix()");
  EXPECT_EQ(messages.shown[1].text, L"The data must be numeric.");
  EXPECT_EQ(messages.shown[1].caption, L"K_Bar2d_DataMatrix()");
}

}  // namespace
}  // namespace kova::test
