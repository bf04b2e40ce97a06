// The real ports: file, TCP, the host's descriptor, serial settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/append.h"
#include "core/checks.h"
#include "core/connection.h"
#include "core/job.h"
#include "platform/fd_io.h"
#include "platform/serial_settings.h"
#include "platform/tcp_port.h"
#include "platform/unicode.h"
#include "settings/label_format.h"
#include "support/escape.h"
#include "support/tcp_sink.h"

namespace kova {
namespace {

using test::escaped;
using test::TcpSink;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string tempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/kova-" + std::to_string(getpid()) + "-" + name;
}

const char kJob1[] = "\x02Q\r\n\x02L\r\nH12\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";
const char kJob2[] = "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";

TEST(FilePort, JobsAreAppendedToAFileEmptiedAtOpen) {
  const std::string path = tempPath("file-port");
  { std::ofstream(path) << "old content"; }
  Driver d;
  const std::u16string name = platform::utf8ToUtf16(path);
  ASSERT_EQ(core::createPrn(d, 0, name.c_str()), 0);
  EXPECT_EQ(readFile(path), "");
  ASSERT_EQ(settings::setDarkness(d, 12), 0);
  ASSERT_EQ(core::printOut(d, 7, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::printOut(d, 7, 1, 1, 1, 1), 0);
  core::closePrn(d);
  EXPECT_EQ(escaped(readFile(path)), escaped(std::string(kJob1) + kJob2));
  unlink(path.c_str());
}

TEST(FilePort, MissingDirectoryIsAnOpenFailure) {
  Driver d;
  EXPECT_EQ(core::createPrn(d, 0, u"/nonexistent-dir/x/label.kova"), 1002);
  EXPECT_EQ(core::createPrn(d, 0, u""), 1006);
  EXPECT_EQ(core::createPrn(d, 5, u"/nonexistent-dir/lp0"), 1002);
}

TEST(TcpPort, HostAndPortNames) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"printer", true, "printer", 9100},
      {"10.0.0.5:6101", true, "10.0.0.5", 6101},
      {"[::1]:9101", true, "::1", 9101},
      {"[fe80::1]", true, "fe80::1", 9100},
      {"::1", true, "::1", 9100},
      {"host:", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12ab", false, "", 0},
      {":9100", false, "", 0},
      {"[::1", false, "", 0},
      {"[]:1", false, "", 0},
  };
  for (const Case& c : cases) {
    platform::HostPort hp;
    ASSERT_EQ(platform::parseHostPort(c.text, hp), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(hp.host, c.host) << c.text;
    EXPECT_EQ(hp.port, c.port) << c.text;
  }
}

TEST(TcpPort, JobsArriveByteForByte) {
  TcpSink sink;
  Driver d;
  const std::u16string name = platform::utf8ToUtf16(sink.address());
  ASSERT_EQ(core::createPort(d, 3, 0, name.c_str()), 0);  // mode flag 1: drained
  ASSERT_EQ(settings::setDarkness(d, 12), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  auto got = sink.waitConnections(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(escaped(got[0]), escaped(std::string(kJob1) + kJob2));
}

TEST(TcpPort, RefusedConnectionIsReported) {
  int port;
  {
    TcpSink gone;
    port = gone.port();
  }
  Driver d;
  const std::u16string name = platform::utf8ToUtf16("127.0.0.1:" + std::to_string(port));
  EXPECT_EQ(core::createPrn(d, 10, name.c_str()), 1004);
  EXPECT_EQ(core::createPrn(d, 10, u"bad:port"), 1003);
}

// The label of the jobs below, after their download.
const char kLabel[] = "\x02L\r\nD11\r\n1911A1200100010ABC\r\n^01\r\nQ0001\r\nE\r\n";

// Opens raw TCP to the sink (port type 3, mode flag 1, when drained; else K_CreatePrn kind 10,
// mode flag 0) and queues a download of body before a label of one text record.
void openWithJob(Driver& d, const TcpSink& sink, const std::string& body, bool drained = false) {
  const std::u16string name = platform::utf8ToUtf16(sink.address());
  ASSERT_EQ(
      drained ? core::createPort(d, 3, 0, name.c_str()) : core::createPrn(d, 10, name.c_str()), 0);
  ASSERT_EQ(AppendToSend(d, body), 0);
  ASSERT_EQ(putCommand(d, "1911A1200100010ABC\r\n", L"t"), 0);
}

// A printer that keeps a small receive buffer acknowledges little more than it has read.
constexpr int kSmallReceiveBuffer = 16384;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The print call fails; once the printer has ended that connection, the same print call sends
// the job again. The bytes each connection received, and how long the failing call took.
struct Attempts {
  std::vector<std::string> got;
  double failedInSeconds = 0;
};
Attempts failThenRetry(Driver& d, TcpSink& sink) {
  Attempts a;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 1000);
  a.failedInSeconds = secondsSince(start);
  if (sink.waitConnections(1).size() != 1u) {
    ADD_FAILURE() << "the failed connection did not end";
    return a;
  }
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  a.got = sink.waitConnections(2);
  EXPECT_EQ(a.got.size(), 2u);
  a.got.resize(2);
  return a;
}

void expectJob(const std::string& got, const std::string& job) {
  EXPECT_EQ(got.size(), job.size());
  EXPECT_TRUE(got == job) << "the retried job differs from the job";
}

// A printer that drops the connection in the middle of a job: the print call says so, and once
// the printer is back the same print call sends the job once, whole, on a new connection.
TEST(TcpPort, BrokenConnectionMidJobThenRetriedOnce) {
  TcpSink sink;
  sink.setBehaviour(TcpSink::Behaviour::CloseAfter, 100000);
  Driver d;
  const std::string body(8 << 20, 'r');  // far more than the socket buffers hold
  openWithJob(d, sink, body);
  const Attempts a = failThenRetry(d, sink);
  EXPECT_EQ(a.got[0].size(), 100000u);
  expectJob(a.got[1], "\x02Q\r\n" + body + kLabel);
}

// A printer that fails while the job is all with the kernel but not yet all acknowledged: the
// print call reports it at once (well inside the 5 s no-progress limit), in both modes, and
// never as written; the retry sends the job once, whole.
TEST(TcpPort, FaultBeforeThePrinterHasEveryByteIsAShortWrite) {
  struct Case {
    const char* what;
    TcpSink::Behaviour fault;
    bool drained;  // mode flag 1
  };
  const Case cases[] = {
      {"reset", TcpSink::Behaviour::CloseAfter, false},
      {"reset, drained", TcpSink::Behaviour::CloseAfter, true},
      {"close", TcpSink::Behaviour::HangUpAfter, false},
      {"close, drained", TcpSink::Behaviour::HangUpAfter, true},
  };
  const std::string body(256 << 10, 'r');  // taken whole by the kernel at once
  const std::string job = "\x02Q\r\n" + body + kLabel;
  for (const Case& c : cases) {
    TcpSink sink(kSmallReceiveBuffer);
    sink.setBehaviour(c.fault, 1000);
    SCOPED_TRACE(c.what);
    Driver d;
    openWithJob(d, sink, body, c.drained);
    const Attempts a = failThenRetry(d, sink);
    EXPECT_LT(a.failedInSeconds, 2.0);
    EXPECT_LT(a.got[0].size(), job.size());
    expectJob(a.got[1], job);
  }
}

// A printer that pauses for longer than the no-progress limit: the write gives up, and the
// bytes of the job still queued are dropped rather than sent once the printer reads again, so
// that after the retry the printer has the job once and no more of the failed attempt than
// it had taken before the pause.
TEST(TcpPort, PauseLongerThanTheLimitDropsTheRestOfTheFailedJob) {
  TcpSink sink(kSmallReceiveBuffer);
  sink.setBehaviour(TcpSink::Behaviour::PauseAfter, 1000, 900);
  Driver d;
  const std::string body(8 << 20, 'p');  // more than the kernel takes at once
  openWithJob(d, sink, body);
  d.ports.ChanSetTimeouts(0, 0, 0, 1000, 300);
  const Attempts a = failThenRetry(d, sink);
  // What the printer had read and buffered when it paused; the host had megabytes queued.
  EXPECT_LT(a.got[0].size(), 1000u + 4 * kSmallReceiveBuffer);
  expectJob(a.got[1], "\x02Q\r\n" + body + kLabel);
}

// A print after the printer went away (its connection closed, its port refusing) fails at
// once instead of waiting out the limit.
TEST(TcpPort, PrintAfterThePrinterWentAwayFailsAtOnce) {
  Driver d;
  {
    TcpSink sink;
    const std::u16string name = platform::utf8ToUtf16(sink.address());
    ASSERT_EQ(core::createPort(d, 3, 0, name.c_str()), 0);
    ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 1000);
  EXPECT_LT(secondsSince(start), 2.0);
  core::closePrn(d);
}

TEST(TcpPort, PrinterThatStopsReadingEndsTheWriteAfterTheNoProgressLimit) {
  TcpSink sink;
  sink.setBehaviour(TcpSink::Behaviour::StopReading);
  Driver d;
  const std::u16string name = platform::utf8ToUtf16(sink.address());
  ASSERT_EQ(core::createPrn(d, 10, name.c_str()), 0);
  ASSERT_EQ(AppendToSend(d, std::string(64 << 20, 'x')), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 1000);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 4.5);
  EXPECT_LT(seconds, 30.0);
  core::closePrn(d);
}

TEST(DescriptorPort, WritesThroughItsOwnDuplicate) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Driver d;
  ASSERT_EQ(core::createPort(d, 1, fds[1], nullptr), 0);
  close(fds[1]);  // the port holds its own duplicate
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  ASSERT_GT(n, 0);
  EXPECT_EQ(escaped(std::string(buf, static_cast<size_t>(n))),
            escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  EXPECT_EQ(read(fds[0], buf, sizeof buf), 0);  // end of file: the duplicate was closed
  close(fds[0]);
}

TEST(DescriptorPort, ClosedReaderGivesAShortWriteAndNoSignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Driver d;
  ASSERT_EQ(core::createPort(d, 1, fds[1], nullptr), 0);
  close(fds[1]);
  close(fds[0]);
  // With SIGPIPE at its default action a raised signal would end this test program.
  struct sigaction old {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &dfl, &old);
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 1000);
  sigaction(SIGPIPE, &old, nullptr);
  core::closePrn(d);
}

