#include "core/buffers.h"

#include <cstring>
#include <new>

namespace kova {

bool FixedBuffer::allocate() {
  block_.reset(new (std::nothrow) uint8_t[size_]());
  len_ = 0;
  return block_ != nullptr;
}

bool FixedBuffer::put(std::string_view bytes) {
  if (!fits(bytes.size())) return false;
  if (!bytes.empty()) std::memcpy(block_.get() + len_, bytes.data(), bytes.size());
  len_ += static_cast<uint32_t>(bytes.size());
  return true;
}

void FixedBuffer::truncate(uint32_t len) {
  if (len >= len_ || !allocated()) return;
  // A NUL-terminated buffer is read up to its NUL: what is cut off must read as zeros.
  if (keepNul_) std::memset(block_.get() + len, 0, len_ - len);
  len_ = len;
}

}  // namespace kova
