/*
 * Gives tests temporary folders, whole-file reading and writing, simple UTF-16 text and the output
 * of shell commands.
 */
#include "support/files.h"

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace kova::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kova-test-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's, so it needs a buffer it can change.
  const char* made = mkdtemp(pattern.data());
  path = made ? made : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  std::error_code ec;
  // When no folder could be made, path is the shared temporary folder itself, which must not be
  // emptied.
  if (path != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::u16string u16(const std::string& ascii) {
  // Widens byte by byte, which is right for ASCII only.
  return std::u16string(ascii.begin(), ascii.end());
}

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace kova::test
