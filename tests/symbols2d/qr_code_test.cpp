/*
 * Checks the two QR records: the full form, W1D with model and parameter groups, and the short
 * form, W1d, where the data follows the position directly. Both carry the data as UTF-8 and share
 * the increment modes, but they take the multiplier differently and have their own codes for mode
 * and digit faults. Successful calls gather in one label, which printed() sends and the test
 * compares with jobWith(). Refusals must leave the command buffer as it was, whether it was empty
 * or already held a record.
 */
#include "symbols2d/qr_code.h"

#include <gtest/gtest.h>

#include <string>

#include "support/label_job.h"

namespace kova::test {
namespace {

using symbols2d::bar2dQrA;
using symbols2d::bar2dQrM;

using QrCode = LabelJob;

// The multiplier index 6 is written twice, as 66, followed by size 000, y 0050, x 0100 and model
// 2. The level, mask and input mode form the group M8A between commas, with the level raised to
// upper case.
TEST_F(QrCode, FullFormWorkedExample) {
  ASSERT_EQ(bar2dQrM(d, 100, 50, 1, 6, 0, 2, 'm', 8, 'A', 'N', 0, u"ABC123"), 0);
  EXPECT_EQ(printed(), jobWith("1W1D66000005001002,M8A,ABC123\r\n"));
}

// Here the multiplier is the character '6', not the number. The increment line follows the
// record's CR LF.
TEST_F(QrCode, ShortFormWorkedExampleWithIncrement) {
  ASSERT_EQ(bar2dQrA(d, 100, 50, 1, '6', 0, 'A', 1, u"123"), 0);
  EXPECT_EQ(printed(), jobWith("1W1d6600000500100123\r\n+01\r\n"));
}

// Model and parameter groups, the multiplier alphabet and the increment lines of the full form.
struct FullCase {
  char multiplier;
  int size;
  int model;
  char level;
  int mask;
  char inputMode;
  char incMode;
  int amount;
  const char* record;
};

TEST_F(QrCode, FullFormGroups) {
  // Multiplier indexes map to 0-9, then A-Z from 10, then a-z from 36 to 61. Models 1 and 2 are
  // written with a comma after them; 0 and 3 are left out together with that comma. An unknown
  // level such as x drops its whole group, and an unknown input mode such as z becomes A. Masks 9
  // and -1 are left out, and so is 3 with model 2, though model 3 writes it.
  const FullCase cases[] = {
      {0, 0, 0, 'L', 0, 'a', 'N', 0, "2W1D0000000090007L0a,X1\r\n"},
      {9, 999, 3, 'Q', 3, 'M', 'N', 0, "2W1D9999900090007Q3M,X1\r\n"},
      {10, 1, 1, 'Q', 9, 'M', 'N', 0, "2W1DAA001000900071,QM,X1\r\n"},
      {35, 12, 2, 'Q', 3, 'z', 'N', 0, "2W1DZZ012000900072,QA,X1\r\n"},
      {36, 0, 2, 'x', 3, 'A', 'N', 0, "2W1Daa000000900072,X1\r\n"},
      {61, 0, 2, 'h', -1, 'm', 'B', 7, "2W1Dzz000000900072,Hm,X1\r\n>07\r\n"},
      {1, 0, 2, 'H', 0, 'A', 'C', 42, "2W1D11000000900072,H0A,X1\r\n-42\r\n"},
      {1, 0, 1, 'M', 8, 'A', 'D', 99, "2W1D11000000900071,M8A,X1\r\n<99\r\n"},
  };
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.record);
    open();
    ASSERT_EQ(bar2dQrM(d, 7, 9, 2, c.multiplier, c.size, c.model, c.level, c.mask, c.inputMode,
                       c.incMode, c.amount, u"X1"),
              0);
    EXPECT_EQ(printed(), jobWith(c.record));
  }
}

