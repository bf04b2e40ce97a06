// Callers' files on Windows: opened through their wide paths, shared for reading, and only
// files on a disk (never a device, pipe or console, whose reads could block); read through the
// C runtime's descriptor over the handle, mapped with a read-only view.
#include "platform/caller_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

HANDLE osHandle(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

CallerFile::~CallerFile() {
  if (fd_ >= 0) _close(fd_);
}

FileRefusal CallerFile::open(const std::string& path) {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  size_ = 0;
  if (path.empty()) return FileRefusal::CannotOpen;
  const std::wstring wide = win::widePath(path);
  // What is not a regular file is refused before it is opened: opening a device can have
  // effects of its own.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileRefusal::CannotOpen;
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
    return FileRefusal::NotRegular;
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FileRefusal::CannotOpen;
  // The path may name something else by now: what was opened is what is checked.
  FileRefusal refusal = FileRefusal::None;
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER size{};
  if (GetFileType(h) != FILE_TYPE_DISK)
    refusal = FileRefusal::NotRegular;
  else if (!GetFileInformationByHandle(h, &info) || !GetFileSizeEx(h, &size) || size.QuadPart < 0)
    refusal = FileRefusal::CannotOpen;
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    refusal = FileRefusal::NotRegular;
  else if (static_cast<uint64_t>(size.QuadPart) > kMaxCallerFileBytes)
    refusal = FileRefusal::TooLarge;
  if (refusal != FileRefusal::None) {
    CloseHandle(h);
    return refusal;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return FileRefusal::CannotOpen;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(size.QuadPart);
  return FileRefusal::None;
}

std::FILE* CallerFile::releaseAsStream() {
  if (fd_ < 0) return nullptr;
  std::FILE* stream = _fdopen(fd_, "rb");
  if (stream) fd_ = -1;
  return stream;
}

bool CallerFile::read(void* out, size_t n, size_t& got) {
  got = 0;
  if (fd_ < 0) return false;
  HANDLE h = osHandle(fd_);
  while (got < n) {
    const size_t rest = n - got;
    const DWORD ask = rest > 0x40000000u ? 0x40000000u : static_cast<DWORD>(rest);
    DWORD r = 0;
    if (!ReadFile(h, static_cast<char*>(out) + got, ask, &r, nullptr)) return false;
    if (r == 0) break;
    got += r;
  }
  return true;
}

void MappedCallerFile::unmap() {
  if (data_) UnmapViewOfFile(data_);
  data_ = nullptr;
  size_ = 0;
}

FileRefusal MappedCallerFile::map(const CallerFile& file, bool prefault) {
  unmap();
  if (file.fd_ < 0) return FileRefusal::CannotOpen;
  if (file.size() == 0) return FileRefusal::None;
  if (file.size() > SIZE_MAX) return FileRefusal::NoMemory;
  const uint64_t size = file.size();
  // The view is of the size the file had when it was opened, as on other systems.
  HANDLE mapping =
      CreateFileMappingW(osHandle(file.fd_), nullptr, PAGE_READONLY, static_cast<DWORD>(size >> 32),
                         static_cast<DWORD>(size), nullptr);
  if (!mapping) return FileRefusal::CannotOpen;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  const DWORD error = view ? 0 : GetLastError();
  // The view keeps the mapping alive.
  CloseHandle(mapping);
  if (!view)
    return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_COMMITMENT_LIMIT
               ? FileRefusal::NoMemory
               : FileRefusal::CannotOpen;
  data_ = static_cast<const uint8_t*>(view);
  size_ = static_cast<size_t>(size);
  if (prefault) {
    // Touching one byte a page reads the pages in, as the rows are all drawn soon.
    volatile uint8_t sink = 0;
    for (size_t at = 0; at < size_; at += 4096) sink = sink + data_[at];
  }
  return FileRefusal::None;
}

}  // namespace kova::platform
