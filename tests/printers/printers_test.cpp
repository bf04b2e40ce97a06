// Several printers in one process and the errors a host reads: printer objects used from many
// threads at once, the last refusal in words, the texts of codes, dropping a queued label.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "codes/codes.h"
#include "core/connection.h"
#include "core/job.h"
#include "elements/text.h"
#include "kova/kova.h"
#include "support/escape.h"
#include "support/own_printer.h"
#include "support/tcp_sink.h"

namespace kova {
namespace {

using test::OwnPrinter;

// Returning std::wstring makes the assertions below compare characters; two wide character
// pointers would be compared by address.
std::wstring lastError() {
  return K_Get_Last_Error();
}

// The bytes of job j of printer n: one text record carrying both numbers.
std::wstring jobData(int thread, int printer, int job) {
  return L"T" + std::to_wstring(thread) + L"P" + std::to_wstring(printer) + L"J" +
         std::to_wstring(job);
}

// Builds the byte stream of one printed label. The opening command \x02Q belongs to the first job
// of a connection alone, so later jobs start at \x02L. The last eight digits of the record are the
// two coordinates 10 and 10 in four digits each, so this fits only text calls made with those
// arguments. The data is narrowed character by character, which is enough for ASCII.
std::string expectedJob(const std::wstring& data, bool first) {
  std::string out = first ? "\x02Q\r\n" : "";
  out += "\x02L\r\nD11\r\n121100000100010";
  out += std::string(data.begin(), data.end());
  out += "\r\n^01\r\nQ0001\r\nE\r\n";
  return out;
}

TEST(Printers, ThreadsWithFourPrintersEachDeliverEveryJobToItsOwnSink) {
  // 8 threads with 4 printers need 32 sinks. Sink t * 4 + n belongs to printer n of thread t, so
  // thread 2, printer 3 writes to sink 11.
  constexpr int kThreads = 8, kPrinters = 4, kJobs = 500;
  std::vector<std::unique_ptr<test::TcpSink>> sinks;
  for (int i = 0; i < kThreads * kPrinters; ++i) sinks.push_back(std::make_unique<test::TcpSink>());
  std::vector<std::thread> threads;
  // One counter per thread: a thread touches only its own element and the vector is not resized,
  // so no lock is needed. The assertions on the counters wait until the threads are joined.
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the thread runs. The rest is
    // captured by reference and stays alive until the joins below.
    threads.emplace_back([&, t] {
      KovaPrinter* printers[kPrinters];
      for (int n = 0; n < kPrinters; ++n) {
        printers[n] = K_New_Printer();
        // The calls that follow take no printer argument and act on the calling thread's
        // selection, so the new printer must be selected before it is opened.
        K_Use_Printer(printers[n]);
        const std::string addr = sinks[t * kPrinters + n]->address();
        if (K_CreatePrn(10, std::wstring(addr.begin(), addr.end()).c_str()) != 0) ++failures[t];
      }
      // The printers take turns, so that each thread's calls interleave its four labels.
      for (int j = 0; j < kJobs; ++j) {
        for (int n = 0; n < kPrinters; ++n) {
          K_Use_Printer(printers[n]);
          // The || stops after a refused text, so a failure counts once per job and no label is
          // printed without its record.
          if (K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, jobData(t, n, j).c_str()) != 0 ||
              K_Print_Out(0, 1, 1, 1, 1) != 0)
            ++failures[t];
        }
      }
      for (int n = 0; n < kPrinters; ++n) {
        // K_ClosePrn also acts on the selection, so the printer is selected again, closed and then
        // freed.
        K_Use_Printer(printers[n]);
        K_ClosePrn();
        K_Free_Printer(printers[n]);
      }
      // The pointer selected last has just been freed; the thread ends with no printer of its own
      // selected.
      K_Use_Printer(nullptr);
    });
  }
  // The joins come before the counters are read, which makes the threads' writes to them visible
  // here.
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  for (int t = 0; t < kThreads; ++t) {
    for (int n = 0; n < kPrinters; ++n) {
      std::string expected;
      // The jobs must arrive in call order on one stream, with the opening command before job 0
      // alone. For one printer this is 24394 bytes: 10 jobs of 47 bytes, 90 of 48 and 400 of 49,
      // plus the 4 opening bytes.
      for (int j = 0; j < kJobs; ++j) expected += expectedJob(jobData(t, n, j), j == 0);
      const auto got = sinks[t * kPrinters + n]->waitConnections(1, 30000);
      ASSERT_EQ(got.size(), 1u);
      // Compared inside EXPECT_TRUE so that a mismatch reports two sizes and not two streams of 24
      // KB.
      EXPECT_TRUE(got[0] == expected)
          << "printer " << n << " of thread " << t << ": " << got[0].size() << " bytes, "
          << expected.size() << " expected";
    }
  }
}

