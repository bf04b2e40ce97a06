#include "graphics/pcx_pack.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOVA_WIDE_PACKING 1
#include <immintrin.h>
// The functions of the wide packer are compiled for AVX2, BMI1 and POPCNT; they run only after
// the processor has been asked.
#define KOVA_WIDE __attribute__((target("avx2,bmi,popcnt")))
#endif

#include "graphics/pcx.h"

namespace kova::graphics {

namespace {

constexpr uint8_t kRunMark = 0xC0;
constexpr uint32_t kLongestRun = 63;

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

// Four pairs 0xFF b for each byte b, low byte first.
struct FullPairs {
  uint64_t of[256];
  constexpr FullPairs() : of() {
    for (uint64_t b = 0; b < 256; ++b)
      of[b] = (b << 8 | (kRunMark + kLongestRun)) * 0x0001000100010001u;
  }
};
constexpr FullPairs kFullPairs;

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
  const uint64_t pairs = kFullPairs.of[b];
  std::memcpy(o, &pairs, 8);
  std::memcpy(o + 8, &pairs, 8);
  o += 2 * full;
  o[0] = static_cast<uint8_t>(kRunMark + rest);
  o[1] = b;
  return o + 2 * static_cast<uint32_t>(rest != 0);
}

// How a run of n bytes b, n below 63, is written: entry 2b for n of 2 or more, entry 2b + 1
// for n = 1, each plus n. Of the sum, the low two bytes are the bytes to write, low byte first
// (0xC0 + n and b; for n = 1, b as it is below 0xC0, else 0xC1 and b), and the bits above
// them how many of the two count.
struct ShortRuns {
  uint32_t entry[512];
  constexpr ShortRuns() : entry() {
    for (uint32_t b = 0; b < 256; ++b) {
      entry[2 * b] = 2u << 16 | b << 8 | kRunMark;
      entry[2 * b + 1] = (b < kRunMark ? (1u << 16 | b) : (2u << 16 | b << 8 | (kRunMark + 1))) - 1;
    }
  }
};
constexpr ShortRuns kShortRuns;

// Writes the run of n bytes b, n from 1 to 63 (for 63, 0xC0 + n is the pair's 0xFF).
inline uint8_t* putShortRun(uint8_t* o, uint32_t b, uint32_t n) {
  // Two bytes are written in every case (the area holds 2 x s bytes, so they fit) and o moves
  // past those that count. Taken from the table without a branch, as whether the run is a
  // single byte depends on the picture; (n - 2) >> 31 is 1 for n = 1 only.
  const uint32_t put = kShortRuns.entry[2 * b + ((n - 2) >> 31)] + n;
  o[0] = static_cast<uint8_t>(put);
  o[1] = static_cast<uint8_t>(put >> 8);
  return o + (put >> 16);
}

// Writes the run of n bytes b (n at least 1).
inline uint8_t* putRun(uint8_t* o, uint32_t b, uint32_t n) {
  if (n > kLongestRun) [[unlikely]]
    return putLongRun(o, static_cast<uint8_t>(b), n);
  return putShortRun(o, b, n);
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

// Writes the run of every start in starts (bit k: a run starts at base + k), each once the start
// of the next is known; runStart is the start of the run still open.
// Only the run open before the piece can be longer than 63 bytes: the others start and end in
// its 64.
inline uint8_t* putStarts(uint8_t* o, const uint8_t* row, uint64_t starts, uint32_t base,
                          uint32_t& runStart) {
  if (starts == 0) return o;
  uint32_t at = base + static_cast<uint32_t>(std::countr_zero(starts));
  starts &= starts - 1;
  o = putRun(o, row[runStart], at - runStart);
  while (starts) {
    const uint32_t next = base + static_cast<uint32_t>(std::countr_zero(starts));
    starts &= starts - 1;
    o = putShortRun(o, row[at], next - at);
    at = next;
  }
  runStart = at;
  return o;
}

#if defined(KOVA_WIDE_PACKING)

// runStarts64 for the wide packer, without the case c = 0: bit k is set when p[k] differs
// from p[k - 1]. Bytes p - 1 to p + 63 must lie in the row.
KOVA_WIDE inline uint64_t wideStarts64(const uint8_t* p) {
  const auto* v = reinterpret_cast<const __m256i*>(p);
  const auto* before = reinterpret_cast<const __m256i*>(p - 1);
  const __m256i same0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(v), _mm256_loadu_si256(before));
  const __m256i same1 =
      _mm256_cmpeq_epi8(_mm256_loadu_si256(v + 1), _mm256_loadu_si256(before + 1));
  if (_mm256_testc_si256(_mm256_and_si256(same0, same1), _mm256_set1_epi8(-1))) return 0;
  return ~(uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(same0))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(same1))} << 32);
}

