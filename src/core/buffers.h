// The driver's byte buffers: two that grow (send_buf, graph_buf) and three of fixed size
// (command_buf, set_buf, after_buf).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace kova {

// A growing buffer. Its block grows geometrically and is kept between jobs; only an open or a
// close releases it. Lengths and capacities are 32-bit, as the port interface counts them. It
// grows only through On_WriteToBuffer, and its length goes back only to a mark taken earlier.
class GrowingBuffer {
 public:
  // A length to go back to.
  using Mark = uint32_t;

  GrowingBuffer() = default;
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;
  ~GrowingBuffer() { release(); }

  uint32_t len() const { return len_; }
  uint32_t capacity() const { return cap_; }
  const uint8_t* data() const { return block_; }
  std::string_view view() const {
    return block_ ? std::string_view(reinterpret_cast<const char*>(block_), len_)
                  : std::string_view();
  }

  Mark mark() const { return len_; }
  // Drops what was appended since the mark (a mark beyond the length changes nothing).
  void rollback(Mark m) {
    if (m < len_) len_ = m;
  }
  void clear() { len_ = 0; }
  void release() {
    std::free(block_);
    block_ = nullptr;
    len_ = 0;
    cap_ = 0;
  }

  // Where the next bytes go: room made by On_WriteToBuffer; nothing counts until commit.
  uint8_t* end() { return block_ + len_; }
  void commit(uint32_t n) { len_ += n; }

 private:
  friend int On_WriteToBuffer(class Driver& d, GrowingBuffer& buf, uint32_t add);

  uint8_t* block_ = nullptr;
  uint32_t len_ = 0;
  uint32_t cap_ = 0;
};

// A buffer of fixed size, allocated at open. A write that does not fit the room left is refused
// whole and the earlier content stays. With keepNul the last byte is never written, so the
// content stays a NUL-terminated text.
class FixedBuffer {
 public:
  FixedBuffer(uint32_t size, bool keepNul) : size_(size), keepNul_(keepNul) {}

  bool allocated() const { return block_ != nullptr; }
  // Replaces the block by a fresh zero-filled one; false when no memory could be had.
  bool allocate();
  void release() {
    block_.reset();
    len_ = 0;
  }
  uint32_t size() const { return size_; }
  uint32_t len() const { return len_; }
  uint32_t room() const { return allocated() ? size_ - (keepNul_ ? 1 : 0) - len_ : 0; }
  bool fits(size_t n) const { return n <= room(); }
  // Copies the bytes at the current length; false (nothing written) when they do not fit.
  bool put(std::string_view bytes);
  // Room for n bytes at the end: where to write them, or null when they do not fit. Nothing
  // counts as written until commit.
  uint8_t* tail(size_t n) { return fits(n) ? block_.get() + len_ : nullptr; }
  void commit(size_t n) { len_ += static_cast<uint32_t>(n); }
  // Sets the length back (to undo writes made since).
  void truncate(uint32_t len);
  void clear() { truncate(0); }
  std::string_view view() const {
    return allocated() ? std::string_view(reinterpret_cast<const char*>(block_.get()), len_)
                       : std::string_view();
  }

 private:
  std::unique_ptr<uint8_t[]> block_;
  uint32_t size_;
  uint32_t len_ = 0;
  bool keepNul_;
};

}  // namespace kova