TEST(Printers, OpeningPrinterBLeavesTheLabelQueuedForPrinterA) {
  const std::string path = ::testing::TempDir() + "printer_a.kova";
  const std::wstring pathA(path.begin(), path.end());
  OwnPrinter a;
  ASSERT_EQ(K_CreatePrn(0, pathA.c_str()), 0);
  // Not printed yet: this label has to stay queued while another printer is opened, filled and
  // dropped.
  ASSERT_EQ(K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, L"FOR A"), 0);
  {
    OwnPrinter b;
    ASSERT_EQ(K_CreatePrn(0, (pathA + L".b").c_str()), 0);
    ASSERT_EQ(K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, L"FOR B"), 0);
  }
  // Back on A: its label is as it was, and the thread's selection came back with it.
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // The file is closed before it is read back, so that the whole job is in it.
  K_ClosePrn();
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The expected job is 50 bytes long, so the larger buffer also shows bytes that should not be
  // there, such as a part of B's label.
  char buf[256];
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), expectedJob(L"FOR A", true));
}

TEST(Printers, FreeingTheSelectedPrinterFallsBackToTheProcessPrinter) {
  KovaPrinter* p = K_New_Printer();
  ASSERT_NE(p, nullptr);
  // K_Use_Printer returns the previous selection: null here because the thread had no printer of
  // its own, and p in the next call.
  EXPECT_EQ(K_Use_Printer(p), nullptr);
  EXPECT_EQ(K_Use_Printer(p), p);
  K_Free_Printer(p);
  // The previous selection is null and not p, so freeing the selected printer does not leave the
  // thread holding a dangling pointer.
  EXPECT_EQ(K_Use_Printer(nullptr), nullptr);
  K_Free_Printer(nullptr);
}

// ---- the last refusal in words

TEST(LastError, NamesTheArgumentItsValueAndItsValidValues) {
  OwnPrinter own;
  EXPECT_EQ(lastError(), L"");
  struct Case {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so the arguments are written
    // out inside each lambda.
    int (*call)();
    int code;
    const wchar_t* text;
  };
  // Kept apart from the cases below because it needs a printer that has not been opened; the
  // K_CreatePrn that follows ends that state.
  const Case before[] = {
      {"not opened", [] { return K_Prn_Text(1, 1, 1, 2, 0, 1, 1, 'N', 0, L"X"); }, 3080,
       L"K_Prn_Text() returned 3080 (KOVA_E_NOT_OPENED): The printer is not opened.; the printer "
       L"is not opened: open it first"},
  };
  for (const Case& c : before) {
    EXPECT_EQ(c.call(), c.code) << c.what;
    EXPECT_EQ(lastError(), c.text) << c.what;
  }
  const std::string path = ::testing::TempDir() + "last_error.kova";
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  // Each text is built from the function, the code with its constant, the code's message and,
  // after a semicolon, the detail. Row 10000 is one above the limit, so the detail gives the
  // argument y, its value and the range 0 to 9999.
  const Case cases[] = {
      {"a row out of range", [] { return K_Prn_Text(10, 10000, 1, 2, 0, 1, 1, 'N', 0, L"X"); },
       2381,
       L"K_Prn_Text() returned 2381 (KOVA_E_TEXT_VARIABLE): Variable is error!; y is 10000; "
       L"valid: 0 to 9999"},
      {"a null text", [] { return K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, nullptr); }, 2381,
       L"K_Prn_Text() returned 2381 (KOVA_E_TEXT_VARIABLE): Variable is error!; data is null; a "
       L"text is required"},
      {"a mode letter", [] { return K_Prn_Barcode(10, 10, 1, 'E', 2, 4, 50, 'Z', 0, L"1"); }, 2370,
       L"K_Prn_Barcode() returned 2370 (KOVA_E_BARCODE_MODE): The variable for mode is error.; "
       L"mode is 'Z'; valid: A, B, C, D or N"},
      {"a module", [] { return K_Load_Graphic(10, 10, nullptr); }, 2241,
       L"K_Load_Graphic() returned 2241 (KOVA_E_LOAD_GRAPHIC_VARIABLE): Variable is error!; name "
       L"must be a text of 1 or more characters"},
      {"a code page", [] { return K_Set_CodePage(1); }, 3082,
       L"K_Set_CodePage() returned 3082 (KOVA_E_CODE_PAGE): The code page is not supported.; "
       L"codePage is 1; valid: 1250 to 1258, 874, 932, 936, 949, 950 or 65001"},
      {"a time limit", [] { return K_Set_Timeouts(0, 5000); }, 3084,
       L"K_Set_Timeouts() returned 3084 (KOVA_E_TIMEOUT): The timeout is out of range.; "
       L"connectMs is 0; valid: 1 to 600000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.code) << c.what;
    EXPECT_EQ(lastError(), c.text) << c.what;
  }
  // A success leaves the last refusal as it was.
  EXPECT_EQ(K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, L"OK"), 0);
  // The successful call did not clear the text, so it is still that of the last case in the array.
  EXPECT_EQ(lastError(), cases[std::size(cases) - 1].text);
  K_ClosePrn();
}

