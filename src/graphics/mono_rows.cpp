#include "graphics/mono_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/workers.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOVA_WIDE_ROWS 1
#include <immintrin.h>
// The wide functions are compiled for AVX2; they run only after the processor has been asked.
#define KOVA_WIDE __attribute__((target("avx2")))
#endif

namespace kova::graphics {

namespace {

constexpr int kDarkSum = 382;
// The rows of a picture are spread over threads in runs of at least this many bytes, in at
// most this many runs.
constexpr uint64_t kBytesPerPart = 4u << 20;
constexpr uint64_t kMaxParts = 8;

// Pixels from x (a multiple of 8) to n one at a time, `bytes` bytes each (blue, green, red
// first); the bits past n white.
void monoTail(const uint8_t* src, int bytes, int x, int n, uint8_t* out) {
  for (; x < n; x += 8) {
    unsigned b = 0;
    for (int k = 0; k < 8; ++k) {
      const uint8_t* p = src + static_cast<size_t>(x + k) * bytes;
      b = b << 1 | (x + k >= n || p[0] + p[1] + p[2] > kDarkSum ? 1u : 0u);
    }
    out[x >> 3] = static_cast<uint8_t>(b);
  }
}

#if defined(__SSE2__)
// White (all ones) in each 32-bit lane whose three low bytes add up to more than 382.
inline __m128i white4(__m128i lanes) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i sum = _mm_add_epi32(
      _mm_add_epi32(_mm_and_si128(lanes, byte), _mm_and_si128(_mm_srli_epi32(lanes, 8), byte)),
      _mm_and_si128(_mm_srli_epi32(lanes, 16), byte));
  return _mm_cmpgt_epi32(sum, _mm_set1_epi32(kDarkSum));
}

// Four 3-byte pixels from p (16 bytes read) in the low bytes of four lanes: lane i is taken
// from the bytes moved up by i, so that pixel i's bytes 3i to 3i + 2 land at 4i.
inline __m128i lanes24(const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i l0 = _mm_set_epi32(0, 0, 0, -1);
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(v, l0),
                                   _mm_and_si128(_mm_slli_si128(v, 1), _mm_slli_si128(l0, 4))),
                      _mm_or_si128(_mm_and_si128(_mm_slli_si128(v, 2), _mm_slli_si128(l0, 8)),
                                   _mm_and_si128(_mm_slli_si128(v, 3), _mm_slli_si128(l0, 12))));
}

// Sixteen white flags, leftmost pixel first, as two bytes of the image.
inline void put16(__m128i w0, __m128i w1, __m128i w2, __m128i w3, uint8_t* out) {
  const __m128i packed = _mm_packs_epi16(_mm_packs_epi32(w0, w1), _mm_packs_epi32(w2, w3));
  const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(packed));
  // movemask puts the leftmost pixel in the lowest bit; the image wants it in the highest.
  out[0] = kReversedBits[bits & 0xFF];
  out[1] = kReversedBits[bits >> 8];
}
#endif

}  // namespace

void mono24(const uint8_t* src, int n, uint8_t* out) {
  int x = 0;
#if defined(__SSE2__)
  // The last load of a step reads 4 bytes past its pixels: they must still be pixels.
  for (; x + 18 <= n; x += 16) {
    const uint8_t* p = src + 3 * static_cast<size_t>(x);
    put16(white4(lanes24(p)), white4(lanes24(p + 12)), white4(lanes24(p + 24)),
          white4(lanes24(p + 36)), out + (x >> 3));
  }
#endif
  monoTail(src, 3, x, n, out);
}

void mono32(const uint8_t* src, int n, uint8_t* out) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 16 <= n; x += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(src + 4 * static_cast<size_t>(x));
    put16(white4(_mm_loadu_si128(p)), white4(_mm_loadu_si128(p + 1)),
          white4(_mm_loadu_si128(p + 2)), white4(_mm_loadu_si128(p + 3)), out + (x >> 3));
  }
#endif
  monoTail(src, 4, x, n, out);
}

#if defined(KOVA_WIDE_ROWS)

namespace {

// White (all ones) in each 32-bit lane whose three low bytes add up to more than 382.
KOVA_WIDE inline __m256i white8(__m256i lanes) {
  const __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(lanes, _mm256_set1_epi32(0x00010101)),
                                         _mm256_set1_epi16(1));
  return _mm256_cmpgt_epi32(sums, _mm256_set1_epi32(kDarkSum));
}

// Eight 3-byte pixels from p (28 bytes read), each in the low bytes of a lane.
KOVA_WIDE inline __m256i lanes24x8(const uint8_t* p) {
  const __m256i v = _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                          1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm256_shuffle_epi8(v, spread);
}