// wideStarts64 for the first 64 bytes of a row, bit 0 clear.
KOVA_WIDE inline uint64_t firstStarts64(const uint8_t* row) {
  const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
  const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 32));
  // Bytes -1 to 30 with byte -1 taken as 0: v0 moved up by one byte across its two halves.
  const __m256i before0 = _mm256_alignr_epi8(v0, _mm256_permute2x128_si256(v0, v0, 0x08), 15);
  const __m256i same0 = _mm256_cmpeq_epi8(v0, before0);
  const __m256i same1 =
      _mm256_cmpeq_epi8(v1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 31)));
  return ~(uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(same0))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(same1))} << 32) &
         ~uint64_t{1};
}

// For each set of eight bits, the positions of its set bits in order: a shuffle that gathers
// the bytes they mark.
struct Gather {
  uint8_t lanes[256][8];
  constexpr Gather() : lanes() {
    for (uint32_t m = 0; m < 256; ++m) {
      uint32_t k = 0;
      for (uint8_t i = 0; i < 8; ++i)
        if (m >> i & 1) lanes[m][k++] = i;
    }
  }
};
alignas(64) constexpr Gather kGather;

// Writes the bytes of x marked in m (bit k for byte k), in order, and returns the end of them.
// Writes 8 bytes at o and 8 after the first half's bytes.
KOVA_WIDE inline uint8_t* gather16(uint8_t* o, __m128i x, uint32_t m) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGather.lanes[m & 0xFF]));
  const __m128i high = _mm_add_epi8(
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kGather.lanes[m >> 8])), _mm_set1_epi8(8));
  const __m128i gathered = _mm_shuffle_epi8(x, _mm_unpacklo_epi64(low, high));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), gathered);
  o += std::popcount(m & 0xFF);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_unpackhi_epi64(gathered, gathered));
  return o + std::popcount(m >> 8);
}

// The runs of a block of 16 bytes at p that start and end inside it: every run start of the
// block but the last one, with the next start giving its length (at most 15). Each is written as
// its byte alone (length 1, byte below 0xC0) or as 0xC0 + length and its byte, all 16 lanes at
// once. Bytes p - 1 to p + 15 must lie in the row.
KOVA_WIDE inline uint8_t* blockRuns(uint8_t* o, const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i start =
      _mm_xor_si128(_mm_cmpeq_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1))),
                    _mm_set1_epi8(-1));
  const __m128i none = _mm_set1_epi8(0x7F);
  const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  // next[k]: the first start after lane k, 0x7F when there is none; the minimum over the
  // lanes above, in four steps.
  __m128i next = _mm_alignr_epi8(
      none, _mm_or_si128(_mm_and_si128(start, lane), _mm_andnot_si128(start, none)), 1);
  next = _mm_min_epu8(next, _mm_alignr_epi8(none, next, 1));
  next = _mm_min_epu8(next, _mm_alignr_epi8(none, next, 2));
  next = _mm_min_epu8(next, _mm_alignr_epi8(none, next, 4));
  next = _mm_min_epu8(next, _mm_alignr_epi8(none, next, 8));
  const __m128i length = _mm_sub_epi8(next, lane);
  const __m128i mark = _mm_set1_epi8(static_cast<char>(kRunMark));
  // A run written: a start with a start after it. Its count byte: unless it is a single byte
  // below 0xC0.
  const __m128i written = _mm_andnot_si128(_mm_cmpeq_epi8(next, none), start);
  const __m128i single = _mm_and_si128(_mm_cmpeq_epi8(length, _mm_set1_epi8(1)),
                                       _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(-65)), v));
  const __m128i counted = _mm_andnot_si128(single, written);
  const __m128i count = _mm_add_epi8(length, mark);
  o = gather16(o, _mm_unpacklo_epi8(count, v),
               static_cast<uint32_t>(_mm_movemask_epi8(_mm_unpacklo_epi8(counted, written))));
  return gather16(o, _mm_unpackhi_epi8(count, v),
                  static_cast<uint32_t>(_mm_movemask_epi8(_mm_unpackhi_epi8(counted, written))));
}

