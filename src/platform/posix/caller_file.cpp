// Callers' files on POSIX systems: a non-blocking open checked with stat and fstat, reads
// with read, and read-only mappings with mmap.
#include "platform/caller_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kova::platform {

CallerFile::~CallerFile() {
  if (fd_ >= 0) close(fd_);
}

FileRefusal CallerFile::open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
  struct stat st {};
  // What is not a regular file is refused before it is opened: opening a device can have
  // effects of its own.
  if (path.empty() || stat(path.c_str(), &st) != 0) return FileRefusal::CannotOpen;
  if (!S_ISREG(st.st_mode)) return FileRefusal::NotRegular;
  // The path may name something else by now: the open never blocks, and what it opened is
  // what is checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return FileRefusal::CannotOpen;
  FileRefusal refusal = FileRefusal::None;
  if (fstat(fd, &st) != 0)
    refusal = FileRefusal::CannotOpen;
  else if (!S_ISREG(st.st_mode))
    refusal = FileRefusal::NotRegular;
  else if (static_cast<uint64_t>(st.st_size) > kMaxCallerFileBytes)
    refusal = FileRefusal::TooLarge;
  const int flags = fcntl(fd, F_GETFL);
  if (refusal == FileRefusal::None && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
    refusal = FileRefusal::CannotOpen;
  if (refusal != FileRefusal::None) {
    close(fd);
    return refusal;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return FileRefusal::None;
}

std::FILE* CallerFile::releaseAsStream() {
  if (fd_ < 0) return nullptr;
  std::FILE* stream = fdopen(fd_, "rb");
  if (stream) fd_ = -1;
  return stream;
}

bool CallerFile::read(void* out, size_t n, size_t& got) {
  got = 0;
  if (fd_ < 0) return false;
  while (got < n) {
    const ssize_t r = ::read(fd_, static_cast<char*>(out) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return true;
}

void MappedCallerFile::unmap() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

FileRefusal MappedCallerFile::map(const CallerFile& file, bool prefault) {
  unmap();
  if (file.fd_ < 0) return FileRefusal::CannotOpen;
  if (file.size() == 0) return FileRefusal::None;
  const int flags = MAP_PRIVATE | (prefault ? MAP_POPULATE : 0);
  void* map = mmap(nullptr, static_cast<size_t>(file.size()), PROT_READ, flags, file.fd_, 0);
  if (map == MAP_FAILED) return errno == ENOMEM ? FileRefusal::NoMemory : FileRefusal::CannotOpen;
  data_ = static_cast<const uint8_t*>(map);
  size_ = static_cast<size_t>(file.size());
  return FileRefusal::None;
}

}  // namespace kova::platform
