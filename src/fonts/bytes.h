// Fixed-width binary fields of the files and downloads the rendered text writes.
#pragma once

#include <cstdint>
#include <string>

namespace kova::fonts {

// The low `bytes` bytes of v, least significant first.
inline void putLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The low 16 bits of v, most significant byte first.
inline void putBe16(std::string& out, int v) {
  out += static_cast<char>((static_cast<unsigned>(v) >> 8) & 0xFF);
  out += static_cast<char>(static_cast<unsigned>(v) & 0xFF);
}

}  // namespace kova::fonts
