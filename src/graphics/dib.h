// Device-independent bitmaps: the 40-byte info header, the rules for colour tables and rows,
// and a checked view of a packed bitmap (header, masks, colour table, rows) in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kova::graphics {

// Compression values of the info header.
inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;
inline constexpr uint32_t kBiBitfields = 3;

inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kFileHeaderSize = 14;
// Widths and heights beyond this do not fit the 16-bit fields of a PCX image.
inline constexpr int kMaxPictureSide = 65535;

struct InfoHeader {
  uint32_t size = kInfoHeaderSize;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
};

// Little-endian readers and writers.
inline uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

InfoHeader readInfoHeader(const uint8_t* p);
void writeInfoHeader(uint8_t* p, const InfoHeader& h);

// Colour table entries: colours-used when not 0, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
uint32_t colourEntries(const InfoHeader& h);
// The colour table's bytes: entries x 4, modulo 65536.
uint32_t colourTableBytes(const InfoHeader& h);
// Bytes of the bit-field masks that follow a 40-byte header (12 with bit fields, else 0).
uint32_t maskBytes(const InfoHeader& h);
// Bytes of one uncompressed row: a multiple of 4.
uint64_t rowBytes(uint32_t bitCount, uint32_t width);

// True when the depth is one the library draws and the compression fits it.
bool depthSupported(const InfoHeader& h);

// A checked view of an uncompressed picture.
struct Dib {
  int width = 0;
  int height = 0;        // number of rows
  bool topDown = false;  // the first row in memory is the top row
  int bitCount = 0;
  uint32_t masks[3] = {};  // red, green, blue for 16 and 32 bits
  const uint8_t* colours = nullptr;
  uint32_t colourCount = 0;
  const uint8_t* rows = nullptr;
  uint32_t stride = 0;

  // Row y counted from the top of the picture.
  const uint8_t* row(int y) const {
    const int stored = topDown ? y : height - 1 - y;
    return rows + static_cast<size_t>(stored) * stride;
  }
};

// The view of a packed bitmap: info header, masks (bit fields), colour table, rows. False when
// the header is not a 40-byte one, the sides are not 1 to 65535, the depth is not 1, 4, 8, 16,
// 24 or 32 bits with one plane, or the rows are compressed.
bool viewPackedDib(const uint8_t* packed, Dib& out);

}  // namespace kova::graphics
