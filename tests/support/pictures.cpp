/*
 * Turns pictures into rows of text that tests can compare. One-bit BMP bytes are unpacked here;
 * other pictures go through a Python script, whose printed sizes and rows are parsed.
 */
#include "support/pictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "graphics/dib.h"
#include "support/files.h"

namespace kova::test {

std::vector<std::string> monoBmpRows(const std::string& bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const int w = static_cast<int>(graphics::le32(p + 18));
  const int h = static_cast<int>(graphics::le32(p + 22));
  const uint32_t offset = graphics::le32(p + 10);
  // BMP rows are padded to four bytes: 32 pixels take 4, 33 take 8.
  const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
  std::vector<std::string> rows(h);
  for (int y = 0; y < h; ++y) {
    // The file stores its bottom row first, so row 0 is the last one.
    const uint8_t* row = p + offset + static_cast<size_t>(h - 1 - y) * stride;
    // The highest bit is the leftmost pixel; a set bit gives '.', a clear one '#'.
    for (int x = 0; x < w; ++x) rows[y] += (row[x / 8] >> (7 - x % 8)) & 1 ? '.' : '#';
  }
  return rows;
}

bool havePil() {
  return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

std::string runPilCheck(const std::string& args) {
  return commandOutput("/usr/bin/python3 " KOVA_TEST_SOURCE_DIR "/data/graphics/pil_check.py " +
                       args);
}

std::vector<DecodedPicture> pilDecode(const std::vector<std::string>& paths) {
  std::string args = "decode";
  for (const auto& p : paths) args += " " + p;
  std::istringstream in(runPilCheck(args));
  std::vector<DecodedPicture> out;
  DecodedPicture one;
  while (in >> one.width >> one.height) {
    one.rows.assign(one.height, "");
    for (auto& row : one.rows) in >> row;
    out.push_back(one);
  }
  return out;
}

}  // namespace kova::test
