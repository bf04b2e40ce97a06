// Runs an independent decoder (zxing-cpp through Debian's Python) on a picture file.
#pragma once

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
