// Support of the graphics tests: an opened recording driver, temporary folders, pictures as
// rows of "#" (black) and "." (white), and the independent Pillow checker.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/escape.h"

namespace kova::test {

// A recording driver with an open connection.
struct OpenDriver : ::testing::Test {
  RecordingDriver r;
  Driver& d = r.d;
  void SetUp() override;
  // The whole job of one printed label.
  std::string printedJob();
};

// A fresh temporary folder, removed with the object.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::u16string u16(const std::string& ascii);

// A 1-bit BMP file (as the BMP copy is written) as rows of "#" and ".", top row first.
std::vector<std::string> monoBmpRows(const std::string& bytes);

// True when /usr/bin/python3 can import Pillow.
bool havePil();
// Runs the checker script with the arguments; its standard output.
std::string runPilCheck(const std::string& args);
// The PCX files decoded by Pillow: for each, its rows of "#" and "."; width and height from
// the decoder.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
};
std::vector<Decoded> pilDecode(const std::vector<std::string>& paths);

}  // namespace kova::test
