// PNG files made by the tests, so that every field can be set: chunks with their CRC, and the
// image data as stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <string>

namespace kova::test {

inline const std::string kPngSignature = "\x89PNG\r\n\x1A\n";

std::string be32(uint32_t v);
std::string pngChunk(const std::string& kind, const std::string& data);
// A zlib stream of the bytes in stored blocks.
std::string zlibStored(const std::string& raw);
// A PNG file of w x h pixels of the bit depth and colour type, the rows as given (each with
// its filter byte).
std::string pngFile(uint32_t w, uint32_t h, int depth, int type, const std::string& raw);

// 8 x 2 grey pixels, each row with its filter byte 0: four black and four white, then eight
// black.
inline const std::string kTwoRows =
    std::string("\0\0\0\0\0\xFF\xFF\xFF\xFF", 9) + std::string(9, '\0');

}  // namespace kova::test
