/*
 * Opens files named by a UTF-16 path, either as a stdio stream or as a read-only mapping whose
 * Mapping object unmaps it when destroyed.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/unicode.h"

namespace kova::platform {

std::FILE* openForReading(std::u16string_view path) {
  return std::fopen(utf16ToUtf8(path).c_str(), "rbe");
}

bool fileSize(std::FILE* file, uint64_t& size) {
  struct stat st {};
  if (!file || fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  return true;
}

struct MappedFile::Mapping {
  void* map = nullptr;
  size_t size = 0;
  ~Mapping() {
    if (map) munmap(map, size);
  }
};

MappedFile::MappedFile() = default;

MappedFile::~MappedFile() = default;

bool MappedFile::open(std::u16string_view path) {
  const std::string name = utf16ToUtf8(path);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file keeps a null map and still opens with success.
  void* map = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  ::close(fd);
  if (map == MAP_FAILED) return false;
  // Replacing mapping_ unmaps the file opened before, so its data() pointers end here; a failed
  // open returns earlier and leaves it mapped.
  mapping_ = std::make_unique<Mapping>();
  mapping_->map = map;
  mapping_->size = size;
  data_ = static_cast<const uint8_t*>(map);
  size_ = size;
  return true;
}

}  // namespace kova::platform
