// Label-format settings: their lines, their refusals, and how long each one lasts.
#include "settings/label_format.h"

#include <gtest/gtest.h>

#include "core/connection.h"
#include "elements/lines.h"
#include "support/label_job.h"

namespace kova {
namespace {

using JobTest = test::LabelJob;

// setMargin writes its first value as a \x02O command ahead of the label and its second as a C
// line in the head; -1 leaves the C line out. setMirror adds a record, so its M lines keep their
// place before and after the drawn line.
TEST_F(JobTest, FormatLinesInCallOrder) {
  ASSERT_EQ(settings::setDarkness(d, 0), 0);
  ASSERT_EQ(settings::setDarkness(d, 20), 0);
  ASSERT_EQ(settings::setSpeed(d, 'b'), 0);
  ASSERT_EQ(settings::setSpeed(d, 'W'), 0);
  ASSERT_EQ(settings::setMargin(d, 10, -1), 0);
  ASSERT_EQ(settings::setMargin(d, 9999, 0), 0);
  ASSERT_EQ(settings::setMirror(d), 0);
  ASSERT_EQ(elements::drawLine(d, 'N', 0, 0, 0, 0), 0);
  ASSERT_EQ(settings::setMirror(d), 0);
  EXPECT_EQ(printed(), firstJob("\x02O0010\r\n\x02O9999\r\n", "H00\r\nH20\r\nPB\r\nPW\r\nC0000\r\n",
                                "M\r\n1X1100000000000l00000000\r\nM\r\n"));
}

TEST_F(JobTest, FormatRefusalsWriteNothing) {
  test::Messages& m = showMessages();
  EXPECT_EQ(settings::setDarkness(d, 21), 2481);
  EXPECT_EQ(settings::setDarkness(d, -1), 2481);
  EXPECT_EQ(settings::setSpeed(d, 'X'), 2641);
  // '@' is the character just before 'A', which tests the lower edge of the letters.
  EXPECT_EQ(settings::setSpeed(d, '@'), 2641);
  EXPECT_EQ(settings::setSpeed(d, '\0'), 2641);
  EXPECT_EQ(settings::setMargin(d, -1, 0), 2561);
  EXPECT_EQ(settings::setMargin(d, 10, 10000), 2561);
  EXPECT_EQ(settings::setMargin(d, 10, -2), 2561);
  // A first margin wider than its four-digit field.
  EXPECT_EQ(settings::setMargin(d, 10000, -1), 2561);
  EXPECT_EQ(settings::setLogic(d, 3), 2689);
  EXPECT_EQ(settings::setLogic(d, -1), 2689);
  EXPECT_EQ(settings::setCutting(d, 0), 2461);
  EXPECT_EQ(settings::setCutting(d, 10000), 2461);
  // One message per refusal. The indexes below pick the first refusal of each setting, so they
  // shift when a call is added above.
  ASSERT_EQ(m.shown.size(), 13u);
  EXPECT_EQ(m.shown[0].text, L"The variable for heat is error.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_Darkness()");
  EXPECT_EQ(m.shown[2].text, L"The variable for speed is error.");
  EXPECT_EQ(m.shown[2].caption, L"K_Set_Speed()");
  EXPECT_EQ(m.shown[5].text, L"The variable for margin is error.");
  EXPECT_EQ(m.shown[5].caption, L"K_Set_Margin()");
  EXPECT_EQ(m.shown[9].text, L"The value is over the range.");
  EXPECT_EQ(m.shown[9].caption, L"K_Set_Locic()");
  EXPECT_EQ(m.shown[11].text, L"The variable for cutting is error.");
  EXPECT_EQ(m.shown[11].caption, L"K_Set_Cutting()");
  // An empty first job shows that none of the 13 refused calls left a line behind.
  EXPECT_EQ(printed(), firstJob("", ""));
}

TEST_F(JobTest, LogicAndCuttingLastAcrossJobsAndConnections) {
  ASSERT_EQ(settings::setLogic(d, 2), 0);
  EXPECT_EQ(settings::setLogic(d, 3), 2689);  // the earlier mode stays
  ASSERT_EQ(settings::setCutting(d, 3), 0);
  ASSERT_EQ(settings::setDarkness(d, 5), 0);
  ASSERT_EQ(settings::setMargin(d, 1, 2), 0);
  ASSERT_EQ(settings::setMirror(d), 0);
  // A2 stands after H05 and C0002 although setLogic was called first: the kept mode is written
  // when the label is printed, not when it is set. The cut line goes into the trailer.
  EXPECT_EQ(printed(), firstJob("\x02O0001\r\n", "H05\r\nC0002\r\nA2\r\n", "M\r\n",
                                "^01\r\nQ0001\r\n:0003\r\nE\r\n"));
  // Darkness, margins and mirror were for that label only.
  EXPECT_EQ(printed(), test::escaped("\x02L\r\nA2\r\nD11\r\n^01\r\nQ0001\r\n:0003\r\nE\r\n"));

  // Both are kept by the driver without a connection, and a later one sees them.
  core::closePrn(d);
  ASSERT_EQ(settings::setLogic(d, 1), 0);
  ASSERT_EQ(settings::setCutting(d, 9999), 0);
  ASSERT_EQ(core::createPrn(d, 1, u"/dev/ttyS0"), 0);
  // The new connection sends the opening command again, and both values set while closed are in
  // its first label.
  EXPECT_EQ(printed(), firstJob("", "A1\r\n", "", "^01\r\nQ0001\r\n:9999\r\nE\r\n"));
  ASSERT_EQ(settings::setLogic(d, 0), 0);
  // Mode 0 writes no A line at all, while the cut length stays in force.
  EXPECT_EQ(printed(), test::escaped("\x02L\r\nD11\r\n^01\r\nQ0001\r\n:9999\r\nE\r\n"));
}

TEST_F(JobTest, MarginIsWrittenWholeOrNotAtAll) {
  // set_buf has room for 995 more bytes after its head: fill it to one byte short of a C line.
  while (d.set_buf.room() >= 7) ASSERT_EQ(settings::setDarkness(d, 1), 0);
  while (d.set_buf.room() > 5) ASSERT_EQ(settings::setSpeed(d, 'A'), 0);
  // An H line takes 5 bytes, so 198 of them bring the room from 995 down to 5, too little for the
  // 7 bytes of "C0020" with its line end. The copy leaves out the 4 bytes of the head.
  const std::string sets(d.set_buf.view().substr(4));
  ASSERT_LT(d.set_buf.room(), 7u);
  EXPECT_EQ(settings::setMargin(d, 10, 20), 3081);
  // The \x02O command would have fitted here, but it is not sent without its C line: a refused
  // margin must not take half effect.
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  // With -1 no C line is needed, so the full head does not matter and the command is queued.
  EXPECT_EQ(settings::setMargin(d, 10, -1), 0);
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n\x02O0010\r\n");
  EXPECT_EQ(std::string(d.set_buf.view().substr(4)), sets);
}

}  // namespace
}  // namespace kova
