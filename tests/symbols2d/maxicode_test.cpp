/*
 * Checks the MaxiCode records that the short and the full call add to a label, and the codes they
 * return for bad arguments. An accepting test makes its call and then compares printed() with
 * jobWith() around the expected record, so the whole job is checked byte for byte. The table of
 * good cases calls open() before each one, so that the job holds that case's record alone. The
 * refusal tests look at the return code and then at the command buffer or the recorded messages.
 */
#include "symbols2d/maxicode.h"

#include <gtest/gtest.h>

#include "support/label_job.h"

namespace kova::test {
namespace {

using symbols2d::bar2dMaxi;
using symbols2d::bar2dMaxiOri;

using MaxiCode = LabelJob;

// The short form takes no rotation and writes 1. After 1u and five zeros comes y before x (0050,
// 0100), then postal code 00123, extension 0045, country 840 and class 001, each zero-padded to a
// fixed width because nothing separates them.
TEST_F(MaxiCode, WorkedExample) {
  ASSERT_EQ(bar2dMaxi(d, 100, 50, 123, 45, 840, 1, 'N', 0, u"ABC"), 0);
  EXPECT_EQ(printed(), jobWith("1u0000000500100001230045840001ABC\r\n"));
}

// Amount 30 is the closing byte here: the T line announces it in hex as 1e, and \x1E follows the
// data. CR LF can therefore stand inside the data.
TEST_F(MaxiCode, WorkedExampleInTerminatorMode) {
  ASSERT_EQ(bar2dMaxiOri(d, 0, 0, 3, 0, 0, 276, 3, 'T', 30, u"X\r\nY"), 0);
  EXPECT_EQ(printed(), jobWith("T1e\r\n3u0000000000000000000000276003X\r\nY\x1E\r\n"));
}

TEST_F(MaxiCode, HeaderFieldsAndModes) {
  struct Case {
    int x, y, rotation, postal, extension, country, service;
    char mode;
    int amount;
    const char16_t* data;
    const char* record;
  };
  // Modes A, B, C and D add a line with +, >, - or < and a two-digit amount, so 1 gives +01. B
  // accepts Z and D accepts empty data, since the digit rule covers A and C. Code 0 in mode t
  // writes T00 and no closing byte.
  const Case cases[] = {
      {9999, 9999, 4, 99999, 9999, 999, 999, 'n', 0, u"7",
       "4u00000"
       "9999"
       "9999"
       "99999"
       "9999"
       "999"
       "999"
       "7\r\n"},
      {1, 2, 2, 0, 0, 56, 1, 'b', 99, u"Z", "2u0000000020001000000000056001Z\r\n>99\r\n"},
      {1, 2, 2, 0, 0, 56, 1, 'a', 1, u"Z9", "2u0000000020001000000000056001Z9\r\n+01\r\n"},
      {1, 2, 2, 0, 0, 56, 1, 'C', 7, u"9", "2u00000000200010000000000560019\r\n-07\r\n"},
      {1, 2, 2, 0, 0, 56, 1, 'D', 0, u"", "2u0000000020001000000000056001\r\n<00\r\n"},
      // A null text is empty data.
      {1, 2, 2, 0, 0, 56, 1, 'N', 0, nullptr, "2u0000000020001000000000056001\r\n"},
      {1, 2, 2, 0, 0, 56, 1, 't', 0, u"Q", "T00\r\n2u0000000020001000000000056001Q\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    open();
    ASSERT_EQ(bar2dMaxiOri(d, c.x, c.y, c.rotation, c.postal, c.extension, c.country, c.service,
                           c.mode, c.amount, c.data),
              0);
    EXPECT_EQ(printed(), jobWith(c.record));
  }
}

TEST_F(MaxiCode, DataCarriesTheCodePageBytes) {
  ASSERT_EQ(bar2dMaxi(d, 0, 0, 0, 0, 0, 0, 'N', 0, u"\u00DF\u20AC\u4E2D"), 0);
  EXPECT_EQ(printed(), jobWith("1u0000000000000000000000000000\xDF\x80?\r\n"));
}

TEST_F(MaxiCode, RefusalsInTheOrderOfTheirChecks) {
  struct Case {
    const char* what;
    int x, y, rotation, postal, extension, country, service;
    char mode;
    int amount;
    const char16_t* data;
    int code;
  };
  // Rows with two faults fix the order: a range fault (2001) wins over a bad mode (2004) or a
  // missing digit (2002, 2003). The digit must come last, so 1X is refused. Null data counts as
  // empty and gives 2002.
  const Case cases[] = {
      {"rotation 0, bad mode", 0, 0, 0, 0, 0, 0, 0, 'M', 0, u"1", 2001},
      {"rotation 5, no digit", 0, 0, 5, 0, 0, 0, 0, 'A', 0, u"X", 2001},
      {"negative postal code, bad mode", 0, 0, 1, -1, 0, 0, 0, 'M', 0, u"1", 2001},
      {"postal code of six digits, no digit", 0, 0, 1, 100000, 0, 0, 0, 'C', 0, u"X", 2001},
      {"negative extension, bad mode", 0, 0, 1, 0, -1, 0, 0, 'M', 0, u"1", 2001},
      {"extension 10000, bad mode", 0, 0, 1, 0, 10000, 0, 0, 'M', 0, u"1", 2001},
      {"negative country, no digit", 0, 0, 1, 0, 0, -1, 0, 'A', 0, u"X", 2001},
      {"country 1000, bad mode", 0, 0, 1, 0, 0, 1000, 0, 'M', 0, u"1", 2001},
      {"negative class, bad mode", 0, 0, 1, 0, 0, 0, -1, 'M', 0, u"1", 2001},
      {"class 1000, no digit", 0, 0, 1, 0, 0, 0, 1000, 'A', 0, u"X", 2001},
      {"amount 100, bad mode", 0, 0, 1, 0, 0, 0, 0, 'M', 100, u"1", 2001},
      {"amount -1 in mode T, no digit", 0, 0, 1, 0, 0, 0, 0, 'T', -1, u"X", 2001},
      {"x 10000, bad mode", 10000, 0, 1, 0, 0, 0, 0, 'M', 0, u"1", 2001},
      {"negative y, no digit", 0, -1, 1, 0, 0, 0, 0, 'C', 0, u"X", 2001},
      {"mode M", 0, 0, 1, 0, 0, 0, 0, 'M', 0, u"1", 2004},
      {"mode A, no digit", 0, 0, 1, 0, 0, 0, 0, 'A', 0, u"1X", 2002},
      {"mode A, null data", 0, 0, 1, 0, 0, 0, 0, 'a', 0, nullptr, 2002},
      {"mode C, empty data", 0, 0, 1, 0, 0, 0, 0, 'c', 0, u"", 2003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bar2dMaxiOri(d, c.x, c.y, c.rotation, c.postal, c.extension, c.country, c.service,
                           c.mode, c.amount, c.data),
              c.code);
  }
  EXPECT_EQ(d.command_buf.len(), 0u);
}

TEST_F(MaxiCode, RefusalsAreShownWithTheSharedCaption) {
  showMessages();
  EXPECT_EQ(bar2dMaxi(d, 0, 0, 0, 0, 0, 0, 'N', 100, u"1"), 2001);
  EXPECT_EQ(bar2dMaxiOri(d, 0, 0, 2, 0, 0, 0, 0, 'Y', 0, u"1"), 2004);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, L"Variable is error!");
  EXPECT_EQ(messages.shown[0].caption, L"On_Bar2d_Maxi()");
  EXPECT_EQ(messages.shown[1].text, L"The variable for mode is error.");
  EXPECT_EQ(messages.shown[1].caption, L"On_Bar2d_Maxi()");
}

}  // namespace
}  // namespace kova::test
