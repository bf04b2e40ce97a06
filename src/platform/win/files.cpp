// Files read from a caller's path on Windows: wide paths, shared for reading, and only files
// on a disk (never a device, pipe or console, whose reads could block).
#include "platform/files.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/unicode.h"

namespace kova::platform {

namespace {

// wchar_t is 16 bits on Windows, so the units are copied one for one and surrogate pairs stay
// intact.
std::wstring wide(std::u16string_view path) {
  return std::wstring(path.begin(), path.end());
}

}  // namespace

std::FILE* openForReading(std::u16string_view path) {
  // "b" turns off newline translation, and "N" keeps child processes from inheriting the file.
  return _wfopen(wide(path).c_str(), L"rbN");
}

bool fileSize(std::FILE* file, uint64_t& size) {
  if (!file) return false;
  // The handle still belongs to the stream and must not be closed here.
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  BY_HANDLE_FILE_INFORMATION info;
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  // The size comes in two halves: high 1 and low 0 make 4294967296 bytes.
  size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  return true;
}

// Holds the view and its mapping object, and releases whichever of them was obtained, so an early
// return from open leaks neither.
struct MappedFile::Mapping {
  HANDLE mapping = nullptr;
  const void* view = nullptr;
  ~Mapping() {
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
  }
};

MappedFile::MappedFile() = default;

MappedFile::~MappedFile() = default;

bool MappedFile::open(std::u16string_view path) {
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER size{};
  // The size must also fit size_t, which matters in a 32-bit process.
  const bool regular = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                       !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                       GetFileSizeEx(h, &size) && size.QuadPart >= 0 &&
                       static_cast<uint64_t>(size.QuadPart) <= SIZE_MAX;
  auto mapping = std::make_unique<Mapping>();
  // Windows refuses to map an empty file, so that case skips the mapping and succeeds with null
  // data and size 0.
  if (regular && size.QuadPart > 0) {
    mapping->mapping = CreateFileMappingW(h, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping->mapping) mapping->view = MapViewOfFile(mapping->mapping, FILE_MAP_READ, 0, 0, 0);
  }
  // The mapping object keeps the file open by itself, so the handle can go on success and failure
  // alike.
  CloseHandle(h);
  if (!regular || (size.QuadPart > 0 && !mapping->view)) return false;
  // Members change only after every check has passed, so a failed open leaves an earlier mapping
  // usable.
  data_ = static_cast<const uint8_t*>(mapping->view);
  size_ = static_cast<size_t>(size.QuadPart);
  mapping_ = std::move(mapping);
  return true;
}

}  // namespace kova::platform
