// Network discovery against a real DNS-SD responder (python3-zeroconf), in a network namespace
// of its own that has only the loopback interface: two printers advertised, both listed, and a
// job printed to the one that is a loopback TCP sink arrives there whole.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "core/connection.h"
#include "core/discovery.h"
#include "core/job.h"
#include "support/escape.h"
#include "support/tcp_sink.h"

namespace kova {
namespace {

constexpr const char* kInsideMark = "KOVA_TEST_IN_NETNS=1";

std::string selfPath() {
  char path[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string responderScript() {
  return (std::filesystem::path(__FILE__).parent_path() / "mdns_responder.py").string();
}

// In a fresh namespace the loopback interface is down.
bool bringLoopbackUp() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq req{};
  std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ioctl(fd, SIOCGIFFLAGS, &req) == 0;
  req.ifr_flags = static_cast<short>(req.ifr_flags | IFF_UP | IFF_MULTICAST);
  ok = ok && ioctl(fd, SIOCSIFFLAGS, &req) == 0;
  close(fd);
  return ok;
}

// Runs the body inside the namespace: the test program runs itself again, this test alone,
// under unshare. Returns false (with the reason) when no namespace can be had here.
bool runInNamespace(std::string& why) {
  const char* ns = geteuid() == 0 ? "-n" : "-rn";
  if (test::runProgram({"unshare", ns, "true"}) != 0) {
    why = "no network namespace can be made here (unshare " + std::string(ns) + ")";
    return false;
  }
  if (test::runProgram({"/usr/bin/python3", "-c", "import zeroconf"}) != 0) {
    why = "python3-zeroconf is not installed";
    return false;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter =
      std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  EXPECT_EQ(test::runProgram({"unshare", ns, selfPath(), filter}, {kInsideMark}), 0)
      << "the test failed inside its network namespace (its output is above)";
  return true;
}

bool inside() {
  const char* v = std::getenv("KOVA_TEST_IN_NETNS");
  return v && std::strcmp(v, "1") == 0;
}

TEST(NetDiscovery, ListsAdvertisedPrintersAndPrintsToOne) {
  if (!inside()) {
    std::string why;
    if (!runInNamespace(why)) {
      if (test::inCi()) FAIL() << why;
      GTEST_SKIP() << why;
    }
    return;
  }
  ASSERT_TRUE(bringLoopbackUp());
  test::TcpSink sink;
  test::Companion responder({"/usr/bin/python3", responderScript(), "Kova Sink",
                             std::to_string(sink.port()), "Other Printer", "9"});
  ASSERT_TRUE(responder.started());
  ASSERT_TRUE(responder.waitForLine("ready", 20000));

  Driver d;
  d.ports.discoverySettings().query.interface = "127.0.0.1";
  const std::wstring list = L"Kova Sink\nOther Printer";
  ASSERT_EQ(core::getNetPrinterBufferLen(d), static_cast<int>(list.size()));
  EXPECT_EQ(d.net_count, 2);
  std::wstring area(list.size() + 1, L'#');
  EXPECT_EQ(core::enumNetPrinter(d, area.data()), 0);
  EXPECT_EQ(area, list + L'\0');

  EXPECT_EQ(core::createNetPort(d, 3), 4004);
  ASSERT_EQ(core::createNetPort(d, 1), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  auto got = sink.waitConnections(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(test::escaped(got[0]), test::escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
}

TEST(NetDiscovery, NothingAnswersNothingListed) {
  Driver d;
  // A loopback port where nothing answers: the search ends after its wait with no printer.
  d.ports.discoverySettings().query.address = "127.0.0.1";
  d.ports.discoverySettings().query.port = 9;
  d.ports.discoverySettings().query.waitMs = 200;
  EXPECT_EQ(core::getNetPrinterBufferLen(d), 0);
  EXPECT_EQ(d.net_count, 0);
  wchar_t area[4];
  EXPECT_EQ(core::enumNetPrinter(d, area), 4003);
  EXPECT_EQ(core::createNetPort(d, 1), 4004);
}

}  // namespace
}  // namespace kova
