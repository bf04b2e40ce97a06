// kova print: the job file's bytes reach the port exactly as they are (a file, a loopback TCP
// sink, a serial line at its speed, standard input), a port that fails is named with the system's
// reason and the count of bytes it took, and wrong arguments are refused before anything is opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "program.h"
#include "support/escape.h"
#include "support/files.h"
#include "support/tcp_sink.h"

namespace kova::test {
namespace {

// A label job, and bytes no label job holds (NUL, 0xFF, a lone LF), which are sent unchanged.
const std::string kJob =
    std::string("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n") + std::string("\0\xFF\n", 3);

// A job above the size that gets a progress bar: many labels, each with its number.
std::string largeJob() {
  std::string job;
  for (int i = 0; job.size() < 300 * 1024; ++i)
    job += "\x02L\r\n121100000200020Label " + std::to_string(i) + "\r\nE\r\n";
  return job;
}

TEST(KovaPrint, FileAndTcpPortsGetTheJobByteForByte) {
  TempDir dir;
  const std::string job = dir.file("job.kova"), big = dir.file("big.kova");
  writeFile(job, kJob);
  writeFile(big, largeJob());

  Ran r = kova({"print", job, "--to", "file:" + dir.file("out.kova")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(escaped(readFile(dir.file("out.kova"))), escaped(kJob));
  EXPECT_EQ(r.out, "sent 31 bytes of " + job + " to file:" + dir.file("out.kova") + "\n");

  TcpSink sink;
  r = kova({"print", job, "--to", "tcp:" + sink.address()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The large job: one connection, every byte, and no bar where standard error is no terminal.
  r = kova({"print", big, "--to", "tcp:" + sink.address()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto got = sink.waitConnections(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(escaped(got[0]), escaped(kJob));
  EXPECT_TRUE(got[1] == largeJob()) << got[1].size() << " bytes arrived";

  // Standard input, written "-".
  r = kova({"print", "-", "--to", "file:" + dir.file("stdin.kova")}, kJob);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(escaped(readFile(dir.file("stdin.kova"))), escaped(kJob));
}

// A serial line (a pseudo-terminal here) is set to the speed of the PORT before the job is
// written, and takes the job unchanged: a raw line, no line feed turned into CR LF.
TEST(KovaPrint, SerialLineGetsItsSpeedAndTheJobUnchanged) {
  TempDir dir;
  writeFile(dir.file("job.kova"), kJob);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) GTEST_SKIP() << "no pseudo-terminal can be had here";
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string line = ptsname(master);
  // Held open, so that the line keeps its settings after kova has closed it.
  const int held = open(line.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(held, 0);
  std::string got;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char chunk[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) {
        if (done) break;
        continue;
      }
      const ssize_t n = read(master, chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, static_cast<size_t>(n));
    }
  });
  const Ran r = kova({"print", dir.file("job.kova"), "--to", "serial:" + line + "@115200"});
  done = true;
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(escaped(got), escaped(kJob));
  termios attrs{};
  ASSERT_EQ(tcgetattr(held, &attrs), 0);
  EXPECT_EQ(cfgetospeed(&attrs), static_cast<speed_t>(B115200));
  close(held);
  close(master);
}

TEST(KovaPrint, ClosedTcpPortIsReportedInWords) {
  TempDir dir;
  writeFile(dir.file("job.kova"), kJob);
  // The port of a sink that has gone: nothing listens there.
  int port;
  {
    TcpSink gone;
    port = gone.port();
  }
  const std::string where = "127.0.0.1:" + std::to_string(port);
  const Ran r = kova({"print", dir.file("job.kova"), "--to", "tcp:" + where});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kova print: cannot open tcp:" + where + ": cannot connect to " + where +
                       ": Connection refused (The printer did not accept the connection.)\n");
}

// A printer that resets the connection part of the way through: the job is not reported as
// sent, and the count the port took is less than the job.
TEST(KovaPrint, PartOfTheJobTakenIsReportedWithTheCount) {
  TempDir dir;
  const std::string job = largeJob();
  writeFile(dir.file("big.kova"), job);
  TcpSink sink(4096);
  sink.setBehaviour(TcpSink::Behaviour::CloseAfter, 20000);
  const Ran r =
      kova({"print", dir.file("big.kova"), "--to", "tcp:" + sink.address(), "--timeout", "3000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m,
                                std::regex("stopped after confirming ([0-9]+) of ([0-9]+) bytes")))
      << r.err;
  EXPECT_EQ(std::stoull(m[2]), job.size());
  EXPECT_LT(std::stoull(m[1]), job.size());
  EXPECT_NE(r.err.find("The printer took only part of the job"), std::string::npos) << r.err;
}

TEST(KovaPrint, JobFileThatCannotBeSentFailsBeforeThePortIsOpened) {
  TempDir dir;
  writeFile(dir.file("empty.kova"), "");
  const std::string out = dir.file("out.kova");
  struct Case {
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {dir.file("missing.kova"), "cannot read"},
      {dir.file("empty.kova"), "is empty: nothing sent"},
      {dir.path.string(), "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Ran r = kova({"print", c.file, "--to", "file:" + out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(KovaPrint, WrongArgumentsExitTwoAndOpenNothing) {
  TempDir dir;
  const std::string job = dir.file("job.kova"), out = dir.file("out.kova");
  writeFile(job, kJob);
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"print"}, "no job file given"},
      {{"print", job}, "--to PORT is needed"},
      {{"print", job, job, "--to", "file:" + out}, "more than one job file"},
      {{"print", job, "--to"}, "option --to needs a value"},
      {{"print", job, "--to", out}, "is not a port"},
      {{"print", job, "--to", "tcp:127.0.0.1:0"}, "not a number from 1 to 65535"},
      {{"print", job, "--to", "usb:0"}, "not a whole number from 1"},
      {{"print", job, "--to", "serial:/dev/ttyS0@9601"}, "is not a baud rate"},
      {{"print", job, "--to", "file:" + out, "--timeout", "0"}, "--timeout must be 1 to 600000"},
      {{"print", job, "--to", "file:" + out, "--timeout", "5s"}, "--timeout must be 1 to 600000"},
      {{"print", job, "--to", "file:" + out, "--copies", "2"}, "unknown option --copies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Ran r = kova(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("kova print: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: kova print FILE --to PORT"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  const Ran help = kova({"print", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* kind : {"file:PATH", "tcp:HOST[:PORT]", "serial:DEVICE[@BAUD]", "device:PATH",
                           "usb:N", "queue:NAME", "net:ADDRESS:PORT", "preview:DIR"})
    EXPECT_NE(help.out.find(kind), std::string::npos) << kind;
}

}  // namespace
}  // namespace kova::test
