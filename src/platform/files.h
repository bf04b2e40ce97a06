// Files the library reads from a caller's path (a UTF-16 path on every system).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace kova::platform {

// Opens a file for reading as a binary stdio stream; null when it cannot be opened.
std::FILE* openForReading(std::u16string_view path);
// The size of an open stream's file; false when it cannot be had or the file is a folder.
bool fileSize(std::FILE* file, uint64_t& size);

// A regular file mapped read-only into memory for as long as the object lives.
class MappedFile {
 public:
  MappedFile();
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file at path; false when it is not a regular file or cannot be read. An empty
  // file maps to no bytes.
  bool open(std::u16string_view path);
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  struct Mapping;
  std::unique_ptr<Mapping> mapping_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace kova::platform
