/*
 * Translates bitmap headers between bytes and InfoHeader, and works out from a header where the
 * parts of a packed bitmap lie. viewPackedDib rejects what it cannot show as plain rows, then
 * steps past masks and colour table to the rows with the help of the size functions. The resulting
 * Dib copies no pixels: its pointers lead into the caller's memory, which must outlive it.
 */
#include "graphics/dib.h"

#include <cstdlib>

namespace kova::graphics {

InfoHeader readInfoHeader(const uint8_t* p) {
  InfoHeader h;
  h.size = le32(p);
  h.width = static_cast<int32_t>(le32(p + 4));
  h.height = static_cast<int32_t>(le32(p + 8));
  h.planes = le16(p + 12);
  h.bitCount = le16(p + 14);
  h.compression = le32(p + 16);
  h.sizeImage = le32(p + 20);
  h.xPelsPerMeter = static_cast<int32_t>(le32(p + 24));
  h.yPelsPerMeter = static_cast<int32_t>(le32(p + 28));
  h.clrUsed = le32(p + 32);
  h.clrImportant = le32(p + 36);
  return h;
}

void writeInfoHeader(uint8_t* p, const InfoHeader& h) {
  put32(p, h.size);
  put32(p + 4, static_cast<uint32_t>(h.width));
  put32(p + 8, static_cast<uint32_t>(h.height));
  put16(p + 12, h.planes);
  put16(p + 14, h.bitCount);
  put32(p + 16, h.compression);
  put32(p + 20, h.sizeImage);
  put32(p + 24, static_cast<uint32_t>(h.xPelsPerMeter));
  put32(p + 28, static_cast<uint32_t>(h.yPelsPerMeter));
  put32(p + 32, h.clrUsed);
  put32(p + 36, h.clrImportant);
}

uint32_t colourEntries(const InfoHeader& h) {
  if (h.clrUsed != 0) return h.clrUsed;
  switch (h.bitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

uint32_t colourTableBytes(const InfoHeader& h) {
  // viewPackedDib takes both the colour count and the start of the rows from this size, so they
  // agree: 256 entries give 1024 bytes, while 16385 give 65540, which wraps to 4 bytes or one
  // entry.
  return (colourEntries(h) * 4u) & 0xFFFFu;
}

uint32_t maskBytes(const InfoHeader& h) {
  return h.compression == kBiBitfields ? 12 : 0;
}

uint64_t rowBytes(uint32_t bitCount, uint32_t width) {
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 8 is 18, and
  // clearing the low two bits gives 16.
  return ((static_cast<uint64_t>(bitCount) * width + 31) / 8) & ~uint64_t{3};
}

bool depthSupported(const InfoHeader& h) {
  if (h.planes != 1) return false;
  switch (h.bitCount) {
    case 1:
    case 24:
      return h.compression == kBiRgb;
    case 4:
      return h.compression == kBiRgb || h.compression == kBiRle4;
    case 8:
      return h.compression == kBiRgb || h.compression == kBiRle8;
    case 16:
    case 32:
      return h.compression == kBiRgb || h.compression == kBiBitfields;
    default:
      return false;
  }
}

bool viewPackedDib(const uint8_t* packed, Dib& out) {
  const InfoHeader h = readInfoHeader(packed);
  // depthSupported accepts run-length pictures, but Dib::row needs rows of equal stride, so both
  // kinds are refused here.
  if (h.size != kInfoHeaderSize || !depthSupported(h) || h.compression == kBiRle4 ||
      h.compression == kBiRle8)
    return false;
  // The height is widened before llabs because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  if (h.width < 1 || h.width > kMaxPictureSide || h.height == 0 ||
      std::llabs(static_cast<long long>(h.height)) > kMaxPictureSide)
    return false;
  out.width = h.width;
  out.height = static_cast<int>(std::llabs(static_cast<long long>(h.height)));
  out.topDown = h.height < 0;
  out.bitCount = h.bitCount;
  const uint8_t* p = packed + kInfoHeaderSize;
  if (h.compression == kBiBitfields) {
    for (int i = 0; i < 3; ++i) out.masks[i] = le32(p + 4 * i);
    p += 12;
  } else if (h.bitCount == 16) {
    // Without masks of its own, a 16-bit picture holds 5 bits each of red, green and blue.
    out.masks[0] = 0x7C00;
    out.masks[1] = 0x03E0;
    out.masks[2] = 0x001F;
  } else if (h.bitCount == 32) {
    out.masks[0] = 0xFF0000;
    out.masks[1] = 0x00FF00;
    out.masks[2] = 0x0000FF;
  }
  out.colours = p;
  out.colourCount = colourTableBytes(h) / 4;
  out.rows = p + colourTableBytes(h);
  out.stride = static_cast<uint32_t>(rowBytes(h.bitCount, static_cast<uint32_t>(h.width)));
  return true;
}

}  // namespace kova::graphics
