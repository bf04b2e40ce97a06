#include "graphics/pcx.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/append.h"
#include "core/errors.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

constexpr uint8_t kRunMark = 0xC0;
constexpr uint32_t kLongestRun = 63;
constexpr int kResolution = 3;
constexpr uint32_t kBmpPixelsPerMetre = 120;

// Runs of 63 bytes or more but shorter than this are written without a loop: up to seven pairs
// 0xFF b and the last pair take at most 16 bytes.
constexpr uint32_t kLongRunLimit = 8 * kLongestRun;

// n / 63 for n below kLongRunLimit, by a multiplication.
constexpr uint32_t fullPairs(uint32_t n) {
  return n * 1041 >> 16;
}

constexpr bool fullPairsIsExact() {
  for (uint32_t n = 0; n < kLongRunLimit; ++n)
    if (fullPairs(n) != n / kLongestRun) return false;
  return true;
}
static_assert(fullPairsIsExact());

// Writes the run of n bytes b, n at least 63: pairs 0xFF b, then 0xC0 + rest, b when the rest
// is not 0. 16 bytes from o always fit in the room for the row (2 x s bytes): the bytes before
// the run have taken at most twice their number, and the run itself leaves room for 126.
inline uint8_t* putLongRun(uint8_t* o, uint8_t b, uint32_t n) {
  if (n >= kLongRunLimit) [[unlikely]] {
    for (; n >= kLongestRun; n -= kLongestRun) {
      *o++ = kRunMark + kLongestRun;
      *o++ = b;
    }
    if (n) {
      *o++ = static_cast<uint8_t>(kRunMark + n);
      *o++ = b;
    }
    return o;
  }
  // Eight pairs 0xFF b, then the last pair after the full ones; o moves past what belongs to
  // the run. Without branches, as the number of pairs depends on the picture (a long run is
  // mostly the blank end of a row).
  const uint32_t full = fullPairs(n);
  const uint32_t rest = n - full * kLongestRun;
  const uint64_t pairs = (uint64_t{b} << 8 | (kRunMark + kLongestRun)) * 0x0001000100010001u;
  std::memcpy(o, &pairs, 8);
  std::memcpy(o + 8, &pairs, 8);
  o += 2 * full;
  o[0] = static_cast<uint8_t>(kRunMark + rest);
  o[1] = b;
  return o + 2 * static_cast<uint32_t>(rest != 0);
}

// How a run of n bytes b, n below 63, is written: entry b for n of 2 or more, entry 256 + b for
// n = 1, each plus n. Of the sum, the low two bytes are the bytes to write, low byte first
// (0xC0 + n and b; for n = 1, b as it is below 0xC0, else 0xC1 and b), and the bits above
// them how many of the two count.
struct ShortRuns {
  uint32_t entry[512];
  constexpr ShortRuns() : entry() {
    for (uint32_t b = 0; b < 256; ++b) {
      entry[b] = 2u << 16 | b << 8 | kRunMark;
      entry[256 + b] = (b < kRunMark ? (1u << 16 | b) : (2u << 16 | b << 8 | (kRunMark + 1))) - 1;
    }
  }
};
constexpr ShortRuns kShortRuns;

// Writes the run of n bytes b (n at least 1).
inline uint8_t* putRun(uint8_t* o, uint32_t b, uint32_t n) {
  if (n >= kLongestRun) [[unlikely]]
    return putLongRun(o, static_cast<uint8_t>(b), n);
  // Two bytes are written in every case (the area holds 2 x s bytes, so they fit) and o moves
  // past those that count. Taken from the table without a branch, as whether the run is a
  // single byte depends on the picture.
  const uint32_t put = kShortRuns.entry[static_cast<uint32_t>(n == 1) << 8 | b] + n;
  o[0] = static_cast<uint8_t>(put);
  o[1] = static_cast<uint8_t>(put >> 8);
  return o + (put >> 16);
}

// Bit k of the result is set when byte c + k starts a run: it differs from the byte before it.
// Bit 0 for c = 0 means nothing (the caller drops it). Bytes c to c + 63 must lie in the row.
// A piece that is all one value, the common case in a picture, is told by one test.
inline uint64_t runStarts64(const uint8_t* row, uint32_t c) {
#if defined(__SSE2__)
  __m128i same[4];
  __m128i last = c == 0 ? _mm_setzero_si128()
                        : _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c - 16));
  for (uint32_t k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c + 16 * k));
    const __m128i before = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(last, 15));
    same[k] = _mm_cmpeq_epi8(v, before);
    last = v;
  }
  const __m128i all =
      _mm_and_si128(_mm_and_si128(same[0], same[1]), _mm_and_si128(same[2], same[3]));
  if (_mm_movemask_epi8(all) == 0xFFFF) return 0;
  uint64_t equal = 0;
  for (uint32_t k = 0; k < 4; ++k)
    equal |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(same[k]))} << 16 * k;
  return ~equal;
#else
  uint64_t starts = 0;
  for (uint32_t k = 0; k < 64; ++k)
    starts |= uint64_t{c + k != 0 && row[c + k] != row[c + k - 1]} << k;
  return starts;
