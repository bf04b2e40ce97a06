// The bytes of a picture file: small files read into memory (one read call), large ones mapped
// (so that their rows are drawn straight from the file's pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/caller_file.h"

namespace kova::graphics {

class PictureFile {
 public:
  PictureFile() = default;
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // False when the path is not a regular file that can be opened and read. The open never
  // blocks (a FIFO at the path is refused, not waited for).
  bool open(const std::string& path);
  const uint8_t* data() const { return mapped_.data() ? mapped_.data() : copy_.data(); }
  size_t size() const { return size_; }

 private:
  platform::MappedCallerFile mapped_;
  size_t size_ = 0;
  std::vector<uint8_t> copy_;
};

}  // namespace kova::graphics
