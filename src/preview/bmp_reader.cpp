/*
 * Turns BMP files into one-bit pictures, in which dark colours become ink. Both entry points parse
 * the headers with readHead: bmpLength derives from them how many bytes the file should have, or
 * answers NeedMore while too few have arrived; decodeBmp first checks the dimensions and the data
 * length, then prepares the palette or bit masks, and only then walks the rows. Run-length data
 * goes through walkBmpRle, while the other formats share one loop.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "picture/bmp_rle.h"
#include "preview/images.h"

namespace kova::preview {

namespace {

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Head {
  uint32_t fileSize = 0, offBits = 0, infoSize = 0;
  int64_t width = 0, height = 0;
  int bpp = 0;
  uint32_t compression = 0, sizeImage = 0, colours = 0;
  uint32_t masks[3] = {0, 0, 0};
  bool core = false;
  // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  uint64_t rowBytes() const { return ((static_cast<uint64_t>(bpp) * width + 31) / 32) * 4; }
  // Where the rows end; absurd sizes give a length no download can have.
  uint64_t rowsEnd() const {
    const uint64_t h = static_cast<uint64_t>(height < 0 ? -height : height);
    const bool packed = compression == 1 || compression == 2;
    constexpr uint64_t kAbsurd = uint64_t{1} << 62;
    // The division detects an overflow before rowBytes() * h is formed; h is not 0 here because
    // readHead refuses an empty picture.
    if (!packed && rowBytes() > kAbsurd / h) return kAbsurd;
    return static_cast<uint64_t>(offBits) + (packed ? sizeImage : rowBytes() * h);
  }
};

// NeedMore leaves the error text alone while Bad fills it, and decodeBmp relies on that
// difference.
BmpHead readHead(const uint8_t* p, size_t n, Head& h, std::string* error) {
  auto bad = [&](const char* what) {
    if (error) *error = what;
    return BmpHead::Bad;
  };
  if (n < 18) return BmpHead::NeedMore;
  if (p[0] != 'B' || p[1] != 'M') return bad("not a BMP file (no \"BM\")");
  h.fileSize = le32(p + 2);
  h.offBits = le32(p + 10);
  h.infoSize = le32(p + 14);
  if (h.infoSize == 12) {
    if (n < 26) return BmpHead::NeedMore;
    h.core = true;
    h.width = le16(p + 18);
    h.height = static_cast<int16_t>(le16(p + 20));
    h.bpp = le16(p + 24);
  } else if (h.infoSize >= 40 && h.infoSize <= 1024) {
    if (n < 54) return BmpHead::NeedMore;
    h.width = static_cast<int32_t>(le32(p + 18));
    h.height = static_cast<int32_t>(le32(p + 22));
    h.bpp = le16(p + 28);
    h.compression = le32(p + 30);
    h.sizeImage = le32(p + 34);
    h.colours = le32(p + 46);
  } else {
    return bad("BMP with an info header of unknown size");
  }
  if (h.width <= 0 || h.height == 0) return bad("BMP with an empty picture");
  if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
    return bad("BMP of an unknown depth");
  if (h.compression > 3) return bad("BMP compression not supported");
  // Keeps the rows from starting inside the headers: an offset of 0 with a 40-byte info header
  // becomes 54.
  if (h.offBits < 14 + h.infoSize) h.offBits = 14 + h.infoSize;
  return BmpHead::Ok;
}

bool inkOf(uint32_t r, uint32_t g, uint32_t b) {
  // 382 is half of 3 * 255, rounded down: grey 127 sums to 381 and is ink, grey 128 sums to 384
  // and is paper.
  return r + g + b <= 382;
}

// Value of a bit field scaled to 0..255.
uint32_t field(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // For v = 0x4000 and mask 0x7C00 the shift is 10 and m is 31, so 16 * 255 / 31 gives 131. m has
  // 64 bits so that the product with 255 cannot overflow under a wide mask.
  const uint64_t m = mask >> shift;
  return static_cast<uint32_t>(((v >> shift) & m) * 255 / m);
}

}  // namespace

BmpHead bmpLength(const uint8_t* p, size_t n, uint64_t& length, std::string* error) {
  Head h;
  const BmpHead r = readHead(p, n, h, error);
  if (r != BmpHead::Ok) return r;
  length = std::max<uint64_t>(h.fileSize, h.rowsEnd());
  return BmpHead::Ok;
}

bool decodeBmp(const uint8_t* p, size_t n, uint64_t maxPixels, kova::Picture& out,
               std::string* error) {
  Head h;
  if (readHead(p, n, h, error) != BmpHead::Ok) {
    // After NeedMore there is no text yet; no more bytes will follow here, so a short header is an
    // error.
    if (error && error->empty()) *error = "BMP file cut short";
    return false;
  }
  const bool topDown = h.height < 0;
  const int64_t height = topDown ? -h.height : h.height;
  if (static_cast<uint64_t>(h.width) * static_cast<uint64_t>(height) > maxPixels) {
    if (error)
      *error = "BMP of " + std::to_string(h.width) + " x " + std::to_string(height) +
               " dots is larger than the preview draws";
    return false;
  }
  // The length of run-length data does not follow from width and height, so it is not checked
  // here; the walker is given only the bytes up to n.
  if (h.rowsEnd() > n && h.compression != 1 && h.compression != 2) {
    if (error) *error = "BMP rows past the end of the file";
    return false;
  }
  // Colour table and bit fields.
  std::array<bool, 256> paletteInk{};
  const size_t entry = h.core ? 3 : 4;
  const size_t tableAt = 14 + h.infoSize;
  if (h.bpp <= 8) {
    size_t count = h.colours ? h.colours : (1u << h.bpp);
    count = std::min<size_t>(count, 256);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = tableAt + i * entry;
      // Entries cut off by the end of the file stay false, which means paper.
      if (at + 3 > n) break;
      paletteInk[i] = inkOf(p[at + 2], p[at + 1], p[at]);
    }
  }
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (h.bpp == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
  }
  if (h.compression == 3) {
    // The masks follow a 40-byte header, or are its part in the larger ones.
    if (14 + 40 + 12 > n) {
      if (error) *error = "BMP bit fields cut short";
      return false;
    }
    for (int i = 0; i < 3; ++i) masks[i] = le32(p + 14 + 40 + 4 * i);
  }
  const int w = static_cast<int>(h.width), ht = static_cast<int>(height);
  out.reset(w, ht);
  // In a bottom-up file of 10 rows, file row 0 is picture row 9.
  auto rowOf = [&](int64_t fileRow) { return topDown ? fileRow : ht - 1 - fileRow; };

  if (h.compression == 1 || h.compression == 2) {
    // Run-length rows (8 or 4 bits a pixel), bottom row first.
    walkBmpRle(p + std::min<size_t>(h.offBits, n), n - std::min<size_t>(h.offBits, n),
               h.compression == 2, static_cast<uint32_t>(w), static_cast<uint32_t>(ht),
               [&](uint32_t x, uint32_t y, uint8_t index) {
                 if (paletteInk[index]) out.set(static_cast<int>(x), static_cast<int>(rowOf(y)));
               });
    return true;
  }

  const uint64_t rowBytes = h.rowBytes();
  for (int64_t fy = 0; fy < ht; ++fy) {
    // rowsEnd() was compared with n above, so each row read here lies within the file.
    const uint8_t* row = p + h.offBits + static_cast<size_t>(rowBytes * static_cast<uint64_t>(fy));
    const int y = static_cast<int>(rowOf(fy));
    for (int x = 0; x < w; ++x) {
      bool ink = false;
      switch (h.bpp) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
          ink = paletteInk[(row[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          ink = paletteInk[(x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4];
          break;
        case 8:
          ink = paletteInk[row[x]];
          break;
        case 16: {
          const uint32_t v = le16(row + 2 * x);
          ink = inkOf(field(v, masks[0]), field(v, masks[1]), field(v, masks[2]));
          break;
        }
        case 24:
          ink = inkOf(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        default: {
          const uint32_t v = le32(row + 4 * x);
          ink = inkOf(field(v, masks[0]), field(v, masks[1]), field(v, masks[2]));
          break;
        }
      }
      if (ink) out.set(x, y);
    }
  }
  return true;
}

}  // namespace kova::preview
