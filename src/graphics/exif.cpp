/*
 * Looks up one tag in the first directory of a TIFF structure, in either byte order.
 * exifSegmentOrientation strips the 6-byte prefix and hands the rest to exifOrientation, because
 * the offsets inside count from the byte-order mark.
 */
#include "graphics/exif.h"

#include <cstring>

namespace kova::graphics {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct Tiff {
  const uint8_t* p;
  size_t size;
  bool big;

  // Comparing n with size - at avoids the sum at + n, which could wrap for a large offset. u16 and
  // u32 do no check themselves.
  bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  uint32_t u16(size_t at) const {
    return big ? (p[at] << 8 | p[at + 1]) : (p[at] | p[at + 1] << 8);
  }
  uint32_t u32(size_t at) const {
    return big ? (u16(at) << 16 | u16(at + 2)) : (u16(at) | u16(at + 2) << 16);
  }
};

}  // namespace

int exifOrientation(const uint8_t* tiff, size_t size) {
  if (!tiff || size < 8) return 1;
  Tiff t{tiff, size, false};
  if (std::memcmp(tiff, "MM", 2) == 0)
    t.big = true;
  else if (std::memcmp(tiff, "II", 2) != 0)
    return 1;
  if (t.u16(2) != 42) return 1;
  const size_t dir = t.u32(4);
  if (!t.has(dir, 2)) return 1;
  const uint32_t entries = t.u16(dir);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t e = dir + 2 + 12 * static_cast<size_t>(i);
    if (!t.has(e, 12)) return 1;
    if (t.u16(e) != kOrientationTag) continue;
    if (t.u16(e + 2) != kShortType || t.u32(e + 4) < 1) return 1;
    // A 16-bit value fills the first two bytes of the 4-byte value field in both orders:
    // orientation 6 is 00 06 00 00 under MM and 06 00 00 00 under II.
    const uint32_t v = t.u16(e + 8);
    return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
  }
  return 1;
}

int exifSegmentOrientation(const uint8_t* segment, size_t size) {
  if (!segment || size < 6 || std::memcmp(segment, "Exif\0\0", 6) != 0) return 1;
  return exifOrientation(segment + 6, size - 6);
}

}  // namespace kova::graphics