// putStarts for a piece of 64 bytes at base with many starts, a block of 16 at a time: the run
// open before a block ends at its first start, the block's own runs follow, and its last start
// opens the next. The block at 0 has no byte before it and is written run by run.
//
// The writes of a block stay inside the area of 2 x s bytes: each of its four stores of 8
// bytes, the one for lanes 4q to 4q + 3, starts after the bytes of the runs that start before
// lane 4q, at most 2 x (p + 4q) as no run takes more than two bytes a byte; so it ends by
// 2 x (p + 12) + 8 = 2 x (p + 16), and p + 16 <= s.
KOVA_WIDE inline uint8_t* putDenseStarts(uint8_t* o, const uint8_t* row, uint64_t starts,
                                         uint32_t base, uint32_t& runStart) {
  for (uint32_t k = 0; k < 64; k += 16) {
    const uint32_t m = static_cast<uint32_t>(starts >> k) & 0xFFFF;
    if (m == 0) continue;
    const uint32_t p = base + k;
    if (p == 0) [[unlikely]] {
      o = putStarts(o, row, m, p, runStart);
      continue;
    }
    o = putRun(o, row[runStart], p + static_cast<uint32_t>(std::countr_zero(m)) - runStart);
    o = blockRuns(o, row + p);
    runStart = p + static_cast<uint32_t>(std::bit_width(m)) - 1;
  }
  return o;
}

// A piece of 64 bytes with at least this many run starts has its runs written a block at a
// time; fewer are written one by one.
constexpr int kDenseStarts = 12;

// Writes the runs of the piece of 64 bytes at base.
KOVA_WIDE inline uint8_t* putPiece(uint8_t* o, const uint8_t* row, uint64_t starts, uint32_t base,
                                   uint32_t& runStart) {
  if (std::popcount(starts) < kDenseStarts) return putStarts(o, row, starts, base, runStart);
  return putDenseStarts(o, row, starts, base, runStart);
}

#endif

}  // namespace

uint32_t packRowPortable(const uint8_t* row, uint32_t s, uint8_t* out) {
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
    o = putStarts(o, row, starts, c, runStart);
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

#if defined(KOVA_WIDE_PACKING)

bool wideRowPacking() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}

KOVA_WIDE uint32_t packRowWide(const uint8_t* row, uint32_t s, uint8_t* out) {
  if (s < 64) return packRowPortable(row, s, out);
  uint8_t* o = out;
  uint32_t runStart = 0;
  // Pieces of 64 bytes; the first run starts at 0 without being marked.
  o = putPiece(o, row, firstStarts64(row), 0, runStart);
  uint32_t c = 64;
  for (; c + 64 <= s; c += 64) {
    const uint64_t starts = wideStarts64(row + c);
    if (starts != 0) o = putPiece(o, row, starts, c, runStart);
  }
  if (c < s) {
    // The last bytes: the 64 bytes that end the row, less the starts already seen.
    const uint32_t base = s - 64;
    o = putStarts(o, row, wideStarts64(row + base) >> (c - base), c, runStart);
  }
  o = putRun(o, row[runStart], s - runStart);
  return static_cast<uint32_t>(o - out);
}

#else

bool wideRowPacking() {
  return false;
}

uint32_t packRowWide(const uint8_t* row, uint32_t s, uint8_t* out) {
  return packRowPortable(row, s, out);
}

#endif

uint32_t On_PackPCXRow(const uint8_t* row, uint32_t s, uint8_t* out) {
  return wideRowPacking() ? packRowWide(row, s, out) : packRowPortable(row, s, out);
}

}  // namespace kova::graphics
