// Runs an independent decoder (zxing-cpp through Debian's Python) on a picture file.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace kova::test {

struct Decoded {
  std::string format;  // "PDF417", "MaxiCode", ...
  std::string bytes;   // the symbol's content
};

// True when the decoder can run on this machine.
bool decoderAvailable();
// The symbols found in the picture file.
std::vector<Decoded> decodeSymbols(const std::string& picturePath);

}  // namespace kova::test

// In a test's set-up: the decoder must be there in CI; elsewhere its absence skips the test.
#define KOVA_REQUIRE_DECODER()                                                                    \
  do {                                                                                            \
    if (!::kova::test::decoderAvailable()) {                                                      \
      if (std::getenv("CI")) FAIL() << "the decoder (python3-zxing-cpp, python3-pil) is missing"; \
      GTEST_SKIP() << "no decoder on this machine";                                               \
    }                                                                                             \
  } while (false)
