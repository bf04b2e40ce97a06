// Job output: what a print call hands to the port, and what it leaves behind.
#include "core/job.h"

#include <gtest/gtest.h>

#include "core/append.h"
#include "core/checks.h"
#include "core/connection.h"
#include "settings/label_format.h"
#include "support/label_job.h"

namespace kova {
namespace {

using test::escaped;
using test::RecordingDriver;

using JobTest = test::LabelJob;

// Runs print calls against a driver whose port records its writes in rec, then compares the
// recorded bytes with the expected job. Setup calls fill set_buf, command_buf or the after-label
// commands, and printOut joins these behind what send_buf already holds, so setup has to come
// before the print. The tests also look at the driver's buffers: a written job is cleared down to
// a fresh label head, while a failed call leaves them ready for a retry. The later tests put
// printOutMorvell through the same checks.
TEST_F(JobTest, MinimalJobAndTheNextOne) {
  ASSERT_EQ(settings::setDarkness(d, 12), 0);
  ASSERT_EQ(core::printOut(d, 7, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::printOut(d, 7, 1, 1, 1, 1), 0);
  core::closePrn(d);

  ASSERT_EQ(rec.writes.size(), 2u);
  const auto& first = rec.writes[0];
  EXPECT_EQ(first.context, 7);
  EXPECT_EQ(first.job, 1u);
  EXPECT_EQ(first.mode, 1);
  EXPECT_EQ(first.bytes.size(), 33u);
  // The count of 33 is 4+4 for the two STX lines, 5 each for H12, D11 and ^01, 7 for Q0001 and 3
  // for E, CR LF included.
  EXPECT_EQ(escaped(first.bytes), escaped("\x02Q\r\n\x02L\r\nH12\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  const auto& second = rec.writes[1];
  EXPECT_EQ(second.job, 2u);
  EXPECT_EQ(second.bytes.size(), 24u);
  // The STX Q line and H12 are missing here because the first print used them up: 33 less 4 and 5
  // leaves 24 bytes.
  EXPECT_EQ(escaped(second.bytes), escaped("\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  EXPECT_EQ(rec.closes, 1);
}

TEST_F(JobTest, AfterAPrintOnlyTheLabelHeadIsLeft) {
  // Four different values show where each argument lands: 2 and 3 make D23, quantity 12 makes
  // Q0012 and copies 5 makes ^05.
  ASSERT_EQ(core::printOut(d, 0, 2, 3, 12, 5), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nD23\r\n^05\r\nQ0012\r\nE\r\n"));
  EXPECT_EQ(d.send_buf.len(), 0u);
  // Clearing empties the buffer but keeps its memory for the next job.
  EXPECT_GT(d.send_buf.capacity(), 0u);
  EXPECT_EQ(d.command_buf.len(), 0u);
  EXPECT_EQ(d.set_buf.view(), "\x02L\r\n");
  EXPECT_EQ(d.label_printed, 1);
}

// The order inside the label head is H, then A from logic_mode, then D, although logic_mode is set
// here before the darkness.
TEST_F(JobTest, PrintModeLineStandsBeforeTheDLine) {
  d.logic_mode = 2;
  ASSERT_EQ(settings::setDarkness(d, 3), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nH03\r\nA2\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(JobTest, RefusedArgumentsLeaveEverythingAsItWas) {
  struct Case {
    int dotsA, dotsB, quantity, copies;
  };
  // Each row breaks one argument and keeps the others at 1. Quantity 10000 and copies 100 need one
  // digit more than the four of Q0001 and the two of ^01.
  const Case cases[] = {
      {3, 1, 1, 1}, {0, 1, 1, 1},   {1, 0, 1, 1},     {1, 4, 1, 1},  {1, 1, 0, 1},
      {1, 1, 1, 0}, {1, 1, 1, 100}, {1, 1, 10000, 1}, {1, 1, -1, 1}, {1, 1, 1, -5},
  };
  // A queued record makes the last check meaningful: a refusal must not consume commands that wait
  // for the next valid print.
  ASSERT_EQ(putCommand(d, "record\r\n", L"test"), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(core::printOut(d, 0, c.dotsA, c.dotsB, c.quantity, c.copies), 2301)
        << c.dotsA << " " << c.dotsB << " " << c.quantity << " " << c.copies;
  }
  EXPECT_TRUE(rec.writes.empty());
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  EXPECT_EQ(d.set_buf.view(), "\x02L\r\n");
  EXPECT_EQ(d.command_buf.view(), "record\r\n");
}

// The label lines are appended before the write, so a failure has to take them out again.
// Otherwise the retry would carry D11 twice, or the whole job twice. H12 stays because it was set
// before the print.
TEST_F(JobTest, ShortWriteRollsBackSoARetrySendsTheJobOnce) {
  ASSERT_EQ(settings::setDarkness(d, 12), 0);
  rec.shortWrites = 1;
  rec.shortBy = 5;
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 1000);
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  EXPECT_EQ(d.set_buf.view(), "\x02L\r\nH12\r\n");
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(rec.writes.size(), 2u);
  EXPECT_EQ(escaped(rec.writes[1].bytes),
            escaped("\x02Q\r\n\x02L\r\nH12\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(JobTest, JobWithAFailedAppendIsNotWritten) {
  ASSERT_EQ(putCommand(d, std::string(1000, 'r'), L"test"), 0);
  // The 1000 bytes of the record plus the head and closing lines exceed this limit, so the append
  // fails with 3070 before the port is reached.
  d.growing_limit = 1000;  // the job no longer fits send_buf
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 3070);
  EXPECT_TRUE(rec.writes.empty());
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  EXPECT_EQ(d.set_buf.view(), "\x02L\r\n");
  // With the limit lifted the same call succeeds, which shows that the failed append left no
  // lasting error behind.
  d.growing_limit = UINT32_MAX;
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(rec.writes.size(), 1u);
}

TEST_F(JobTest, FullSetBufRefusesThePrintWithoutWriting) {
  // Fills set_buf until one more five-byte H01 line is refused. The D11 line of the print is just
  // as long, so it cannot fit either.
  while (settings::setDarkness(d, 1) == 0) {
  }
  const std::string before(d.set_buf.view());
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 3081);
  EXPECT_EQ(d.set_buf.view(), before);
  EXPECT_TRUE(rec.writes.empty());
}

// After-label commands go behind the closing E line and are dropped once written, so the second
// job ends at its own E.
TEST_F(JobTest, AfterLabelCommandsFollowOneWrittenJobOnly) {
  ASSERT_EQ(putAfter(d, "\x02xAGLOGO\r\n", L"test"), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n\x02xAGLOGO\r\n"));
  EXPECT_EQ(escaped(rec.writes[1].bytes), escaped("\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(JobTest, OptionSlotsFollowTheQuantityLine) {
  d.option_slots[0].enabled = true;
  // The slot text goes out as it stands, so it has to bring its own CR LF.
  std::snprintf(d.option_slots[0].text, sizeof d.option_slots[0].text, ":0003\r\n");
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\n:0003\r\nE\r\n"));
}

TEST_F(JobTest, JobNumberWrapsAtSixteenBits) {
  // The number is raised before the write: 65535 becomes 0 for the first job and 1 for the second.
  d.job_number = 65535;
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(rec.writes[0].job, 0u);
  EXPECT_EQ(rec.writes[1].job, 1u);
}

TEST_F(JobTest, JobControlCommandsAreQueuedAheadOfTheLabel) {
  ASSERT_EQ(core::feedLabel(d), 0);
  ASSERT_EQ(core::clearMemory(d), 0);
  ASSERT_EQ(core::clearMemoryEx(d, 0), 0);
  ASSERT_EQ(core::clearMemoryEx(d, 1), 0);
  ASSERT_EQ(core::clearMemoryEx(d, 2), 0);
  // An unknown selector is returned as the error code itself and queues nothing, as the expected
  // bytes below show.
  EXPECT_EQ(core::clearMemoryEx(d, 5), 5);
  EXPECT_EQ(core::clearMemoryEx(d, -1), -1);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  // The literal is split after \x02 because F is a hex digit: written together, \x02F would be the
  // single character 0x2F. Selectors 0, 1 and 2 give qC, qA and qB.
  EXPECT_EQ(escaped(rec.writes[0].bytes), escaped("\x02Q\r\n\x02"
                                                  "F\r\n\x02qB\r\n\x02qC\r\n\x02qA\r\n\x02qB\r\n"
                                                  "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(JobTest, ModeFlagFollowsThePortSelection) {
  struct Case {
    int selection;
    int mode;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 0}, Case{6, 0},
                 Case{10, 0}, Case{13, 0}}) {
    // A new driver for each selection keeps port state and job numbers from carrying over between
    // cases.
    RecordingDriver r;
    ASSERT_EQ(core::createPrn(r.d, c.selection, u"x"), 0);
    ASSERT_EQ(core::printOut(r.d, 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(r.rec->writes.at(0).mode, c.mode) << "selection " << c.selection;
  }
}

// ---- the MORVELL variant

TEST_F(JobTest, MorvellStoresTheFormatUnderAName) {
  ASSERT_EQ(putAfter(d, "\x02xBGX\r\n", L"test"), 0);
  // With form 1 and a last argument of 0 the label ends in X and the sA name line, without copies,
  // quantity or E.
  ASSERT_EQ(core::printOutMorvell(d, 3, 1, 0, 1, 1, 1, 1, "LABEL1", 0), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nD11\r\nX\r\nsALABEL1\r\n\x02xBGX\r\n"));
  EXPECT_EQ(rec.writes[0].context, 3);
}

TEST_F(JobTest, MorvellReaderKeepsCopiesAndQuantity) {
  // A nonzero last argument turns sA into sB and keeps the ^ and Q lines. The second dots value
  // may be 12 here, giving D212, though printOut already refuses 4.
  ASSERT_EQ(core::printOutMorvell(d, 0, 1, 0, 2, 12, 3, 4, "READER", 7), 0);
  EXPECT_EQ(escaped(rec.writes[0].bytes),
            escaped("\x02Q\r\n\x02L\r\nD212\r\n^04\r\nQ0003\r\nX\r\nsBREADER\r\n"));
}

// Keeping the label leaves both send_buf and set_buf filled while label_printed is 0. The next
// print therefore sends job1 again and then a label with two D11 lines, one kept and one new. That
// print sets label_printed, which ends the keeping.
TEST_F(JobTest, MorvellKeptLabelIsSentAgainWithTheNextJob) {
  ASSERT_EQ(core::printOutMorvell(d, 0, 0, 1, 1, 1, 1, 1, nullptr, 0), 0);
  EXPECT_EQ(d.label_printed, 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  const std::string job1 = "\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";
  EXPECT_EQ(escaped(rec.writes[0].bytes), escaped(job1));
  EXPECT_EQ(escaped(rec.writes[1].bytes),
            escaped(job1 + "\x02L\r\nD11\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  // Once a label has been printed, a kept label is cleared like any other.
  ASSERT_EQ(core::printOutMorvell(d, 0, 0, 1, 1, 1, 1, 1, nullptr, 0), 0);
  EXPECT_EQ(d.send_buf.len(), 0u);
}

TEST_F(JobTest, MorvellRefusals) {
  struct Case {
    int form, dotsA, dotsB, quantity, copies;
    const char* name;
  };
  // Besides the numeric limits, a form outside 0 and 1 is refused, and form 1 needs a name. Form 0
  // takes a null name, so those rows fail on their numbers alone.
  const Case cases[] = {
      {0, 1, 1, 0, 1, nullptr}, {0, 1, 1, 1, 0, nullptr},   {0, 0, 1, 1, 1, nullptr},
      {0, 1, 0, 1, 1, nullptr}, {2, 1, 1, 1, 1, "A"},       {-1, 1, 1, 1, 1, "A"},
      {1, 1, 1, 1, 1, nullptr}, {0, 1, 1, 1, 100, nullptr}, {0, 1, 1, 10000, 1, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        core::printOutMorvell(d, 0, c.form, 0, c.dotsA, c.dotsB, c.quantity, c.copies, c.name, 0),
        2321);
  EXPECT_TRUE(rec.writes.empty());
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  EXPECT_EQ(d.set_buf.view(), "\x02L\r\n");
}

TEST_F(JobTest, MorvellRefusesGraphicsAboveTwoMebibytes) {
  // 2097153 is 2 * 1024 * 1024 + 1, the smallest size above the limit. Cutting one byte below
  // leaves exactly 2097152, which is accepted.
  ASSERT_EQ(AppendToGraph(d, std::string(2097153, 'g')), 0);
  EXPECT_EQ(core::printOutMorvell(d, 0, 0, 0, 1, 1, 1, 1, nullptr, 0), 2400);
  EXPECT_TRUE(rec.writes.empty());
  EXPECT_EQ(d.send_buf.view(), "\x02Q\r\n");
  d.graph_buf.rollback(2097152);
  EXPECT_EQ(core::printOutMorvell(d, 0, 0, 0, 1, 1, 1, 1, nullptr, 0), 0);
}

}  // namespace
}  // namespace kova
