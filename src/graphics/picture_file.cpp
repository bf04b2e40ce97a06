#include "graphics/picture_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/caller_file.h"

namespace kova::graphics {

namespace {

// Files up to this size are read: mapping and unmapping cost more than copying them.
constexpr size_t kReadUpTo = 1u << 20;

}  // namespace

PictureFile::~PictureFile() {
  if (map_) munmap(map_, size_);
}

bool PictureFile::open(const std::string& path) {
  // Only a regular file of a size the library reads, opened without blocking.
  platform::CallerFile file;
  if (file.open(path) != platform::FileRefusal::None) return false;
  const int fd = file.fd();
  size_ = static_cast<size_t>(file.size());
  if (size_ > kReadUpTo) {
    void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) return false;
    map_ = map;
    return true;
  }
  try {
    copy_.resize(size_);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t got = 0;
  while (got < size_) {
    const ssize_t n = ::read(fd, copy_.data() + got, size_ - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  // A file that shrank while it was read ends where its bytes end.
  size_ = got;
  copy_.resize(got);
  return true;
}

}  // namespace kova::graphics
