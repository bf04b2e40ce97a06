#include "graphics/picture_file.h"

#include <new>

namespace kova::graphics {

namespace {

// Files up to this size are read: mapping and unmapping cost more than copying them.
constexpr size_t kReadUpTo = 1u << 20;

}  // namespace

bool PictureFile::open(const std::string& path) {
  // Only a regular file of a size the library reads, opened without blocking.
  platform::CallerFile file;
  if (file.open(path) != platform::FileRefusal::None) return false;
  size_ = static_cast<size_t>(file.size());
  if (size_ > kReadUpTo) return mapped_.map(file) == platform::FileRefusal::None;
  try {
    copy_.resize(size_);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t got = 0;
  if (!file.read(copy_.data(), size_, got)) return false;
  // A file that shrank while it was read ends where its bytes end.
  size_ = got;
  copy_.resize(got);
  return true;
}

}  // namespace kova::graphics
