/*
 * Reads a caller's file into a string or opens it for mapping, and turns a refusal into text. The
 * opening of both routes goes through CallerFile::open, so its checks run before a byte is read.
 * The whole-file route keeps the file object local, so its destructor closes the file on every way
 * out, and failures come back as a FileRefusal value.
 */
#include "platform/caller_file.h"

#include <new>

namespace kova::platform {

namespace {

// Reads into out from `at` to its end; false on a read error. Gives the bytes read.
bool readInto(CallerFile& file, std::string& out, size_t at, size_t& got) {
  return file.read(out.data() + at, out.size() - at, got);
}

// Trusts the opening size only for the first read. A file of 100000 bytes fills its buffer, then
// one more 65536-byte step gets 0 bytes and the string shrinks back to 100000.
FileRefusal readWhole(CallerFile& file, std::string& out) {
  const uint64_t size = file.size();
  out.resize(static_cast<size_t>(size));
  size_t got = 0;
  if (!readInto(file, out, 0, got)) return FileRefusal::CannotOpen;
  out.resize(got);
  // Fewer bytes than the opening size means that the end was reached early, so what was read is
  // the whole result.
  if (got < size) return FileRefusal::None;
  // A file that grew since it was opened is read on to its end, within the limit.
  constexpr size_t kStep = 1 << 16;
  for (;;) {
    const size_t at = out.size();
    out.resize(at + kStep);
    if (!readInto(file, out, at, got)) return FileRefusal::CannotOpen;
    out.resize(at + got);
    // The limit is tested after each step, so the string can pass it by at most one step before
    // the refusal.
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
      refusal = readWhole(file, out);
    } catch (const std::bad_alloc&) {
      refusal = FileRefusal::NoMemory;
    }
  }
  // Swapping with a temporary also gives the memory back, which clear() need not do, and drops a
  // partial read.
  if (refusal != FileRefusal::None) std::string().swap(out);
  return refusal;
}

MappedCallerFile::~MappedCallerFile() {
  unmap();
}

FileRefusal MappedCallerFile::open(const std::string& path) {
  unmap();
  CallerFile file;
  if (FileRefusal refusal = file.open(path); refusal != FileRefusal::None) return refusal;
  return map(file);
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
