// Feeds arbitrary text to the reader of PORT words, both ways (a PORT, or else a file path):
// a text it accepts has a name, a serial line a speed from the table, and the text printed for
// it reads back to the same port.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "port_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kova::tools;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool pathToo : {false, true}) {
    std::string error;
    const auto port = pathToo ? parsePortOrPath(text, &error) : parsePort(text, &error);
    if (!port) {
      if (error.empty()) std::abort();
      continue;
    }
    if (port->name.empty()) std::abort();
    if ((port->kind == kSerialPort) != (port->baudIndex >= 0) || port->baudIndex > 15) std::abort();
    const auto again = parsePort(portText(*port), &error);
    if (!again || again->kind != port->kind || again->name != port->name ||
        again->baudIndex != port->baudIndex)
      std::abort();
  }
  return 0;
}
