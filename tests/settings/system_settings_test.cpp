// Printer system settings: the commands queued ahead of the label, and their refusals.
#include "settings/system_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/job.h"
#include "support/label_job.h"

namespace kova {
namespace {

using JobTest = test::LabelJob;

// One row of the table below: a settings call, the code it must return and the commands it must
// leave queued. A refused call has an empty queued text, so the same check proves that it added
// nothing to the job.
struct Command {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::function<int(Driver&)> call;
  int code;
  const char* queued;  // what reaches the job ahead of the label
};
// GoogleTest finds this by argument-dependent lookup. Without it, a failing row would be shown as
// a dump of the struct's raw bytes.
void PrintTo(const Command& c, std::ostream* os) {
  *os << c.name;
}

// Each row runs on a fixture of its own, so no command left by one row can reach the job of
// another, and the printed job is the first of its connection.
class SystemCommands : public JobTest, public ::testing::WithParamInterface<Command> {};

TEST_P(SystemCommands, QueueTheirBytesOrRefuseWithTheirCode) {
  const Command& c = GetParam();
  EXPECT_EQ(c.call(d), c.code);
  // Printed after refusals too. Gap37, for example, must return 2690 and still give a job with
  // nothing between the STX "Q" line and the STX "L" line.
  EXPECT_EQ(printed(), firstJob(c.queued, ""));
}

using namespace settings;

// Most limits are tried on both sides: 219 is refused and 220 accepted, 999 accepted and 1000
// refused. Where the command letter is itself a hex digit (c, e, f), the literal is split after
// "\x02", because a hex escape takes in every hex digit that follows it. SensorR and SensorC10000
// show that 10000 is refused for 'c' but ignored for 'r'. In the port rows, arguments 5, 0, 8, 1
// become "958N1": the third argument is sent ahead of the second, which turns into N, E or O for
// 0, 1 or 2.
INSTANTIATE_TEST_SUITE_P(
    Settings, SystemCommands,
    ::testing::Values(
        Command{"Backfeed220", [](Driver& d) { return setBackfeed(d, 220); }, 0,
                "\x02"
                "f220\r\n"},
        Command{"Backfeed999", [](Driver& d) { return setBackfeed(d, 999); }, 0,
                "\x02"
                "f999\r\n"},
        Command{"Backfeed219", [](Driver& d) { return setBackfeed(d, 219); }, 2441, ""},
        Command{"Backfeed1000", [](Driver& d) { return setBackfeed(d, 1000); }, 2441, ""},
        Command{"FeedA", [](Driver& d) { return setFeed(d, 'a'); }, 0, "\x02SA\r\n"},
        Command{"FeedK", [](Driver& d) { return setFeed(d, 'K'); }, 0, "\x02SK\r\n"},
        Command{"FeedL", [](Driver& d) { return setFeed(d, 'L'); }, 2501, ""},
        Command{"Flash0", [](Driver& d) { return setFlashMemory(d, 0); }, 0, ""},
        Command{"Flash1", [](Driver& d) { return setFlashMemory(d, 1); }, 0, "\x02qB\r\n"},
        Command{"Flash2", [](Driver& d) { return setFlashMemory(d, 2); }, 0, ""},
        Command{"Flash3", [](Driver& d) { return setFlashMemory(d, 3); }, 2541, ""},
        Command{"FlashMinus", [](Driver& d) { return setFlashMemory(d, -1); }, 2541, ""},
        Command{"SensorC", [](Driver& d) { return setSensorMode(d, 'C', 25); }, 0,
                "\x02"
                "c0025\r\n"},
        Command{"SensorE", [](Driver& d) { return setSensorMode(d, 'E', -5); }, 0,
                "\x02"
                "e\r\n"},
        Command{"SensorR", [](Driver& d) { return setSensorMode(d, 'r', 10000); }, 0, "\x02r\r\n"},
        Command{"SensorC10000", [](Driver& d) { return setSensorMode(d, 'c', 10000); }, 2621, ""},
        Command{"SensorCMinus", [](Driver& d) { return setSensorMode(d, 'C', -1); }, 2621, ""},
        Command{"SensorX", [](Driver& d) { return setSensorMode(d, 'x', 10000); }, 2622, ""},
        Command{"UnitM", [](Driver& d) { return setUnit(d, 'M'); }, 0, "\x02m\r\n"},
        Command{"UnitN", [](Driver& d) { return setUnit(d, 'n'); }, 0, "\x02n\r\n"},
        Command{"UnitX", [](Driver& d) { return setUnit(d, 'i'); }, 2681, ""},
        Command{"Gap3", [](Driver& d) { return setGap(d, 3); }, 0, "\x02KI503\r\n"},
        Command{"Gap36", [](Driver& d) { return setGap(d, 36); }, 0, "\x02KI536\r\n"},
        Command{"Gap37", [](Driver& d) { return setGap(d, 37); }, 2690, ""},
        Command{"GapMinus", [](Driver& d) { return setGap(d, -1); }, 2690, ""},
        Command{"Width0", [](Driver& d) { return setLabelVer(d, 0); }, 2670, ""},
        Command{"Width812", [](Driver& d) { return setLabelVer(d, 812); }, 0, "\x02KW0812\r\n"},
        // A width wider than its four-digit field.
        Command{"Width10000", [](Driver& d) { return setLabelVer(d, 10000); }, 2670, ""},
        Command{"GapTextEmpty", [](Driver& d) { return setLabelLengthGap(d, ""); }, 0, ""},
        Command{"GapTextNull", [](Driver& d) { return setLabelLengthGap(d, nullptr); }, 0, ""},
        Command{"GapText", [](Driver& d) { return setLabelLengthGap(d, "\x02KI0\r\nx"); }, 0,
                "\x02KI0\r\nx"},
        Command{"Com5081", [](Driver& d) { return setPrncomport(d, 5, 0, 8, 1); }, 0,
                "\x02KI958N1\r\n"},
        Command{"Com9172", [](Driver& d) { return setPrncomport(d, 9, 1, 7, 2); }, 0,
                "\x02KI997E2\r\n"},
        Command{"Com0281", [](Driver& d) { return setPrncomport(d, 0, 2, 8, 1); }, 0,
                "\x02KI908O1\r\n"},
        Command{"ComStop0", [](Driver& d) { return setPrncomport(d, 5, 0, 8, 0); }, 2581, ""},
        Command{"ComBaud10", [](Driver& d) { return setPrncomport(d, 10, 0, 8, 1); }, 2581, ""},
        Command{"ComParity3", [](Driver& d) { return setPrncomport(d, 5, 3, 8, 1); }, 2581, ""},
        Command{"ComData6", [](Driver& d) { return setPrncomport(d, 5, 0, 6, 1); }, 2581, ""}),
    [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

TEST_F(JobTest, SystemRefusalsShowTheirMessages) {
  // Has to come before the refused calls, since only messages shown after it are collected.
  test::Messages& m = showMessages();
  EXPECT_EQ(setLabelVer(d, -1), 2670);
  EXPECT_EQ(setGap(d, 40), 2690);
  EXPECT_EQ(setSensorMode(d, 'q', 0), 2622);
  // An assertion that ends the test, because the lines below index the list. The messages stand in
  // the order of the calls.
  ASSERT_EQ(m.shown.size(), 3u);
  EXPECT_EQ(m.shown[0].text, L"The Label width must greater than 0.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_VerCer()");
  EXPECT_EQ(m.shown[1].text, L"The gap is over.");
  EXPECT_EQ(m.shown[1].caption, L"K_Set_Gap()");
  EXPECT_EQ(m.shown[2].text, L"The variable for type is error.");
  EXPECT_EQ(m.shown[2].caption, L"K_Set_Sensor_Mode()");
}

TEST_F(JobTest, SyssettingQueuesEachArgumentInTurn) {
  // These values queue nothing at all: the second argument needs 9 for that, the others 0.
  EXPECT_EQ(setSyssetting(d, 0, 9, 0, 0, 0), 0);
  EXPECT_EQ(printed(), firstJob("", ""));
  EXPECT_EQ(setSyssetting(d, 2, 1, 400, 1, 1), 0);
  // No STX "Q" line here, as this is the second job of the connection. The fourth argument's "z"
  // is a format line, so it stands behind STX "L", while the fifth argument's "J" goes ahead of
  // it.
  EXPECT_EQ(printed(), test::escaped("\x02KI71\r\n\x1BKcMTT\r\n\x02V1\r\n\x02M0400\r\n\x02J\r\n"
                                     "\x02L\r\nz\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  // Two calls before one print: their commands add up in call order, and the second does not
  // replace the first. The "z" of the job before is gone, since both calls pass 0 for it.
  EXPECT_EQ(setSyssetting(d, 1, 4, 1200, 0, 2), 0);
  EXPECT_EQ(setSyssetting(d, 0, 0, 1, 0, 0), 0);
  EXPECT_EQ(printed(), test::escaped("\x02KI70\r\n\x1BKcMTD\r\n\x02V4\r\n\x02M1200\r\n\x02j\r\n"
                                     "\x02V0\r\n\x02M0001\r\n"
                                     "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST_F(JobTest, SyssettingKeepsTheCommandsBeforeARefusedArgument) {
  // The first five columns are the arguments in call order. What the accepted ones queued is split
  // in two: sends goes ahead of STX "L", sets behind it.
  struct {
    int transfer, cutPeel, length, zero, pause, code;
    const char *sends, *sets;
  } cases[] = {
      {3, 0, 0, 0, 0, 2661, "", ""},
      {-1, 0, 0, 0, 0, 2661, "", ""},
      {1, 2, 0, 0, 0, 2662, "\x02KI70\r\n\x1BKcMTD\r\n", ""},
      {0, 10, 0, 0, 0, 2662, "", ""},
      {0, -1, 0, 0, 0, 2662, "", ""},
      {2, 0, 1201, 0, 0, 2663, "\x02KI71\r\n\x1BKcMTT\r\n\x02V0\r\n", ""},
      {0, 9, -1, 0, 0, 2663, "", ""},
      {0, 1, 5, 2, 0, 2664, "\x02V1\r\n\x02M0005\r\n", ""},
      {0, 9, 0, 1, 3, 2665, "", "z\r\n"},
      {0, 9, 7, 1, -1, 2665, "\x02M0007\r\n", "z\r\n"},
  };
  // All cases share one driver. In {2, 0, 1201, 0, 0} the first two arguments have queued their
  // commands by the time 1201 is refused with 2663, and those commands stay.
  for (const auto& c : cases) {
    EXPECT_EQ(setSyssetting(d, c.transfer, c.cutPeel, c.length, c.zero, c.pause), c.code);
    // Printing after each case takes its leftover commands out of the queue; otherwise they would
    // turn up in the next case's job.
    ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
    // Only the first write of the connection opens with STX "Q", hence the test on the number of
    // writes so far.
    EXPECT_EQ(lastJob(),
              test::escaped(std::string(t.rec->writes.size() == 1 ? "\x02Q\r\n" : "") + c.sends +
                            "\x02L\r\n" + c.sets + "D11\r\n^01\r\nQ0001\r\nE\r\n"))
        << c.code;
  }
  // Switched on after the loop, so that the refusals above are not among the collected messages.
  test::Messages& m = showMessages();
  EXPECT_EQ(setSyssetting(d, 0, 3, 0, 0, 0), 2662);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"The variable for cut_peel is error.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_Syssetting()");
}

TEST_F(JobTest, PrncomportIsTenBytes) {
  ASSERT_EQ(setPrncomport(d, 5, 0, 8, 1), 0);
  const std::string expected("\x02\x4B\x49\x39\x35\x38\x4E\x31\x0D\x0A", 10);
  // Looks at the queue itself, without printing. The four bytes skipped are as many as the STX "Q"
  // CR LF line that opens a connection's first job.
  EXPECT_EQ(d.send_buf.view().substr(4), expected);
}

}  // namespace
}  // namespace kova
