// Files of the tests: temporary folders, whole files read and written, and ASCII paths as the
// UTF-16 text the library takes.
#pragma once

#include <filesystem>
#include <string>

namespace kova::test {

// A fresh temporary folder, removed with everything in it when the object goes.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::u16string u16(const std::string& ascii);
// What a shell command writes to its standard output; empty when it cannot be run.
std::string commandOutput(const std::string& command);

}  // namespace kova::test