TEST(LastError, PortFailuresGiveTheSystemsReasonWithThePathOrHost) {
  OwnPrinter own;
  // A port that refuses connections: a listening socket closed again.
  std::string refused;
  {
    test::TcpSink sink;
    refused = sink.address();
  }
  const std::wstring wideRefused(refused.begin(), refused.end());
  struct Case {
    int kind;
    std::wstring name;
    int code;
    std::wstring text;
  };
  // The reason after the last colon is the operating system's own wording, so these texts hold
  // where it reports errors in these English words. The empty name is refused without a system
  // reason, and its text ends after the message.
  const Case cases[] = {
      {0, L"/nonexistent-folder/label.kova", 1002,
       L"K_CreatePrn() returned 1002 (KOVA_E_PORT_CANNOT_OPEN): Port Open Failed.; cannot open "
       L"/nonexistent-folder/label.kova for writing: No such file or directory"},
      {4, L"/nonexistent-device", 1002,
       L"K_CreatePrn() returned 1002 (KOVA_E_PORT_CANNOT_OPEN): Port Open Failed.; cannot open "
       L"the device /nonexistent-device: No such file or directory"},
      {10, wideRefused, 1004,
       L"K_CreatePrn() returned 1004 (KOVA_E_PORT_CANNOT_CONNECT): Port Open Failed.; cannot "
       L"connect to " +
           wideRefused + L": Connection refused"},
      {10, L"", 1006, L"K_CreatePrn() returned 1006 (KOVA_E_PORT_BAD_NAME): Port Open Failed."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(K_CreatePrn(c.kind, c.name.c_str()), c.code);
    EXPECT_EQ(lastError(), c.text);
  }
  K_ClosePrn();
}

TEST(LastError, SaysWhatDidNotFitAFullBuffer) {
  OwnPrinter own;
  const std::string path = ::testing::TempDir() + "full.kova";
  ASSERT_EQ(K_CreatePrn(0, std::wstring(path.begin(), path.end()).c_str()), 0);
  // 1000 characters make a record of 1017 bytes: 15 digits before the data and CR LF after it.
  const std::wstring data(1000, L'x');
  int rc = 0;
  // Queues records until one is refused. Thirty of them would need 30510 bytes, more than the
  // 30000 of the buffer, so the loop ends at the latest with the thirtieth call.
  while ((rc = K_Prn_Text(10, 10, 1, 2, 0, 1, 1, 'N', 0, data.c_str())) == 0) {
  }
  EXPECT_EQ(rc, 3081);
  const std::wstring text = lastError();
  // rfind with position 0 is a prefix test. The number of bytes left follows this prefix and is
  // not fixed here; the next check finds the text after it.
  EXPECT_EQ(text.rfind(L"K_Prn_Text() returned 3081 (KOVA_E_BUFFER_FULL): The buffer is full.; "
                       L"the label record needs 1017 bytes, ",
                       0),
            0u)
      << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L" of 30000 are left"), std::wstring::npos);
  K_ClosePrn();
}

