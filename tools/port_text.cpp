/*
 * Turns a one-word port argument into a kind number and a name, and back again. parsePort splits
 * the text at its first colon, looks the word up in one table and sends the rest through the check
 * for that kind; parsePortOrPath stands in front of it and decides whether the text is a port or a
 * plain file path. Failures come back as an empty optional with a message, and nothing here opens
 * or probes the port. portText goes the other way through the same table.
 */
#include "port_text.h"

#include <charconv>
#include <climits>

namespace kova::tools {

const char kPortHelp[] =
    "  PORT is one of:\n"
    "    file:PATH             a file (created or emptied)\n"
    "    tcp:HOST[:PORT]       raw TCP, port 9100 unless given ([IPv6]:PORT for IPv6)\n"
    "    serial:DEVICE[@BAUD]  a serial line, 9600 baud unless given\n"
    "    device:PATH           a raw printer device, such as /dev/usb/lp0\n"
    "    usb:N                 the USB printer at position N ('kova discover --usb')\n"
    "    queue:NAME            a print-spooler queue (the job goes raw)\n"
    "    net:ADDRESS:PORT      a network printer ('kova discover --net')\n"
    "    preview:DIR           a folder that keeps each job and draws its labels\n";

namespace {

struct KindName {
  const char* word;
  int kind;
};

constexpr KindName kKinds[] = {
    {"file", kFilePort}, {"tcp", kTcpPort},     {"serial", kSerialPort}, {"device", kDevicePort},
    {"usb", kUsbPort},   {"queue", kQueuePort}, {"net", kNetPort},       {"preview", kPreviewPort},
};

// Kinds 2 and 3 are serial lines too, 5 and 6 raw devices.
const char* wordOf(int kind) {
  if (kind >= kSerialPort && kind < kDevicePort) kind = kSerialPort;
  if (kind > kDevicePort && kind <= 6) kind = kDevicePort;
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.word;
  return nullptr;
}

// The match is exact and case-sensitive, so "TCP" is no kind.
std::optional<int> kindOf(std::string_view word) {
  for (const KindName& k : kKinds)
    if (word == k.word) return k.kind;
  return std::nullopt;
}

// A whole decimal number within [low, high], digits only.
std::optional<int> number(std::string_view text, int low, int high) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() ||
      v < low || v > high)
    return std::nullopt;
  return v;
}

// The nullopt_t result converts to whichever optional the caller returns, so a refusal is a single
// return statement. A null error drops the message.
std::nullopt_t refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

// "host", "host:port", "[v6]", "[v6]:port", or a bare IPv6 address (two colons or more, no
// port): the names raw TCP opens. The port is 1 to 65535.
bool hostAndPort(std::string_view text, std::string* why) {
  std::string_view host = text, port;
  bool hasPort = false;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) {
      *why = "no ']' after the IPv6 address";
      return false;
    }
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') {
      *why = "only ':PORT' may follow ']'";
      return false;
    }
    // Tracked apart from the port text so that a colon with nothing after it, as in "host:", is
    // refused rather than read as no port.
    hasPort = !rest.empty();
    if (hasPort) port = rest.substr(1);
  } else if (const size_t colon = text.find(':');
             colon != std::string_view::npos &&
             text.find(':', colon + 1) == std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    hasPort = true;
  }
  if (host.empty()) {
    *why = "no host";
    return false;
  }
  if (hasPort && !number(port, 1, 65535)) {
    *why = "the port \"" + std::string(port) + "\" is not a number from 1 to 65535";
    return false;
  }
  return true;
}

// "DEVICE" or "DEVICE@BAUD", split at the last '@'.
std::optional<PortAddress> serialLine(std::string_view text, std::string* error) {
  PortAddress port{kSerialPort, std::string(text), kDefaultBaudIndex};
  const size_t at = text.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view baud = text.substr(at + 1);
    // Drops the default so that -1 means no table entry matched; "@19200" sets index 8, "@12345"
    // leaves -1 and is refused.
    port.baudIndex = -1;
    if (auto rate = number(baud, 1, INT_MAX))
      for (int i = 0; i < 16; ++i)
        if (kBaudRates[i] == *rate) port.baudIndex = i;
    if (port.baudIndex < 0) {
      std::string rates;
      for (int r : kBaudRates) rates += (rates.empty() ? "" : ", ") + std::to_string(r);
      return refuse(error,
                    "serial: \"" + std::string(baud) + "\" is not a baud rate; rates: " + rates);
    }
    port.name = std::string(text.substr(0, at));
  }
  if (port.name.empty()) return refuse(error, "serial: no device given");
  return port;
}

}  // namespace

std::optional<PortAddress> parsePort(std::string_view text, std::string* error) {
  const size_t colon = text.find(':');
  const std::optional<int> kind =
      colon == std::string_view::npos ? std::nullopt : kindOf(text.substr(0, colon));
  if (!kind)
    return refuse(error, "\"" + std::string(text) +
                             "\" is not a port: write KIND:NAME with KIND one of file, tcp, "
                             "serial, device, usb, queue, net, preview");
  // A known kind implies a colon was found, so the position is valid from here on.
  const std::string word(text.substr(0, colon));
  const std::string_view name = text.substr(colon + 1);
  if (*kind == kSerialPort) return serialLine(name, error);
  if (name.empty()) return refuse(error, word + ": no name given after the colon");
  // The name stays as typed, brackets and port included, and no default port is added.
  PortAddress port{*kind, std::string(name), -1};
  if (*kind == kTcpPort || *kind == kNetPort) {
    std::string why;
    if (!hostAndPort(name, &why))
      return refuse(error, word + ": \"" + std::string(name) + "\": " + why);
  } else if (*kind == kUsbPort) {
    const std::optional<int> position = number(name, 1, INT_MAX);
    if (!position)
      return refuse(error,
                    "usb: the position \"" + std::string(name) + "\" is not a whole number from 1");
    // Rewritten from the number, so "usb:007" and "usb:7" name the same port.
    port.name = std::to_string(*position);
  }
  return port;
}

std::optional<PortAddress> parsePortOrPath(std::string_view text, std::string* error) {
  const size_t colon = text.find(':');
  // At least two characters must precede the colon, which keeps a drive letter such as "c:" a
  // path.
  if (colon != std::string_view::npos && colon >= 2) {
    const std::string_view word = text.substr(0, colon);
    bool letters = true;
    for (char c : word) letters = letters && c >= 'a' && c <= 'z';
    if (letters) return parsePort(text, error);
  }
  if (text.empty()) return refuse(error, "no file or port given");
  return PortAddress{kFilePort, std::string(text), -1};
}

std::string portText(const PortAddress& port) {
  const char* word = wordOf(port.kind);
  std::string text = std::string(word ? word : "file") + ":" + port.name;
  // The range test guards the table lookup; an index outside it leaves the speed out of the text.
  if (port.kind == kSerialPort && port.baudIndex >= 0 && port.baudIndex < 16)
    text += "@" + std::to_string(kBaudRates[port.baudIndex]);
  return text;
}

}  // namespace kova::tools