#endif
}

void writeBmpCopy(const Driver& d, const MonoImage& img) {
  const std::string path = platform::utf16ToUtf8(d.graphics.bmp_save_name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "w+b"), &std::fclose);
  // The copy is a convenience: an encoding goes on when it cannot be written.
  if (!f) return;
  const std::string head = monoBmpHeader(img.width, img.height, img.stride);
  std::fwrite(head.data(), 1, head.size(), f.get());
  std::fwrite(img.rows.data(), 1, img.rows.size(), f.get());
}

}  // namespace

uint32_t On_PackPCXRow(const uint8_t* row, uint32_t s, uint8_t* out) {
  if (s == 0) return 0;
  uint8_t* o = out;
  // The row is scanned 64 bytes at a time for the places where runs start; each run is
  // written once the start of the next is known. This keeps branches off the bytes. The first
  // run starts at 0 without being marked.
  uint32_t runStart = 0;
  uint32_t c = 0;
  for (; c + 64 <= s; c += 64) {
    uint64_t starts = runStarts64(row, c);
    if (c == 0) starts &= ~uint64_t{1};
    while (starts) {
      const uint32_t at = c + static_cast<uint32_t>(std::countr_zero(starts));
      starts &= starts - 1;
      o = putRun(o, row[runStart], at - runStart);
      runStart = at;
    }
  }
  for (; c < s; ++c) {
    if (c != 0 && row[c] != row[c - 1]) {
      o = putRun(o, row[runStart], c - runStart);
      runStart = c;
    }
  }
  o = putRun(o, row[runStart], s - runStart);
  return static_cast<uint32_t>(o - out);
}

std::string pcxHeader(int w, int h, uint32_t s) {
  std::string head(kPcxHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(head.data());
  p[0] = 0x0A;  // manufacturer
  p[1] = 5;     // version
  p[2] = 1;     // run-length encoding
  p[3] = 1;     // bits per pixel and plane
  put16(p + 8, static_cast<uint32_t>(w - 1));
  put16(p + 10, static_cast<uint32_t>(h - 1));
  put16(p + 12, kResolution);
  put16(p + 14, kResolution);
  p[65] = 1;  // planes
  put16(p + 66, s);
  put16(p + 68, 1);  // palette interpretation
  return head;
}

std::string monoBmpHeader(int w, int h, uint32_t s) {
  std::string head(kMonoBmpHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(head.data());
  const uint32_t image = s * static_cast<uint32_t>(h);
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, image + kMonoBmpHeaderSize);
  put32(p + 10, kMonoBmpHeaderSize);
  InfoHeader info;
  info.width = w;
  info.height = h;
  info.bitCount = 1;
  info.sizeImage = image;
  info.xPelsPerMeter = kBmpPixelsPerMetre;
  info.yPelsPerMeter = kBmpPixelsPerMetre;
  info.clrUsed = 2;
  info.clrImportant = 2;
  writeInfoHeader(p + kFileHeaderSize, info);
  // Palette: entry 0 black, entry 1 white.
  std::memset(p + 58, 0xFF, 3);
  return head;
}

int On_DIBToPCX(Driver& d, const InfoHeader& info, const uint8_t* rows) {
  const int w = info.width, h = info.height;
  const uint32_t s = info.sizeImage / static_cast<uint32_t>(h);
  d.graph_buf.len = 0;
  if (AppendToGraph(d, pcxHeader(w, h, s))) return 0;
  GrowingBuffer& g = d.graph_buf;
  // Top row of the picture first, that is the last row in memory. Each row is packed straight
  // into the room after graph_buf's content, 2 x s bytes being the most a row can need.
  for (int y = h - 1; y >= 0; --y) {
    if (On_WriteToBuffer(d, g.len, 2 * s, g.cap, g.block)) return 0;
    g.len += On_PackPCXRow(rows + static_cast<size_t>(y) * s, s, g.block + g.len);
  }
  return 1;
}

int On_BitmapToPCX(Driver& d, const Canvas& canvas) {
  MonoImage img = canvas.readBack();
  return encodeReadBack(d, img);
}

int encodeReadBack(Driver& d, MonoImage& img) {
  const uint32_t r = (static_cast<uint32_t>(img.width) + 7) / 8;
  const unsigned rest = static_cast<unsigned>(img.width) % 8;
  for (int y = 0; y < img.height; ++y) {
    uint8_t* row = img.rows.data() + static_cast<size_t>(y) * img.stride;
    std::memset(row + r, 0xFF, img.stride - r);
    if (rest) row[r - 1] &= static_cast<uint8_t>(0xFF << (8 - rest));
  }
  if (d.graphics.bmp_save == 1) writeBmpCopy(d, img);
  InfoHeader info;
  info.width = img.width;
  info.height = img.height;
  info.bitCount = 1;
  info.sizeImage = img.stride * static_cast<uint32_t>(img.height);
  if (!On_DIBToPCX(d, info, img.rows.data())) return core::err::kMemoryAlloc.code;
  return 0;
}

}  // namespace kova::graphics
