// Pictures in the tests: rows of "#" (black) and "." (white), read from the library's 1-bit BMP
// copies or decoded independently by Pillow (run under /usr/bin/python3).
#pragma once

#include <string>
#include <vector>

namespace kova::test {

// A 1-bit BMP file (as the BMP copy is written) as rows of "#" and ".", top row first.
std::vector<std::string> monoBmpRows(const std::string& bytes);

// True when /usr/bin/python3 can import Pillow.
bool havePil();
// Runs the Pillow side of the tests (data/graphics/pil_check.py) with the arguments; its
// standard output.
std::string runPilCheck(const std::string& args);

// A picture as Pillow decoded it: its size and its rows of "#" and ".".
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
};
// The PCX files decoded by Pillow, in order.
std::vector<DecodedPicture> pilDecode(const std::vector<std::string>& paths);

}  // namespace kova::test
