/*
 * Checks the W1k records made from RSS arguments, with their optional second string, and the
 * single code, 2701, that covers every refusal here. Good calls are followed by printed(), whose
 * job must match jobWith() around the expected record. The table of good cases calls open() before
 * each one, keeping the jobs apart. Refused calls share one driver, and the command buffer must
 * still be empty after the last of them.
 */
#include "symbols2d/rss.h"

#include <gtest/gtest.h>

#include "support/label_job.h"

namespace kova::test {
namespace {

using symbols2d::bar2dRss;

using Rss = LabelJob;

// The multiplier is doubled to 22, then come size 050, y 0050, x 0100, the type R with its digit
// 1, and 00 before the data. The empty second string adds no bar.
TEST_F(Rss, WorkedExample) {
  ASSERT_EQ(bar2dRss(d, 100, 50, 1, 2, 50, 'R', 1, 0, u"123", u""), 0);
  EXPECT_EQ(printed(), jobWith("1W1k2205000500100R100123\r\n"));
}

// Type E adds a two-digit segment count after the 00, so digit 2 and 4 segments give E20004. The
// second string follows a bar.
TEST_F(Rss, WorkedExampleExpandedWithSecondString) {
  ASSERT_EQ(bar2dRss(d, 20, 10, 2, 3, 80, 'E', 2, 4, u"123", u"ABC"), 0);
  EXPECT_EQ(printed(), jobWith("2W1k3308000100020E20004123|ABC\r\n"));
}

TEST_F(Rss, TypesSegmentsAndSecondString) {
  struct Case {
    int rotation, multiplier, size;
    char type;
    int typeDigit, segments;
    const char16_t* second;
    const char* record;
  };
  // Type E is tried with 22 and 0 segments, and both are written. A null second string and an
  // empty one give the same record, and a present one is written in code-page bytes, é as E9.
  const Case cases[] = {
      {4, 9, 999, 'E', 9, 22, nullptr, "4W1k9999900090007E90022(01)\r\n"},
      {3, 0, 0, 'E', 0, 0, u"", "3W1k0000000090007E00000(01)\r\n"},
      // Segments are neither checked nor written for the other types.
      {1, 1, 1, 'R', 1, 5, u"\u00E9", "1W1k1100100090007R100(01)|\xE9\r\n"},
      {1, 1, 1, 'L', 1, -3, nullptr, "1W1k1100100090007L100(01)\r\n"},
      {1, 1, 1, 'S', 1, 0, nullptr, "1W1k1100100090007S100(01)\r\n"},
      {1, 1, 1, 'T', 1, 0, nullptr, "1W1k1100100090007T100(01)\r\n"},
      {1, 1, 1, 'D', 1, 0, nullptr, "1W1k1100100090007D100(01)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    open();
    ASSERT_EQ(bar2dRss(d, 7, 9, c.rotation, c.multiplier, c.size, c.type, c.typeDigit, c.segments,
                       u"(01)", c.second),
              0);
    EXPECT_EQ(printed(), jobWith(c.record));
  }
}

TEST_F(Rss, RefusedArguments) {
  struct Case {
    const char* what;
    int x, y, rotation, multiplier, size;
    char type;
    int typeDigit, segments;
    const char16_t* data;
  };
  // Type E refuses the odd counts 5 and 23, the negative -2, and 24, which is past the accepted
  // 22. The NUL type has its own row because a lookup with strchr would find the terminator and
  // accept it. With one code for all faults, the rows with two faults do not show which check came
  // first.
  const Case cases[] = {
      {"lower-case type and size 1000", 0, 0, 1, 1, 1000, 'r', 1, 0, u"1"},
      {"type X and x -1", -1, 0, 1, 1, 1, 'X', 1, 0, u"1"},
      {"type NUL", 0, 0, 1, 1, 1, '\0', 1, 0, u"1"},
      {"E with 23 segments, y 10000", 0, 10000, 1, 1, 1, 'E', 1, 23, u"1"},
      {"E with 24 segments", 0, 0, 1, 1, 1, 'E', 1, 24, u"1"},
      {"E with 5 segments", 0, 0, 1, 1, 1, 'E', 1, 5, u"1"},
      {"E with -2 segments", 0, 0, 1, 1, 1, 'E', 1, -2, u"1"},
      {"multiplier 10, rotation 0", 0, 0, 0, 10, 1, 'R', 1, 0, u"1"},
      {"type digit 10, rotation 5", 0, 0, 5, 1, 1, 'R', 10, 0, u"1"},
      {"type digit -1", 0, 0, 1, 1, 1, 'R', -1, 0, u"1"},
      {"negative size", 0, 0, 1, 1, -1, 'R', 1, 0, u"1"},
      {"null data, x 10000", 10000, 0, 1, 1, 1, 'R', 1, 0, nullptr},
      {"null data", 0, 0, 1, 1, 1, 'R', 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second string is valid in each row, so the refusal comes from the other arguments.
    EXPECT_EQ(bar2dRss(d, c.x, c.y, c.rotation, c.multiplier, c.size, c.type, c.typeDigit,
                       c.segments, c.data, u"2"),
              2701);
  }
  EXPECT_EQ(d.command_buf.len(), 0u);
}

// The caption is the function's own name, without the On_ prefix that the PDF417, MaxiCode and QR
// messages carry.
TEST_F(Rss, RefusalsAreShownWithTheFunctionsCaption) {
  showMessages();
  EXPECT_EQ(bar2dRss(d, 0, 0, 1, 1, 1, 'x', 1, 0, u"1", nullptr), 2701);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, L"Variable is error!");
  EXPECT_EQ(messages.shown[0].caption, L"K_Bar2d_RSS()");
}

}  // namespace
}  // namespace kova::test
