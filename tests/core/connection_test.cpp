// Opening and closing a connection, host-side port settings, and the refusals every function
// of the core shares.
#include "core/connection.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/append.h"
#include "core/checks.h"
#include "core/job.h"
#include "core/session.h"
#include "core/version.h"
#include "support/escape.h"

namespace kova {
namespace {

using test::Messages;
using test::RecordingDriver;

TEST(Connection, SelectionsAcceptedAndRefused) {
  for (int selection = -2; selection <= 15; ++selection) {
    RecordingDriver t;
    // Within the loop's range, -2, -1, 7, 8, 9 and 15 are refused, and a refused selection must
    // not reach the port layer at all.
    const bool accepted =
        (selection >= 0 && selection <= 6) || (selection >= 10 && selection <= 14);
    EXPECT_EQ(core::createPrn(t.d, selection, u"name"), accepted ? 0 : 2041) << selection;
    EXPECT_EQ(t.rec->opens.size(), accepted ? 1u : 0u) << selection;
    if (accepted) {
      // The selection goes to the port layer as the kind, unchanged, and the UTF-16 name arrives
      // as a narrow string.
      EXPECT_EQ(t.rec->opens[0], std::make_pair(selection, std::string("name")));
    }
  }
}

TEST(Connection, OpenPreparesTheFirstLabel) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 1, u"COM"), 0);
  EXPECT_EQ(t.d.send_buf.view(), "\x02Q\r\n");
  // The label start waits in set_buf, apart from the STX Q that is already in send_buf. Neither
  // has been written to the port yet, as the empty list of writes below shows.
  EXPECT_EQ(t.d.set_buf.view(), "\x02L\r\n");
  EXPECT_EQ(t.d.command_buf.len(), 0u);
  EXPECT_EQ(t.d.job_number, 0);
  EXPECT_EQ(t.d.ports.timeouts().noProgressMs, 5000);
  EXPECT_TRUE(t.rec->writes.empty());
}

TEST(Connection, OpenAgainForgetsTheEarlierLabel) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"a"), 0);
  // A feed, a command and a printed label leave something behind in the buffers and counters, so
  // the second open has real state to clear.
  ASSERT_EQ(core::feedLabel(t.d), 0);
  ASSERT_EQ(putCommand(t.d, "x\r\n", L"t"), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::createPrn(t.d, 0, u"b"), 0);
  EXPECT_EQ(t.d.job_number, 0);
  EXPECT_EQ(t.d.label_printed, 0);
  EXPECT_EQ(t.d.send_buf.view(), "\x02Q\r\n");
  EXPECT_EQ(t.d.command_buf.len(), 0u);
}

TEST(Connection, RefusedSelectionStillClearsTheGrowingBuffers) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"a"), 0);
  ASSERT_EQ(core::feedLabel(t.d), 0);
  // The clearing comes before the selection is judged: a refused open still costs the caller what
  // the earlier connection had gathered. The capacity of 0 below shows that the block itself is
  // given up, not just emptied.
  EXPECT_EQ(core::createPrn(t.d, 7, u"a"), 2041);
  EXPECT_EQ(t.d.send_buf.len(), 0u);
  EXPECT_EQ(t.d.send_buf.capacity(), 0u);
}

TEST(Connection, PortTypes) {
  struct Case {
    int type;
    int value;
    int kind;  // -1: the host's descriptor; -2: nothing opened
    int mode;
  };
  // Type 2 takes its value as the kind, so 5 opens kind 5, and it is the one opened type here that
  // writes with mode 0. Type 1 passes its value on as a descriptor, recorded as the name "5". Type
  // 9 returns 0 although it opens nothing.
  const Case cases[] = {
      {0, 0, 0, 1},  {1, 5, -1, 1}, {2, 5, 5, 0},  {3, 0, 10, 1},
      {4, 0, 11, 1}, {5, 0, 13, 1}, {6, 0, 12, 1}, {9, 0, -2, 0},
  };
  for (const Case& c : cases) {
    RecordingDriver t;
    ASSERT_EQ(core::createPort(t.d, c.type, c.value, u"p"), 0) << c.type;
    if (c.kind == -2) {
      EXPECT_TRUE(t.rec->opens.empty());
      continue;
    }
    ASSERT_EQ(t.rec->opens.size(), 1u) << c.type;
    EXPECT_EQ(t.rec->opens[0].first, c.kind) << c.type;
    if (c.kind == -1) {
      EXPECT_EQ(t.rec->opens[0].second, "5");
    }
    // The mode can be seen only on a write, so a label has to be printed first.
    ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(t.rec->writes.at(0).mode, c.mode) << c.type;
  }
}

