/*
 * Hands the picture to a Python script through a shell pipe and turns each line it prints, a
 * format name and the content in hex, into one result.
 */
#include "support/decoder.h"

#include <cstdio>
#include <sstream>

namespace kova::test {

namespace {

std::string script() {
  return std::string(KOVA_TEST_SOURCE_DIR) + "/support/decode_symbol.py";
}

// Hex carries content with spaces or line ends through a line of text: "410A" gives "A" and a
// newline.
std::string fromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

bool decoderAvailable() {
  return std::system("/usr/bin/python3 -c 'import zxingcpp, PIL' >/dev/null 2>&1") == 0;
}

std::vector<Decoded> decodeSymbols(const std::string& picturePath) {
  std::vector<Decoded> found;
  const std::string command = "/usr/bin/python3 '" + script() + "' '" + picturePath + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return found;
  char line[65536];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    Decoded d;
    std::string hex;
    in >> d.format >> hex;
    d.bytes = fromHex(hex);
    found.push_back(d);
  }
  pclose(p);
  return found;
}

}  // namespace kova::test
