// Files the library writes at a caller's path (UTF-8 on every system), and folder paths for
// std::filesystem.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace kova::platform {

// Creates or empties the file and opens it for writing as a binary stream; null when it cannot
// be had (errno tells why).
std::FILE* openForWriting(const std::string& path);

// A UTF-8 path as a filesystem path, whatever the system's own narrow encoding.
inline std::filesystem::path fsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace kova::platform
