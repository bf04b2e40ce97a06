#include "graphics/picture_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace kova::graphics {

namespace {

// Files up to this size are read: mapping and unmapping cost more than copying them.
constexpr size_t kReadUpTo = 1u << 20;

}  // namespace

PictureFile::~PictureFile() {
  if (map_) munmap(map_, size_);
}

bool PictureFile::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
  if (ok) {
    size_ = static_cast<size_t>(st.st_size);
    if (size_ > kReadUpTo) {
      void* map = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      ok = map != MAP_FAILED;
      if (ok) map_ = map;
    } else {
      try {
        copy_.resize(size_);
      } catch (const std::bad_alloc&) {
        ok = false;
      }
      size_t got = 0;
      while (ok && got < size_) {
        const ssize_t n = ::read(fd, copy_.data() + got, size_ - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      // A file that shrank while it was read ends where its bytes end.
      size_ = got;
      copy_.resize(got);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace kova::graphics