// Thirty-two white flags, leftmost pixel first, as four bytes of the image.
KOVA_WIDE inline void put32(__m256i w0, __m256i w1, __m256i w2, __m256i w3, uint8_t* out) {
  // The packs work within 128-bit halves: the groups of four pixels come out in the order
  // 0, 2, 4, 6, 1, 3, 5, 7 and are put back in order, then every eight reversed, so that the
  // leftmost pixel of each eight lands in the highest bit of its byte.
  __m256i b = _mm256_packs_epi16(_mm256_packs_epi32(w0, w1), _mm256_packs_epi32(w2, w3));
  b = _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  b = _mm256_shuffle_epi8(
      b, _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1,
                          0, 15, 14, 13, 12, 11, 10, 9, 8));
  const uint32_t bits = static_cast<uint32_t>(_mm256_movemask_epi8(b));
  std::memcpy(out, &bits, 4);
}

}  // namespace

bool wideMonoRows() {
  return __builtin_cpu_supports("avx2");
}

KOVA_WIDE void mono24Wide(const uint8_t* src, int n, uint8_t* out) {
  int x = 0;
  // The last load of a step reads 4 bytes past its pixels: they must still be pixels.
  for (; x + 34 <= n; x += 32) {
    const uint8_t* p = src + 3 * static_cast<size_t>(x);
    put32(white8(lanes24x8(p)), white8(lanes24x8(p + 24)), white8(lanes24x8(p + 48)),
          white8(lanes24x8(p + 72)), out + (x >> 3));
  }
  mono24(src + 3 * static_cast<size_t>(x), n - x, out + (x >> 3));
}

KOVA_WIDE void mono32Wide(const uint8_t* src, int n, uint8_t* out) {
  int x = 0;
  for (; x + 32 <= n; x += 32) {
    const auto* p = reinterpret_cast<const __m256i*>(src + 4 * static_cast<size_t>(x));
    put32(white8(_mm256_loadu_si256(p)), white8(_mm256_loadu_si256(p + 1)),
          white8(_mm256_loadu_si256(p + 2)), white8(_mm256_loadu_si256(p + 3)), out + (x >> 3));
  }
  mono32(src + 4 * static_cast<size_t>(x), n - x, out + (x >> 3));
}

#else

bool wideMonoRows() {
  return false;
}
void mono24Wide(const uint8_t* src, int n, uint8_t* out) {
  mono24(src, n, out);
}
void mono32Wide(const uint8_t* src, int n, uint8_t* out) {
  mono32(src, n, out);
}

#endif

bool straightToMono(const Dib& dib) {
  switch (dib.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      return true;
    case 32:
      return dib.masks[0] == 0xFF0000 && dib.masks[1] == 0xFF00 && dib.masks[2] == 0xFF;
    default:
      return false;
  }
}

unsigned monoRowParts(const Dib& dib, unsigned threads) {
  if (dib.bitCount != 24 && dib.bitCount != 32) return 1;
  const uint64_t bytes = uint64_t{dib.stride} * static_cast<uint64_t>(dib.height);
  return static_cast<unsigned>(std::max<uint64_t>(
      1, std::min<uint64_t>({uint64_t{threads} + 1, bytes / kBytesPerPart, kMaxParts})));
}

void monoRows(const Dib& dib, MonoImage& img, unsigned parts) {
  const int n = dib.width;
  auto outRow = [&](int y) {
    return img.rows.data() + static_cast<size_t>(img.height - 1 - y) * img.stride;
  };
  if (dib.bitCount == 24 || dib.bitCount == 32) {
    const bool wide = wideMonoRows();
    using Fn = void (*)(const uint8_t*, int, uint8_t*);
    const Fn fn = dib.bitCount == 24 ? (wide ? mono24Wide : mono24) : (wide ? mono32Wide : mono32);
    spreadRows(dib.height, parts, [&](int first, int end) {
      for (int y = first; y < end; ++y) fn(dib.row(y), n, outRow(y));
    });
    return;
  }
  // Palettes: whether each index is white, then the indices looked up; an index past the
  // colour table is black.
  const unsigned bits = static_cast<unsigned>(dib.bitCount);
  const unsigned entries = 1u << bits;
  uint8_t white[256] = {};
  for (unsigned i = 0; i < entries && i < dib.colourCount; ++i) {
    const uint8_t* e = dib.colours + 4 * i;
    white[i] = e[0] + e[1] + e[2] > kDarkSum ? 1 : 0;
  }
  const unsigned perByte = 8 / bits;
  const unsigned mask = entries - 1;
  for (int y = 0; y < dib.height; ++y) {
    const uint8_t* src = dib.row(y);
    uint8_t* out = outRow(y);
    for (int x = 0; x < n; x += 8) {
      unsigned b = 0;
      for (int k = 0; k < 8; ++k) {
        const unsigned i = static_cast<unsigned>(x + k);
        unsigned w = 1;
        if (x + k < n) {
          const unsigned shift = (perByte - 1 - i % perByte) * bits;
          w = white[(src[i / perByte] >> shift) & mask];
        }
        b = b << 1 | w;
      }
      out[x >> 3] = static_cast<uint8_t>(b);
    }
  }
}

}  // namespace kova::graphics
