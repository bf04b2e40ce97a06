#include "platform/caller_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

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

namespace {

// Reads into out from `at` to its end; false on a read error. Gives the bytes read.
bool readInto(int fd, std::string& out, size_t at, size_t& got) {
  got = 0;
  while (at + got < out.size()) {
    const ssize_t n = read(fd, out.data() + at + got, out.size() - at - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

FileRefusal readWhole(int fd, uint64_t size, std::string& out) {
  out.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (!readInto(fd, out, 0, got)) return FileRefusal::CannotOpen;
  out.resize(got);
  if (got < size) return FileRefusal::None;
  // A file that grew since it was opened is read on to its end, within the limit.
  constexpr size_t kStep = 1 << 16;
  for (;;) {
    const size_t at = out.size();
    out.resize(at + kStep);
    if (!readInto(fd, out, at, got)) return FileRefusal::CannotOpen;
    out.resize(at + got);
    if (out.size() > kMaxCallerFileBytes) return FileRefusal::TooLarge;
    if (got < kStep) return FileRefusal::None;
  }
}

}  // namespace

FileRefusal readCallerFile(const std::string& path, std::string& out) {
  out.clear();
  CallerFile file;
  FileRefusal refusal = file.open(path);
  if (refusal == FileRefusal::None) {
    try {
      refusal = readWhole(file.fd(), file.size(), out);
    } catch (const std::bad_alloc&) {
      refusal = FileRefusal::NoMemory;
    }
  }
  if (refusal != FileRefusal::None) std::string().swap(out);
  return refusal;
}

MappedCallerFile::~MappedCallerFile() {
  unmap();
}

void MappedCallerFile::unmap() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

FileRefusal MappedCallerFile::open(const std::string& path) {
  unmap();
  CallerFile file;
  if (FileRefusal refusal = file.open(path); refusal != FileRefusal::None) return refusal;
  if (file.size() == 0) return FileRefusal::None;
  void* map = mmap(nullptr, static_cast<size_t>(file.size()), PROT_READ, MAP_PRIVATE, file.fd(), 0);
  if (map == MAP_FAILED) return errno == ENOMEM ? FileRefusal::NoMemory : FileRefusal::CannotOpen;
  data_ = static_cast<const uint8_t*>(map);
  size_ = static_cast<size_t>(file.size());
  return FileRefusal::None;
}

std::string describeRefusal(const std::string& path, FileRefusal refusal) {
  switch (refusal) {
    case FileRefusal::None:
      return {};
    case FileRefusal::NotRegular:
      return "path " + path + " is not a regular file";
    case FileRefusal::TooLarge:
      return "path " + path + " is larger than " + std::to_string(kMaxCallerFileBytes) + " bytes";
    case FileRefusal::NoMemory:
      return "no memory for the file " + path;
    case FileRefusal::CannotOpen:
      break;
  }
  return "path " + path + " cannot be opened or read";
}

}  // namespace kova::platform
