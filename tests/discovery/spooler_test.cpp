// The spooler port (kind 12) against a real CUPS scheduler: a raw queue whose device is a
// loopback TCP sink receives the job byte for byte. scripts/start-cups.sh starts the scheduler
// when it is not running; where it cannot be had the tests fail in CI and are skipped elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "core/append.h"
#include "core/connection.h"
#include "core/job.h"
#include "platform/cups_port.h"
#include "platform/unicode.h"
#include "support/escape.h"
#include "support/tcp_sink.h"

namespace kova {
namespace {

std::string startScript() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
          "start-cups.sh")
      .string();
}

class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::runProgram({"bash", startScript()}) != 0) {
      if (test::inCi()) FAIL() << "the CUPS scheduler could not be started";
      GTEST_SKIP() << "no CUPS scheduler here (scripts/start-cups.sh failed)";
    }
    queue = "kova_test_" + std::to_string(getpid());
    ASSERT_EQ(test::runProgram({"lpadmin", "-p", queue, "-E", "-v",
                                "socket://127.0.0.1:" + std::to_string(sink.port())}),
              0);
    made = true;
  }
  void TearDown() override {
    if (made) test::runProgram({"lpadmin", "-x", queue});
  }
  int open(Driver& d, const std::string& name) {
    return core::createPort(d, 6, 0, platform::utf8ToUtf16(name).c_str());
  }

  test::TcpSink sink;
  std::string queue;
  bool made = false;
};

TEST_F(Spooler, RawQueueReceivesTheJobWhole) {
  Driver d;
  ASSERT_EQ(open(d, queue), 0);
  // Every byte value, NUL and the control characters included, and more than one chunk.
  std::string payload;
  for (int i = 0; i < 300000; ++i) payload += static_cast<char>((i * 7 + i / 256) & 0xFF);
  ASSERT_EQ(AppendToSend(d, payload), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  auto got = sink.waitConnections(1, 60000);
  ASSERT_EQ(got.size(), 1u);
  const std::string expected = "\x02Q\r\n" + payload + "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n";
  ASSERT_EQ(got[0].size(), expected.size());
  EXPECT_TRUE(got[0] == expected);
}

TEST_F(Spooler, UnknownAndUnsafeQueueNamesAreRefused) {
  Driver d;
  EXPECT_EQ(open(d, "kova_no_such_queue"), 1002);
  EXPECT_EQ(open(d, queue + "/../x"), 1002);
  EXPECT_EQ(open(d, queue + " x"), 1002);
  EXPECT_EQ(open(d, ""), 1006);
}

// Without the spooler's library the open says so with its own code, and the library is loaded
// only by an open of a spooler port.
TEST(SpoolerLibrary, MissingLibraryHasItsOwnCode) {
  std::unique_ptr<platform::Port> port;
  EXPECT_EQ(platform::openSpoolerPort("kova_queue", 1000, port, "libkova-no-such-library.so.9"),
            1008);
  EXPECT_EQ(port, nullptr);
  EXPECT_EQ(platform::openSpoolerPort("", 1000, port, "libkova-no-such-library.so.9"), 1006);
}

TEST(QueueName, Rules) {
  EXPECT_TRUE(platform::validQueueName("Label_Printer-2.a@b"));
  for (const char* bad : {"", "a b", "a/b", "a\\b", "a'b", "a\"b", "a?b", "a#b", "a\tb"})
    EXPECT_FALSE(platform::validQueueName(bad)) << bad;
  EXPECT_TRUE(platform::validQueueName(std::string(127, 'q')));
  EXPECT_FALSE(platform::validQueueName(std::string(128, 'q')));
}

}  // namespace
}  // namespace kova