TEST(Connection, OpenFailuresByType) {
  for (int type : {0, 1, 2, 3, 4, 5, 6}) {
    RecordingDriver t;
    t.rec->openResult = 1004;
    // Types 0 and 1 hide a failed open and return 0; types 2 to 6 pass on the port's own code. A
    // caller of the first two learns of the failure only later.
    const int expected = type <= 1 ? 0 : 1004;
    EXPECT_EQ(core::createPort(t.d, type, 10, u"p"), expected) << type;
  }
  RecordingDriver t;
  Messages m;
  m.attach(t.d);
  t.d.debug_dialog = 1;
  t.rec->openResult = 1002;
  // createPrn returns the port's code as it is, for selection 0 too, where createPort with type 0
  // would return 0.
  EXPECT_EQ(core::createPrn(t.d, 0, u"p"), 1002);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"Port Open Failed.");
  EXPECT_EQ(m.shown[0].caption, L"K_CreatePrn()");
  EXPECT_EQ(m.shown[0].style, 48);
  // The buffers are ready, but the job has nowhere to go.
  EXPECT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 1000);
}

TEST(Connection, CloseTwiceReleasesOnce) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  core::closePrn(t.d);
  // The second close must find nothing left to release; closing the port twice would count 2
  // below.
  core::closePrn(t.d);
  EXPECT_EQ(t.rec->closes, 1);
  EXPECT_FALSE(t.d.isOpen());
  EXPECT_EQ(t.d.send_buf.data(), nullptr);
}

TEST(Connection, HostSideSerialSettings) {
  RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 1, u"/dev/ttyS0"), 0);
  EXPECT_EQ(core::setPrncomportPC(t.d, 15, 8, 2, 2, 1, 1, 1), 0);
  ASSERT_EQ(t.rec->serialSettings.size(), 1u);
  EXPECT_EQ(t.rec->serialSettings[0].baudIndex, 15);
  EXPECT_EQ(t.rec->serialSettings[0].dtrDsr, 1);
  // Each row spoils one value of an otherwise accepted set, so a 2601 can be traced to that one
  // check. The rows cover all seven positions, the first of them at both ends: 16 and -1, where 15
  // is accepted above.
  const int bad[][7] = {{16, 8, 0, 0, 0, 0, 0}, {0, 6, 0, 0, 0, 0, 0}, {0, 8, 3, 0, 0, 0, 0},
                        {0, 8, 0, 3, 0, 0, 0},  {0, 8, 0, 0, 2, 0, 0}, {0, 8, 0, 0, 0, 2, 0},
                        {0, 8, 0, 0, 0, 0, -1}, {-1, 8, 0, 0, 0, 0, 0}};
  for (const auto& a : bad)
    EXPECT_EQ(core::setPrncomportPC(t.d, a[0], a[1], a[2], a[3], a[4], a[5], a[6]), 2601);
  // Still the one entry from the good call: the refused sets never reached the port.
  EXPECT_EQ(t.rec->serialSettings.size(), 1u);
}

