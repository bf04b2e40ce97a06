// Files the library reads from a path a caller gave: opened without ever blocking (a FIFO or a
// device never holds a call), and read only when they are regular files of at most
// KOVA_MAX_FILE_BYTES bytes. Every function that reads a caller's file goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "kova/kova.h"

namespace kova::platform {

inline constexpr uint64_t kMaxCallerFileBytes = KOVA_MAX_FILE_BYTES;

enum class FileRefusal {
  None,
  CannotOpen,  // missing, not permitted, or a read failed
  NotRegular,  // a directory, FIFO, device or socket
  TooLarge,    // more than kMaxCallerFileBytes
  NoMemory,
};

// A caller's regular file, open for reading; closed when the object goes.
class CallerFile {
 public:
  CallerFile() = default;
  ~CallerFile();
  CallerFile(const CallerFile&) = delete;
  CallerFile& operator=(const CallerFile&) = delete;

  FileRefusal open(const std::string& path);
  // The size when it was opened.
  uint64_t size() const { return size_; }
  // Reads up to n bytes at the file's position, fewer only at its end; false on a read error.
  // `got` gives the bytes read.
  bool read(void* out, size_t n, size_t& got);
  // Hands the file over as a C stream for reading (closed with fclose); null when that
  // fails.
  std::FILE* releaseAsStream();

 private:
  friend class MappedCallerFile;
  // The C runtime's descriptor of the file (on Windows over the file's handle).
  int fd_ = -1;
  uint64_t size_ = 0;
};

// What a refusal means for the file at path, in words ("path ... is not a regular file").
std::string describeRefusal(const std::string& path, FileRefusal refusal);

// Reads a caller's file whole into out; on a refusal out is empty.
FileRefusal readCallerFile(const std::string& path, std::string& out);

// A caller's file mapped read-only; unmapped when the object goes. An empty file maps to no
// bytes.
class MappedCallerFile {
 public:
  MappedCallerFile() = default;
  ~MappedCallerFile();
  MappedCallerFile(const MappedCallerFile&) = delete;
  MappedCallerFile& operator=(const MappedCallerFile&) = delete;

  FileRefusal open(const std::string& path);
  // Maps a file opened already, at the size it had when it was opened; `prefault` reads its
  // pages in at once (for bytes that are all read soon).
  FileRefusal map(const CallerFile& file, bool prefault = false);
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void unmap();
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace kova::platform