// Three records in one label, in the order of the calls. The character is doubled unchanged, so z
// gives zz.
TEST_F(QrCode, ShortFormMultiplierIsTheCharacterItself) {
  ASSERT_EQ(bar2dQrA(d, 0, 0, 4, 'z', 5, 'N', 0, u"a"), 0);
  ASSERT_EQ(bar2dQrA(d, 9999, 9999, 3, 'A', 5, 'B', 0, u"b"), 0);
  ASSERT_EQ(bar2dQrA(d, 1, 2, 1, '1', 5, 'D', 5, u"c"), 0);
  EXPECT_EQ(printed(), jobWith("4W1dzz00500000000a\r\n"
                               "3W1dAA00599999999b\r\n>00\r\n"
                               "1W1d1100500020001c\r\n<05\r\n"));
}

// Both characters have a single byte in 1252, but here they take two and three: C3 84 and E2 82
// AC.
TEST_F(QrCode, DataTravelsAsUtf8) {
  ASSERT_EQ(bar2dQrM(d, 0, 0, 1, 1, 0, 2, 'M', 0, 'A', 'N', 0, u"\u00C4\u20AC"), 0);
  ASSERT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'N', 0, u"\u00C4"), 0);
  EXPECT_EQ(printed(), jobWith("1W1D11000000000002,M0A,\xC3\x84\xE2\x82\xAC\r\n"
                               "1W1d1100000000000\xC3\x84\r\n"));
}

// Refusals, each with arguments wrong in two ways: the first of the declared order is reported.
struct Refusal {
  const char* what;
  int x, y, rotation;
  char multiplier;
  int size;
  char incMode;
  int amount;
  const char16_t* data;
  int fullCode;   // of K_Bar2d_QR_M, with the multiplier as an index
  int shortCode;  // of K_Bar2d_QR_A, with the multiplier as a character
};

TEST_F(QrCode, RefusalsReportTheFirstFaultAndAppendNothing) {
  // Ranges and null data come first and give 2731 in both forms; then the mode, then the digit,
  // where the codes differ (2723 and 2722 against 2733 and 2732). Mode letters must be upper case,
  // and T is not a QR mode. The amount is checked even in mode N, which writes no increment.
  const Refusal cases[] = {
      {"negative x, bad mode", -1, 0, 1, 1, 0, 'a', 0, u"1", 2731, 2731},
      {"y too wide, bad mode", 0, 10000, 1, 1, 0, 'Z', 0, u"1", 2731, 2731},
      {"rotation 0, no digit", 0, 0, 0, 1, 0, 'A', 0, u"X", 2731, 2731},
      {"rotation 5, no digit", 0, 0, 5, 1, 0, 'C', 0, u"X", 2731, 2731},
      {"size 1000, bad mode", 0, 0, 1, 1, 1000, 'a', 0, u"1", 2731, 2731},
      {"size -1, no digit", 0, 0, 1, 1, -1, 'A', 0, u"X", 2731, 2731},
      {"amount 100, no digit", 0, 0, 1, 1, 0, 'C', 100, u"X", 2731, 2731},
      {"amount -1, no digit", 0, 0, 1, 1, 0, 'A', -1, u"X", 2731, 2731},
      {"amount 100 in mode N", 0, 0, 1, 1, 0, 'N', 100, u"X", 2731, 2731},
      {"multiplier 62 or '0', bad mode", 0, 0, 1, 62, 0, 'a', 0, u"1", 2731, 2731},
      {"null data, mode A", 0, 0, 1, 1, 0, 'A', 0, nullptr, 2731, 2731},
      {"lower-case mode, no digit", 0, 0, 1, 1, 0, 'a', 0, u"X", 2723, 2733},
      {"mode T, no digit", 0, 0, 1, 1, 0, 'T', 0, u"X", 2723, 2733},
      {"mode A, no digit", 0, 0, 1, 1, 0, 'A', 0, u"12X", 2722, 2732},
      {"mode C, empty data", 0, 0, 1, 1, 0, 'C', 0, u"", 2722, 2732},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bar2dQrM(d, c.x, c.y, c.rotation, c.multiplier, c.size, 2, 'M', 0, 'A', c.incMode,
                       c.amount, c.data),
              c.fullCode);
    // The table holds indexes for the full form. Index 62, one past z, is paired with '0', which
    // the short form refuses; the other rows use the valid '1'.
    const char shortMultiplier = c.multiplier == 62 ? '0' : '1';
    EXPECT_EQ(
        bar2dQrA(d, c.x, c.y, c.rotation, shortMultiplier, c.size, c.incMode, c.amount, c.data),
        c.shortCode);
    // Checked inside the loop, so that the trace names the row whose call added something.
    EXPECT_EQ(d.command_buf.len(), 0u);
  }
}

