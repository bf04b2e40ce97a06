// Kind 10: raw TCP to a printer, "host" or "host:port" (9100 by default).
#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace kova::platform {

inline constexpr int kDefaultRawPort = 9100;

struct HostPort {
  std::string host;
  int port = kDefaultRawPort;
};

// Reads "host", "host:port", "[v6]" or "[v6]:port". False when the text is not such a name.
bool parseHostPort(const std::string& text, HostPort& out);

int openTcpPort(const std::string& name, int connectTimeoutMs, std::unique_ptr<Port>& port);

}  // namespace kova::platform