TEST(LastError, TextsOfEveryCode) {
  for (const CodeInfo& c : kCodes) {
    const std::wstring text = K_Get_Error_Text(c.code);
    EXPECT_FALSE(text.empty()) << c.code;
    // An entry without a text of its own falls back to its message.
    EXPECT_EQ(text, c.text ? c.text : c.message) << c.code;
  }
  EXPECT_EQ(std::wstring(K_Get_Error_Text(0)), L"The call succeeded.");
  // 1005 lies in a gap between the used codes 1004 and 1006. An unknown code must give an empty
  // string and not null, since std::wstring cannot be built from a null pointer.
  for (int unknown : {-1, 1, 999, 1005, 9999, INT32_MIN, INT32_MAX})
    EXPECT_EQ(std::wstring(K_Get_Error_Text(unknown)), L"") << unknown;
  EXPECT_EQ(std::wstring(K_Get_Error_Text(3081)), L"The buffer is full.");
  // This is the entry's own text; the last error for the same code carries the message "Port Open
  // Failed." instead.
  EXPECT_EQ(std::wstring(K_Get_Error_Text(1004)), L"The printer did not accept the connection.");
}

// ---- dropping a queued label, and the time limits

TEST(DiscardLabel, AfterAFailedPrintTheNextJobHoldsOnlyTheRebuiltLabel) {
  test::RecordingDriver t;
  ASSERT_EQ(core::createPrn(t.d, 0, u"x"), 0);
  ASSERT_EQ(elements::prnText(t.d, 1, 1, 1, 2, 0, 1, 1, 'N', 0, u"FIRST"), 0);
  // This job takes the opening command with it, so the job checked at the end starts at \x02L.
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(elements::prnText(t.d, 1, 1, 1, 2, 0, 1, 1, 'N', 0, u"OLD"), 0);
  // Makes one write come up a byte short, so the next print fails with 1000 and its label stays
  // queued.
  t.rec->shortBy = 1;
  t.rec->shortWrites = 1;
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 1000);
  EXPECT_EQ(core::discardLabel(t.d), 0);
  ASSERT_EQ(elements::prnText(t.d, 1, 1, 1, 2, 0, 1, 1, 'N', 0, u"NEW"), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  // The short write is recorded too: FIRST, OLD and NEW make three.
  ASSERT_EQ(t.rec->writes.size(), 3u);
  EXPECT_EQ(t.rec->writes[2].bytes, "\x02L\r\nD11\r\n121100000010001NEW\r\n^01\r\nQ0001\r\nE\r\n");
}

TEST(DiscardLabel, BeforeTheFirstJobKeepsTheOpeningCommandAndDropsTheRest) {
  test::RecordingDriver t;
  EXPECT_EQ(core::discardLabel(t.d), 3080);
  ASSERT_EQ(core::createPrn(t.d, 0, u"x"), 0);
  // Puts a command ahead of the label, so the discard has more to drop than the text record.
  ASSERT_EQ(core::feedLabel(t.d), 0);
  ASSERT_EQ(elements::prnText(t.d, 1, 1, 1, 2, 0, 1, 1, 'N', 0, u"OLD"), 0);
  EXPECT_EQ(core::discardLabel(t.d), 0);
  ASSERT_EQ(core::printOut(t.d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(t.rec->writes.size(), 1u);
  // Neither the feed command nor OLD is left, but the opening command is; without it the first job
  // would start wrongly.
  EXPECT_EQ(t.rec->writes[0].bytes, "\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n");
}

TEST(Timeouts, AcceptOneToTenMinutesAndReachThePorts) {
  test::RecordingDriver t;
  // The first row names the tuple type and the others convert to it. Both limits must lie in 1 to
  // 600000, the latter being ten minutes in milliseconds; one bad value refuses the pair.
  for (auto [c, w, rc] : {std::tuple{0, 1, 3084},
                          {1, 0, 3084},
                          {-5, 5000, 3084},
                          {600001, 5000, 3084},
                          {5000, INT32_MAX, 3084},
                          {1, 1, 0},
                          {600000, 600000, 0},
                          {2000, 250, 0}})
    EXPECT_EQ(core::setTimeoutLimits(t.d, c, w), rc) << c << " " << w;
  ASSERT_EQ(core::createPrn(t.d, 0, u"x"), 0);
  // 250 and 2000 come from the last accepted row: limits set before the port is opened apply to
  // it.
  EXPECT_EQ(t.d.ports.timeouts().noProgressMs, 250);
  EXPECT_EQ(t.d.ports.opener().connectTimeoutMs(), 2000);
  // Changed while a port is open: the no-progress limit is seen at once, and the connect limit is
  // checked after the next open.
  EXPECT_EQ(core::setTimeoutLimits(t.d, 100, 900), 0);
  EXPECT_EQ(t.d.ports.timeouts().noProgressMs, 900);
  ASSERT_EQ(core::createPrn(t.d, 0, u"x"), 0);
  EXPECT_EQ(t.d.ports.opener().connectTimeoutMs(), 100);
}

}  // namespace
}  // namespace kova
