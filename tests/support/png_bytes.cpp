/*
 * Builds PNG files in memory out of raw rows. pngFile joins the signature and three chunks,
 * pngChunk frames each chunk with its length and CRC, and zlibStored wraps the rows for IDAT
 * without compressing them. Nothing checks that the rows match the stated size, depth or colour
 * type, so a test can make inconsistent files.
 */
#include "support/png_bytes.h"

#include <algorithm>

namespace kova::test {

namespace {

uint32_t crc32Of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    c ^= b;
    // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

}  // namespace

std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string pngChunk(const std::string& kind, const std::string& data) {
  return be32(static_cast<uint32_t>(data.size())) + kind + data + be32(crc32Of(kind + data));
}

std::string zlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  // The loop runs at least once, so empty input still gets a final block of length 0. 70000 bytes
  // make two blocks, of 65535 and 4465.
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 0xFFFF);
    out += at + n == raw.size() ? '\x01' : '\x00';  // stored, and whether it is the last
    const auto n16 = static_cast<uint16_t>(n);
    out += {static_cast<char>(n16), static_cast<char>(n16 >> 8), static_cast<char>(~n16),
            static_cast<char>(~n16 >> 8)};
    out.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 over the uncompressed bytes, which closes a zlib stream in big-endian order, unlike
  // the little-endian block lengths above.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return out + be32(b << 16 | a);
}

std::string pngFile(uint32_t w, uint32_t h, int depth, int type, const std::string& raw) {
  const std::string ihdr =
      be32(w) + be32(h) + static_cast<char>(depth) + static_cast<char>(type) + std::string(3, '\0');
  return kPngSignature + pngChunk("IHDR", ihdr) + pngChunk("IDAT", zlibStored(raw)) +
         pngChunk("IEND", "");
}

}  // namespace kova::test
