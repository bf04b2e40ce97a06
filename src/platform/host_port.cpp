// Printer names of the raw TCP port: "host", "host:port", "[v6]" or "[v6]:port".
#include <charconv>

#include "platform/tcp_port.h"

namespace kova::platform {

// Fills a local HostPort and copies it to out only at the end, so a refused text leaves out
// unchanged.
bool parseHostPort(const std::string& text, HostPort& out) {
  HostPort hp;
  std::string rest;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos || close == 1) return false;
    hp.host = text.substr(1, close - 1);
    rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return false;
  } else {
    size_t colon = text.find(':');
    // A second colon rules out host:port: "fe80::1" is taken whole as the host, and only brackets
    // can add a port.
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
      hp.host = text;  // a bare IPv6 address
    } else {
      hp.host = text.substr(0, colon);
      if (colon != std::string::npos) rest = text.substr(colon);
    }
  }
  if (hp.host.empty()) return false;
  if (!rest.empty()) {
    std::string digits = rest.substr(1);
    int port = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops where the number ends, so the end check refuses "9100x"; "host:" is refused
    // for its empty digits.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
        port < 1 || port > 65535)
      return false;
    hp.port = port;
  }
  out = hp;
  return true;
}

}  // namespace kova::platform
