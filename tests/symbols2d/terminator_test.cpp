// Terminator mode of PDF417, MaxiCode and Data Matrix: the closing byte may not occur inside the
// data, where the printer would end the data early and read the rest as commands.
#include <gtest/gtest.h>

#include "core/session.h"
#include "support/label_job.h"
#include "symbols2d/data_matrix.h"
#include "symbols2d/maxicode.h"
#include "symbols2d/pdf417.h"

namespace kova::test {
namespace {

using symbols2d::bar2dDataMatrix;
using symbols2d::bar2dMaxiOri;
using symbols2d::bar2dPdf417Ori;

using TerminatorMode = LabelJob;

TEST_F(TerminatorMode, DataHoldingTheClosingByteIsRefused) {
  // CR as closing byte with data that holds CR LF; "A" (65) inside the data.
  EXPECT_EQ(bar2dPdf417Ori(d, 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'T', 13, u"AB\r\nCD"), 2021);
  EXPECT_EQ(bar2dMaxiOri(d, 0, 0, 1, 0, 0, 0, 0, 't', 65, u"BAD"), 2001);
  EXPECT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'T', 10, u"a\nb"), 2005);
  // The byte is looked for in the code-page bytes: U+0410 is 0xC0 in 1251, "?" (63) in 1252.
  EXPECT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'T', 63, u"\u0410"), 2005);
  EXPECT_EQ(d.command_buf.len(), 0u);
  ASSERT_EQ(core::setCodePage(d, 1251), 0);
  ASSERT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 200, 0, 0, 0, 'T', 63, u"\u0410"), 0);
  // Outside terminator mode the amount is an increment, not a closing byte.
  ASSERT_EQ(bar2dMaxiOri(d, 0, 0, 1, 0, 0, 0, 0, 'B', 65, u"BAD"), 0);
  // Code 0 writes no closing byte, so nothing can cut the data.
  ASSERT_EQ(bar2dPdf417Ori(d, 0, 0, 1, 1, 1, 'F', 0, 0, 0, 0, 'T', 0, u"AB\r\nCD"), 0);
  EXPECT_EQ(printed(), jobWith("T3f\r\n1W1c11000000000002000000000\xC0?\r\n"
                               "1u0000000000000000000000000000BAD\r\n>65\r\n"
                               "T00\r\n1z1100000000000F0000000AB\r\nCD\r\n"));
}

TEST_F(TerminatorMode, CutDataIsJudgedAfterEveryOtherCheck) {
  EXPECT_EQ(bar2dPdf417Ori(d, 0, 0, 1, 1, 1, 'F', 0, 0, 1, 0, 'T', 13, u"\r"), 2022);
  EXPECT_EQ(bar2dPdf417Ori(d, 0, 0, 1, 1, 1, 'X', 0, 0, 0, 0, 'T', 13, u"\r"), 2023);
  EXPECT_EQ(bar2dMaxiOri(d, 0, 0, 0, 0, 0, 0, 0, 'T', 65, u"A"), 2001);
  EXPECT_EQ(bar2dDataMatrix(d, 0, 0, 1, 1, 1, 140, 0, 0, 0, 'T', 65, u"A"), 2005);
  EXPECT_EQ(d.command_buf.len(), 0u);
}

}  // namespace
}  // namespace kova::test
