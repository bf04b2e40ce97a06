// State of the label elements kept for a connection: the Chinese font files.
#pragma once

#include <cstdio>

namespace kova::elements {

struct ElementsState {
  static constexpr int kChineseFontFiles = 7;
  std::FILE* chinese_font_files[kChineseFontFiles] = {};

  void closeFontFiles() {
    for (auto& f : chinese_font_files) {
      if (f) std::fclose(f);
      f = nullptr;
    }
  }
  ~ElementsState() { closeFontFiles(); }
  // An open closes the files of an earlier connection rather than leaking them.
  void onOpen() { closeFontFiles(); }
  void onClose() { closeFontFiles(); }
};

}  // namespace kova::elements
