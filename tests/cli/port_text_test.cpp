// The PORT words of the command lines: which kind, name and serial speed each text opens, and
// which texts are refused with what reason.
#include "port_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/serial_settings.h"

namespace kova::tools {
namespace {

struct Accepted {
  const char* text;
  int kind;
  const char* name;
  int baudIndex;
};

constexpr Accepted kAccepted[] = {
    {"file:out/job.kova", 0, "out/job.kova", -1},
    {"file:a:b", 0, "a:b", -1},  // only the first colon ends the kind
    {"tcp:printer", 10, "printer", -1},
    {"tcp:192.168.1.5:9101", 10, "192.168.1.5:9101", -1},
    {"tcp:127.0.0.1:65535", 10, "127.0.0.1:65535", -1},
    {"tcp:[::1]", 10, "[::1]", -1},
    {"tcp:[::1]:9100", 10, "[::1]:9100", -1},
    {"tcp:fe80::1", 10, "fe80::1", -1},  // a bare IPv6 address has no port
    {"serial:/dev/ttyUSB0", 1, "/dev/ttyUSB0", 6},
    {"serial:/dev/ttyS0@110", 1, "/dev/ttyS0", 0},
    {"serial:/dev/ttyS0@115200", 1, "/dev/ttyS0", 11},
    {"serial:/dev/ttyS0@460800", 1, "/dev/ttyS0", 15},
    {"serial:/dev/odd@name@9600", 1, "/dev/odd@name", 6},  // the last @ starts the speed
    {"device:/dev/usb/lp0", 4, "/dev/usb/lp0", -1},
    {"usb:2", 11, "2", -1},
    {"usb:007", 11, "7", -1},
    {"queue:Label_Printer", 12, "Label_Printer", -1},
    {"net:10.0.0.7:9100", 13, "10.0.0.7:9100", -1},
    {"preview:/tmp/labels", 14, "/tmp/labels", -1},
};

void expectAddress(const std::optional<PortAddress>& port, const std::string& error,
                   const Accepted& a) {
  ASSERT_TRUE(port) << error;
  EXPECT_EQ(port->kind, a.kind);
  EXPECT_EQ(port->name, a.name);
  EXPECT_EQ(port->baudIndex, a.baudIndex);
}

TEST(PortAddress, TextsOpenTheirKindAndName) {
  for (const Accepted& a : kAccepted) {
    SCOPED_TRACE(a.text);
    std::string error;
    const auto port = parsePort(a.text, &error);
    expectAddress(port, error, a);
    if (!port) continue;
    // The text the programs print for a port reads back to the same port.
    const auto again = parsePort(portText(*port), &error);
    expectAddress(again, portText(*port) + ": " + error, a);
  }
}

struct Refused {
  const char* text;
  const char* reason;  // a part of the error
};

constexpr Refused kRefused[] = {
    {"", "is not a port"},
    {"out.kova", "is not a port"},
    {"tpc:host", "is not a port"},
    {"FILE:x", "is not a port"},
    {":x", "is not a port"},
    {"file:", "no name given"},
    {"tcp:", "no name given"},
    {"tcp::9100", "no host"},
    {"tcp:host:0", "not a number from 1 to 65535"},
    {"tcp:host:65536", "not a number from 1 to 65535"},
    {"tcp:host:", "not a number from 1 to 65535"},
    {"tcp:host:91x", "not a number from 1 to 65535"},
    {"tcp:host:-1", "not a number from 1 to 65535"},
    {"tcp:[::1", "no ']'"},
    {"tcp:[::1]9100", "only ':PORT' may follow"},
    {"tcp:[]:9100", "no host"},
    {"serial:", "no device given"},
    {"serial:@9600", "no device given"},
    {"serial:/dev/ttyS0@9601", "\"9601\" is not a baud rate"},
    {"serial:/dev/ttyS0@", "\"\" is not a baud rate"},
    {"serial:/dev/ttyS0@-9600", "is not a baud rate"},
    {"serial:/dev/ttyS0@fast", "is not a baud rate"},
    {"device:", "no name given"},
    {"usb:0", "not a whole number from 1"},
    {"usb:-1", "not a whole number from 1"},
    {"usb:+1", "not a whole number from 1"},
    {"usb:1x", "not a whole number from 1"},
    {"usb: 1", "not a whole number from 1"},
    {"usb:99999999999", "not a whole number from 1"},
    {"queue:", "no name given"},
    {"net:", "no name given"},
    {"net:10.0.0.7:port", "not a number from 1 to 65535"},
    {"preview:", "no name given"},
};

TEST(PortAddress, OtherTextsAreRefusedWithTheReason) {
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(r.text);
    std::string error;
    EXPECT_FALSE(parsePort(r.text, &error));
    EXPECT_NE(error.find(r.reason), std::string::npos) << error;
  }
}

// The sample's argument: a PORT, or else the path of a file; a word of letters that is not a
// kind is a misspelt kind, not a file name.
TEST(PortAddress, TextWithoutAKindIsAFilePath) {
  constexpr Accepted kPaths[] = {
      {"out/sample-label.kova", 0, "out/sample-label.kova", -1},
      {"sample.kova", 0, "sample.kova", -1},
      {"C:\\labels\\job.kova", 0, "C:\\labels\\job.kova", -1},
      {"./tcp:x", 0, "./tcp:x", -1},
      {"file:tcp:x", 0, "tcp:x", -1},
      {"tcp:127.0.0.1:9100", 10, "127.0.0.1:9100", -1},
      {"serial:/dev/ttyUSB0@19200", 1, "/dev/ttyUSB0", 8},
  };
  for (const Accepted& a : kPaths) {
    SCOPED_TRACE(a.text);
    std::string error;
    expectAddress(parsePortOrPath(a.text, &error), error, a);
  }
  for (const char* bad : {"tpc:127.0.0.1", "tcp:host:0", "usb:0", ""}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(parsePortOrPath(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

// The sample cannot reach the library's table of serial speeds; its copy must say the same.
TEST(PortAddress, BaudRatesAreTheSerialSettingsRates) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kBaudRates[i], platform::kBaudRates[i]) << i;
}

}  // namespace
}  // namespace kova::tools
