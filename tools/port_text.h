// Where a job goes, written as one word on a command line: KIND:NAME, read into the port kind
// and the name that open the connection (and a serial line's speed).
//
//   file:PATH              a file (created or emptied)
//   tcp:HOST[:PORT]        raw TCP, port 9100 unless given; an IPv6 address in brackets
//   serial:DEVICE[@BAUD]   a serial line, 9600 baud unless given
//   device:PATH            a raw printer device, such as /dev/usb/lp0
//   usb:N                  the USB printer at position N of the search (kova discover --usb)
//   queue:NAME             a print-spooler queue
//   net:NAME               a network printer by the address the search gave (kova discover --net)
//   preview:DIR            a folder that keeps each job and draws its labels
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kova::tools {

struct PortAddress {
  int kind = 0;        // the kind handed to the open
  std::string name;    // the name handed to it (UTF-8)
  int baudIndex = -1;  // a serial line's speed, index 0 to 15 of kBaudRates; -1 for others
};

inline constexpr int kFilePort = 0;
inline constexpr int kSerialPort = 1;
inline constexpr int kDevicePort = 4;
inline constexpr int kTcpPort = 10;
inline constexpr int kUsbPort = 11;
inline constexpr int kQueuePort = 12;
inline constexpr int kNetPort = 13;
inline constexpr int kPreviewPort = 14;

// The speeds of a serial line by index, as the serial settings number them.
inline constexpr int kBaudRates[16] = {110,   300,   600,   1200,   2400,   4800,   9600,   14400,
                                       19200, 38400, 57600, 115200, 128000, 230400, 256000, 460800};
inline constexpr int kDefaultBaudIndex = 6;  // 9600

// The PORT lines of a command's help, each ending in a line feed.
extern const char kPortHelp[];

// Reads a PORT. Nothing, and *error saying what is wrong, when the text is not one.
std::optional<PortAddress> parsePort(std::string_view text, std::string* error);

// As parsePort, but a text that does not start with a kind is the path of a file: a word of
// lowercase letters before the first colon that is not a kind is refused (a misspelt kind),
// anything else ("out/job.kova", "C:\\job.kova", "./tcp:x") names a file.
std::optional<PortAddress> parsePortOrPath(std::string_view text, std::string* error);

// The PORT text of a port, which parsePort reads back to the same port.
std::string portText(const PortAddress& port);

}  // namespace kova::tools
