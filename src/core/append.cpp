/*
 * Appends bytes to the driver's two growing buffers. Room is made first, then the bytes are copied
 * to the buffer's end, and only then does commit count them, so a refused append leaves the
 * earlier content and length untouched.
 */
#include "core/append.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "codes/codes.h"
#include "core/commands.h"

namespace kova {

namespace {

constexpr uint64_t kFirstBlock = 256;

int appendTo(Driver& d, GrowingBuffer& buf, const void* bytes, size_t count) {
  if (count == 0) return 0;
  // The string_view overloads pass a size_t; without this test the cast below would drop the high
  // bits and append only part of the text.
  if (count > std::numeric_limits<uint32_t>::max())
    return d.fail(err::kMemoryAlloc, caption::kWriteToBuffer);
  uint32_t add = static_cast<uint32_t>(count);
  // Room comes before end() is read, since growing may move the block.
  if (int rc = On_WriteToBuffer(d, buf, add)) return rc;
  std::memcpy(buf.end(), bytes, add);
  buf.commit(add);
  return 0;
}

}  // namespace

int On_WriteToBuffer(Driver& d, GrowingBuffer& buf, uint32_t add) {
  uint32_t& cap = buf.cap_;
  uint8_t*& block = buf.block_;
  // Summed in 64 bits: a length of 4294967290 plus 10 would wrap to 4 in 32 bits and seem to fit.
  const uint64_t needed = static_cast<uint64_t>(buf.len_) + add;
  if (needed <= cap) return 0;
  const uint64_t limit = std::min<uint64_t>(d.growing_limit, std::numeric_limits<uint32_t>::max());
  if (needed > limit) {
    d.explain("a buffer of the job would grow past " + std::to_string(limit) + " bytes");
    return d.fail(err::kMemoryAlloc, caption::kWriteToBuffer);
  }
  // Grow geometrically so that a long run of appends costs amortised constant time a byte.
  uint64_t want = std::max<uint64_t>({needed, static_cast<uint64_t>(cap) * 2, kFirstBlock});
  // With capacity 256 and 300 bytes needed, want is 512, or 400 under a limit of 400. It cannot
  // drop below needed, which was checked against the limit above.
  want = std::min(want, limit);
  void* grown = std::realloc(block, want);
  // When doubling fails, the exact size may still be had. A failed realloc leaves the old block
  // valid, so block is replaced only after success.
  if (!grown && want > needed) {
    want = needed;
    grown = std::realloc(block, want);
  }
  if (!grown) {
    d.explain("no memory for " + std::to_string(want) + " bytes of the job");
    return d.fail(err::kMemoryAlloc, caption::kWriteToBuffer);
  }
  block = static_cast<uint8_t*>(grown);
  cap = static_cast<uint32_t>(want);
  return 0;
}

int AppendToSend(Driver& d, const void* bytes, uint32_t count) {
  return appendTo(d, d.send_buf, bytes, count);
}
int AppendToGraph(Driver& d, const void* bytes, uint32_t count) {
  return appendTo(d, d.graph_buf, bytes, count);
}
int AppendToSend(Driver& d, std::string_view bytes) {
  return appendTo(d, d.send_buf, bytes.data(), bytes.size());
}
int AppendToGraph(Driver& d, std::string_view bytes) {
  return appendTo(d, d.graph_buf, bytes.data(), bytes.size());
}

}  // namespace kova