TEST(Connection, ProgressReportsWhileAJobIsWritten) {
  RecordingDriver t;
  std::vector<std::pair<unsigned long long, unsigned long long>> seen;
  // A plain function pointer cannot capture, so the vector travels through the user pointer and
  // must outlive the calls that report to it.
  t.d.setProgressHandler([](unsigned long long w, unsigned long long n, void* u)
                             KOVA_CALL { static_cast<decltype(seen)*>(u)->emplace_back(w, n); },
                         &seen);
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  // Has to follow the open, since without a connection this call is refused with 3080.
  ASSERT_EQ(core::setProcessDlg(t.d, 1), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  ASSERT_FALSE(seen.empty());
  // The last report has both numbers equal, so a progress display ends at the full count.
  EXPECT_EQ(seen.back(), std::make_pair(28ull, 28ull));
}

// Every function of the core that needs a connection refuses with 3080 before an open and
// after a close, and changes nothing.
TEST(Connection, EveryFunctionNeedsAnOpenConnection) {
  // The entries marked bad carry arguments that would be refused on an open connection. They must
  // give 3080 as well, which fixes the order: connection first, arguments second. Keep printOut at
  // the top, because the caption checked at the end is that of the first message.
  const std::vector<std::pair<const char*, std::function<int(Driver&)>>> calls = {
      {"printOut", [](Driver& d) { return core::printOut(d, 0, 1, 1, 1, 1); }},
      {"printOut bad", [](Driver& d) { return core::printOut(d, 0, 9, 9, 0, 0); }},
      {"printOutMorvell",
       [](Driver& d) { return core::printOutMorvell(d, 0, 1, 0, 1, 1, 1, 1, "F", 0); }},
      {"feedLabel", [](Driver& d) { return core::feedLabel(d); }},
      {"clearMemory", [](Driver& d) { return core::clearMemory(d); }},
      {"clearMemoryEx", [](Driver& d) { return core::clearMemoryEx(d, 1); }},
      {"clearMemoryEx bad", [](Driver& d) { return core::clearMemoryEx(d, 7); }},
      {"setPrncomportPC", [](Driver& d) { return core::setPrncomportPC(d, 6, 8, 0, 0, 0, 0, 0); }},
      {"setProcessDlg", [](Driver& d) { return core::setProcessDlg(d, 1); }},
      {"putCommand", [](Driver& d) { return putCommand(d, "x", L"t"); }},
      {"putSet", [](Driver& d) { return putSet(d, "x", L"t"); }},
      {"putAfter", [](Driver& d) { return putAfter(d, "x", L"t"); }},
  };
  // The first round uses a driver that was never opened, the second one that was opened and closed
  // again.
  for (bool opened : {false, true}) {
    RecordingDriver t;
    Messages m;
    m.attach(t.d);
    t.d.debug_dialog = 1;
    if (opened) {
      ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
      core::closePrn(t.d);
    }
    for (const auto& [name, call] : calls) {
      EXPECT_EQ(call(t.d), 3080) << name << (opened ? " after close" : " before open");
    }
    EXPECT_TRUE(t.rec->writes.empty());
    EXPECT_EQ(t.d.send_buf.len(), 0u);
    ASSERT_FALSE(m.shown.empty());
    EXPECT_EQ(m.shown[0].text, L"The printer is not opened.");
    EXPECT_EQ(m.shown[0].caption, L"K_Print_Out()");
  }
}

TEST(Connection, NullAndStrangeArgumentsNeverCrash) {
  RecordingDriver t;
  EXPECT_EQ(core::createPrn(t.d, 0, nullptr), 0);
  // A null name reaches the port layer as an empty string.
  EXPECT_EQ(t.rec->opens.at(0).second, "");
  EXPECT_EQ(core::createPort(t.d, 2, -77, nullptr), 0);
  EXPECT_EQ(core::createPort(t.d, -1, 0, nullptr), 0);
  // The result is 2321 and not 3080, so the connection still counts as open after the two odd
  // createPort calls. The null text is refused when the third argument is 1 and accepted when it
  // is 0, as the next call shows.
  EXPECT_EQ(core::printOutMorvell(t.d, 0, 1, 0, 1, 1, 1, 1, nullptr, 0), 2321);
  EXPECT_EQ(core::printOutMorvell(t.d, 0, 0, 0, 1, 1, 1, 1, nullptr, 0), 0);
  EXPECT_EQ(core::printOut(t.d, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN), 2301);
  // An empty text is accepted where a null one was refused, even with the largest values beside
  // it.
  EXPECT_EQ(core::printOutMorvell(t.d, 0, 1, 0, INT32_MAX, INT32_MAX, 1, 1, "", 0), 0);
  EXPECT_EQ(core::getDllVersion(t.d, INT32_MIN), nullptr);
  EXPECT_EQ(core::setDebugDialog(t.d, INT32_MIN), 2685);
  EXPECT_EQ(core::setCodePage(t.d, INT32_MIN), 3082);
}

// ---- debug messages and the version

TEST(Messages, DebugDialogSwitchesMessagesOnAndOff) {
  RecordingDriver t;
  Messages m;
  m.attach(t.d);
  // The refused value is still an error code to the caller, but with the flag at 0 no message
  // appears and the flag does not change.
  EXPECT_EQ(core::setDebugDialog(t.d, 2), 2685);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(t.d.debug_dialog, 0);
  ASSERT_EQ(core::setDebugDialog(t.d, 1), 0);
  // Now the flag is 1, so the same refusal shows a message. The flag must stay 1, or one wrong
  // call would silence the messages after it.
  EXPECT_EQ(core::setDebugDialog(t.d, -1), 2685);
  EXPECT_EQ(t.d.debug_dialog, 1);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].text, L"nEnable is error.");
  EXPECT_EQ(m.shown[0].caption, L"K_Set_DebugDialog()");
  EXPECT_EQ(m.shown[0].style, 48);
  // The flag survives open and close.
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  core::closePrn(t.d);
  EXPECT_EQ(t.d.debug_dialog, 1);
}

TEST(Messages, VersionTextAndNumber) {
  RecordingDriver t;
  Messages m;
  m.attach(t.d);
  // The pointer is kept across the open below to check that the text does not live in something
  // the open clears.
  const wchar_t* text = core::getDllVersion(t.d, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::wstring(text), L"Version: 4.03 QZ");
  ASSERT_EQ(core::createPrn(t.d, 0, u"p"), 0);
  EXPECT_EQ(std::wstring(text), L"Version: 4.03 QZ");  // still valid after other calls
  EXPECT_EQ(core::getDllVersionA(t.d, 0), 403);
  // A wrong argument gives 0 here, while the text form gives a null pointer.
  EXPECT_EQ(core::getDllVersionA(t.d, 2), 0);
  EXPECT_EQ(core::getDllVersion(t.d, -1), nullptr);
  EXPECT_TRUE(m.shown.empty());

  t.d.debug_dialog = 1;
  EXPECT_EQ(core::getDllVersion(t.d, -1), nullptr);
  // With 1 the version is also shown in a message, and the number is returned all the same.
  EXPECT_EQ(core::getDllVersionA(t.d, 1), 403);
  ASSERT_EQ(m.shown.size(), 2u);
  EXPECT_EQ(m.shown[0].text, L"The nShowMessage is error.");
  EXPECT_EQ(m.shown[0].caption, L"K_Get_DLL_Version()");
  EXPECT_EQ(m.shown[1].text, L"Version: 4.03 QZ");
  EXPECT_EQ(m.shown[1].caption, L"Dynamic Link Library for KOVA");
  EXPECT_EQ(m.shown[1].style, 64);
}

}  // namespace
}  // namespace kova