TEST(SerialPort, SettingsBecomeTerminalAttributes) {
  termios t{};
  platform::SerialSettings s;
  ASSERT_TRUE(platform::buildTermios(s, t));
  EXPECT_EQ(cfgetospeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_TRUE(t.c_cflag & CLOCAL);

  s = {11, 7, 1, 2, 1, 0, 0};
  ASSERT_TRUE(platform::buildTermios(s, t));
  EXPECT_EQ(cfgetospeed(&t), B115200);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
  EXPECT_TRUE(t.c_cflag & PARENB);
  EXPECT_TRUE(t.c_cflag & PARODD);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_iflag & IXON);

  s = {15, 0, 2, 1, 0, 1, 0};
  ASSERT_TRUE(platform::buildTermios(s, t));
  EXPECT_EQ(cfgetospeed(&t), B460800);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));  // 0 keeps the data bits
  EXPECT_TRUE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & PARODD);
  EXPECT_TRUE(t.c_cflag & CRTSCTS);

  s.baudIndex = 7;  // 14400 baud has no speed constant on Linux
  EXPECT_FALSE(platform::buildTermios(s, t));
}

TEST(SerialPort, JobThroughAPseudoTerminal) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::u16string name = platform::utf8ToUtf16(ptsname(master));
  Driver d;
  ASSERT_EQ(core::createPrn(d, 1, name.c_str()), 0);
  ASSERT_EQ(core::setPrncomportPC(d, 11, 8, 0, 0, 0, 0, 0), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  std::string got;
  char buf[256];
  while (got.size() < 28) {
    ssize_t n = read(master, buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(escaped(got), escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  core::closePrn(d);
  close(master);
}

}  // namespace
}  // namespace kova
