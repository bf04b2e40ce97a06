// The bytes of a picture file: small files read into memory (one read call), large ones mapped
// (so that their rows are drawn straight from the file's pages).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kova::graphics {

class PictureFile {
 public:
  PictureFile() = default;
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // False when the path is not a regular file that can be opened and read. The open never
  // blocks (a FIFO at the path is refused, not waited for).
  bool open(const std::string& path);
  const uint8_t* data() const { return map_ ? static_cast<const uint8_t*>(map_) : copy_.data(); }
  size_t size() const { return size_; }

 private:
  void* map_ = nullptr;
  size_t size_ = 0;
  std::vector<uint8_t> copy_;
};

}  // namespace kova::graphics