TEST_F(QrCode, NegativeMultiplierIndexIsRefused) {
  EXPECT_EQ(bar2dQrM(d, 0, 0, 1, -1, 0, 2, 'M', 0, 'A', 'N', 0, u"1"), 2731);
  // These are the neighbours of the accepted ranges 1-9, A-Z and a-z in ASCII, plus a space. '0'
  // is refused here although index 0 is valid in the full form.
  for (char c : {'0', '@', '[', '`', '{', ' '})
    EXPECT_EQ(bar2dQrA(d, 0, 0, 1, c, 0, 'N', 0, u"1"), 2731) << c;
  EXPECT_EQ(d.command_buf.len(), 0u);
}

// The refused first call leaves no trace: the job holds the record of the second call alone.
TEST_F(QrCode, ModeCWithADigitAddedSucceeds) {
  EXPECT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'C', 3, u"LOT"), 2732);
  ASSERT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'C', 3, u"LOT1"), 0);
  EXPECT_EQ(printed(), jobWith("1W1d1100000000000LOT1\r\n-03\r\n"));
}

TEST_F(QrCode, RefusalsAreShownWithTheirCaption) {
  showMessages();
  EXPECT_EQ(bar2dQrM(d, 0, 0, 9, 1, 0, 2, 'M', 0, 'A', 'N', 0, u"1"), 2731);
  EXPECT_EQ(bar2dQrM(d, 0, 0, 1, 1, 0, 2, 'M', 0, 'A', 'x', 0, u"1"), 2723);
  EXPECT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'A', 0, u"x"), 2732);
  ASSERT_EQ(messages.shown.size(), 3u);
  EXPECT_EQ(messages.shown[0].text, L"Variable is error!");
  EXPECT_EQ(messages.shown[0].caption, L"On_Bar2d_QR_M()");
  EXPECT_EQ(messages.shown[0].style, 48);
  EXPECT_EQ(messages.shown[1].text, L"The variable for mode is error.");
  EXPECT_EQ(messages.shown[1].caption, L"On_Bar2d_QR_M()");
  EXPECT_EQ(messages.shown[2].text, L"The data must be numeric.");
  EXPECT_EQ(messages.shown[2].caption, L"On_Bar2d_QR_A()");
}

TEST_F(QrCode, LongDataIsLimitedOnlyByTheRoomInTheLabel) {
  const std::u16string data(4000, u'7');
  ASSERT_EQ(bar2dQrM(d, 10, 20, 1, 4, 0, 2, 'Q', 0, 'M', 'A', 1, data.c_str()), 0);
  EXPECT_EQ(printed(), jobWith("1W1D44000002000102,Q0M," + std::string(4000, '7') + "\r\n+01\r\n"));

  // A record that does not fit the room left is refused whole.
  const std::u16string first(20000, u'x');
  ASSERT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'N', 0, first.c_str()), 0);
  // The label is not empty at this point, so the length is kept and compared instead of expecting
  // 0.
  const uint32_t before = d.command_buf.len();
  const std::u16string second(10000, u'y');
  EXPECT_EQ(bar2dQrA(d, 0, 0, 1, '1', 0, 'N', 0, second.c_str()), 3081);
  EXPECT_EQ(d.command_buf.len(), before);
}

}  // namespace
}  // namespace kova::test
