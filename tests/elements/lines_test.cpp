// Line and box records, and the room left in command_buf shared by every element.
#include "elements/lines.h"

#include <gtest/gtest.h>

#include "core/connection.h"
#include "core/job.h"
#include "elements/barcode.h"
#include "elements/text.h"
#include "settings/label_format.h"
#include "support/label_job.h"

namespace kova {
namespace {

using LabelTest = test::LabelJob;

// Upper and lower case modes give the same output: N writes the bare record, A puts the line A2
// before it and A1 after it.
TEST_F(LabelTest, LinesAndBoxes) {
  ASSERT_EQ(elements::drawBox(d, 'N', 10, 20, 300, 200, 5, 5), 0);
  ASSERT_EQ(elements::drawLine(d, 'a', 10, 20, 300, 3), 0);
  // Six different values show the field order: y 0002, x 0001, then 0003, 0004, 0005 and 0006 as
  // in the call.
  ASSERT_EQ(elements::drawBox(d, 'A', 1, 2, 3, 4, 5, 6), 0);
  ASSERT_EQ(elements::drawLine(d, 'n', 0, 0, 0, 0), 0);
  // 9999 is the largest value a four-digit field can hold; 10000 is refused in the next test.
  ASSERT_EQ(elements::drawBox(d, 'n', 9999, 9999, 9999, 9999, 0, 0), 0);
  EXPECT_EQ(printed(), jobWith("1X1100000200010b0300020000050005\r\n"
                               "A2\r\n1X1100000200010l03000003\r\nA1\r\n"
                               "A2\r\n1X1100000020001b0003000400050006\r\nA1\r\n"
                               "1X1100000000000l00000000\r\n"
                               "1X1100099999999b9999999900000000\r\n"));
}

TEST_F(LabelTest, LineAndBoxRefusals) {
  // Values below 0 or wider than four digits, then the mode.
  EXPECT_EQ(elements::drawLine(d, 'N', -1, 0, 0, 0), 2141);
  EXPECT_EQ(elements::drawLine(d, 'N', 0, 0, 0, 10000), 2141);
  // With both a bad value and a bad mode the value's code 2141 wins; the next call, with the mode
  // alone wrong, gives 2142.
  EXPECT_EQ(elements::drawLine(d, 'X', 0, -1, 0, 0), 2141);
  EXPECT_EQ(elements::drawLine(d, 'X', 0, 0, 0, 0), 2142);
  EXPECT_EQ(elements::drawBox(d, 'N', 0, 0, -1, 0, 0, 0), 2081);
  EXPECT_EQ(elements::drawBox(d, 'N', 0, 0, 0, 0, 0, -1), 2081);
  EXPECT_EQ(elements::drawBox(d, 'N', 0, 0, 0, 0, 10000, 0), 2081);
  EXPECT_EQ(elements::drawBox(d, 'X', 0, 0, 0, -5, 0, 0), 2081);
  EXPECT_EQ(elements::drawBox(d, 'M', 0, 0, 0, 0, 0, 0), 2082);
  // Switched on only now, so the refusals above are not among the two messages counted below.
  test::Messages& m = showMessages();
  EXPECT_EQ(elements::drawLine(d, 'b', 0, 0, 0, 0), 2142);
  EXPECT_EQ(elements::drawBox(d, 'N', 0, 0, 0, 0, -1, 0), 2081);
  ASSERT_EQ(m.shown.size(), 2u);
  EXPECT_EQ(m.shown[0].text, L"The variable for mode is error!.");
  EXPECT_EQ(m.shown[0].caption, L"K_Draw_Line()");
  EXPECT_EQ(m.shown[1].text, L"Variable is error!.");
  EXPECT_EQ(m.shown[1].caption, L"K_Draw_Box()");
  EXPECT_EQ(printed(), jobWith(""));
}

TEST_F(LabelTest, FullCommandBufferRefusesTheNextRecordAndKeepsTheEarlierOnes) {
  // 1499 records of 20 bytes and one of 19 leave one byte of the 30000.
  const std::string record = "121100000200010ABC\r\n";
  std::string records;
  for (int i = 0; i < 1499; ++i) {
    ASSERT_EQ(elements::prnText(d, 10, 20, 1, 2, 0, 1, 1, 'N', 0, u"ABC"), 0);
    records += record;
  }
  ASSERT_EQ(elements::prnText(d, 10, 20, 1, 2, 0, 1, 1, 'N', 0, u"AB"), 0);
  records += "121100000200010AB\r\n";
  // 1499 × 20 + 19 = 29999. The calls below rely on this exact fill, so a change in record length
  // or buffer size needs new counts.
  ASSERT_EQ(d.command_buf.len(), 29999u);

  test::Messages& m = showMessages();
  // Even empty data needs 17 bytes here, 15 for the fields and 2 for CR LF, but one is left.
  EXPECT_EQ(elements::prnText(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u""), 3081);
  EXPECT_EQ(elements::prnTextMorvell(d, 0, 0, 1, 1, 0, 1, 1, 'N', 0, u"", 0, u"", u"", 0, 0), 3081);
  EXPECT_EQ(elements::prnBarcode(d, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, u""), 3081);
  EXPECT_EQ(elements::prnBarcodeMorvell(d, 0, 0, 1, 'A', 1, 1, 1, 'N', 0, u"", 0, u"", u"", 0, 0),
            3081);
  EXPECT_EQ(elements::drawLine(d, 'N', 0, 0, 0, 0), 3081);
  EXPECT_EQ(elements::drawBox(d, 'A', 0, 0, 0, 0, 0, 0), 3081);
  // A setting draws on the same buffer as the elements and is refused with the same code.
  EXPECT_EQ(settings::setMirror(d), 3081);
  // One message for each of the seven calls, in call order, so index 5 is the box and 6 the
  // mirror.
  ASSERT_EQ(m.shown.size(), 7u);
  EXPECT_EQ(m.shown[0].text, L"The buffer is full.");
  EXPECT_EQ(m.shown[0].caption, L"K_Prn_Text()");
  EXPECT_EQ(m.shown[5].caption, L"K_Draw_Box()");
  EXPECT_EQ(m.shown[6].caption, L"K_Set_Mirror()");
  // The unchanged length shows that no part of a refused record stays behind, such as the A2 line
  // of the box.
  EXPECT_EQ(d.command_buf.len(), 29999u);

  EXPECT_EQ(printed(), jobWith(records));
  // The next label has the whole buffer again.
  ASSERT_EQ(elements::drawLine(d, 'N', 0, 0, 0, 0), 0);
  // printOut is called directly because jobWith describes a first job: the second one no longer
  // begins with the queue command STX Q.
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(test::escaped(t.rec->writes.back().bytes),
            test::escaped("\x02L\r\nD11\r\n1X1100000000000l00000000\r\n^01\r\nQ0001\r\nE\r\n"));
}

}  // namespace
}  // namespace kova
