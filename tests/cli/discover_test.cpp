// kova discover: the USB printers of a tree laid out like sysfs, listed by the PORT that opens
// them; the network search against a loopback port where nothing answers; the help's note that
// the network search sends a multicast query; wrong arguments refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "program.h"
#include "support/files.h"
#include "support/usb_tree.h"

namespace kova::test {
namespace {

TEST(KovaDiscover, UsbPrintersAreListedByTheirPort) {
  TempDir dir;
  makeUsbTree(dir.path);
  const std::string sys = dir.file("sys"), dev = dir.file("dev");
  const Ran r = kova({"discover", "--usb", "--sysfs", sys, "--dev", dev});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "USB printers: 2\n"
            "  usb:1  ACME L200 (" +
                dev +
                "/usb/lp0)\n"
                "         MANUFACTURER:ACME;MODEL:L200;CMD:KOVA;\n"
                "  usb:2  Zeta Labels ZL 4 (" +
                dev +
                "/usb/lp1)\n"
                "         MFG:Zeta Labels;CMD:KOVA;MDL:ZL 4;CLS:PRINTER;\n");
  EXPECT_EQ(r.err, "");  // the USB search alone asks no network

  const Ran none = kova({"discover", "--usb", "--sysfs", dir.file("dev")});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "USB printers: 0\n");
}

// A unicast query to a loopback port where nothing answers: the search ends after its wait.
TEST(KovaDiscover, NetworkSearchSaysWhereItAsks) {
  const Ran r = kova({"discover", "--net", "--query", "127.0.0.1", "--port", "9", "--wait", "200"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Network printers: 0\n");
  EXPECT_EQ(r.err, "kova discover: asking the network: a DNS-SD query to 127.0.0.1 port 9\n");
}

TEST(KovaDiscover, HelpNotesTheMulticastQuery) {
  const Ran r = kova({"discover", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--net"), std::string::npos);
  EXPECT_NE(r.out.find("sends a multicast DNS query"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("224.0.0.251 port 5353"), std::string::npos) << r.out;
}

TEST(KovaDiscover, WrongArgumentsExitTwoAndSearchNothing) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"discover", "lp0"}, "unexpected argument lp0"},
      {{"discover", "--usb-only"}, "unknown option --usb-only"},
      {{"discover", "--usb", "--sysfs", dir.file("none")}, "is not a folder"},
      {{"discover", "--usb", "--dev"}, "option --dev needs a value"},
      {{"discover", "--net", "--sysfs", dir.path.string()}, "--sysfs is for the USB search"},
      {{"discover", "--usb", "--wait", "100"}, "--wait is for the network search"},
      {{"discover", "--usb", "--query", "127.0.0.1"}, "--query is for the network search"},
      {{"discover", "--net", "--wait", "0"}, "--wait must be 1 to 60000"},
      {{"discover", "--net", "--wait", "1e3"}, "--wait must be 1 to 60000"},
      {{"discover", "--net", "--port", "0"}, "--port must be 1 to 65535"},
      {{"discover", "--net", "--port", "65536"}, "--port must be 1 to 65535"},
      {{"discover", "--net", "--query", "127.0.0"}, "--query must be an IPv4 address"},
      {{"discover", "--net", "--query", "127.0.0.256"}, "--query must be an IPv4 address"},
      {{"discover", "--net", "--interface", "lo"}, "--interface must be an IPv4 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Ran r = kova(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("kova discover: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("asking the network"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kova::test
