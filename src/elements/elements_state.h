// State of the label elements kept for a connection: the Chinese font files.
#pragma once

#include <cstdio>

#include "core/driver.h"

namespace kova::elements {

struct ElementsState : ComponentState {
  static constexpr ComponentSlot kSlot = ComponentSlot::Elements;
  static constexpr int kChineseFontFiles = 7;
  std::FILE* chinese_font_files[kChineseFontFiles] = {};

  void closeFontFiles() {
    for (auto& f : chinese_font_files) {
      if (f) std::fclose(f);
      f = nullptr;
    }
  }
  ~ElementsState() override { closeFontFiles(); }
  // An open closes the files of an earlier connection rather than leaking them.
  void onOpen() override { closeFontFiles(); }
  void onClose() override { closeFontFiles(); }
};

inline ElementsState& state(Driver& d) {
  return d.state<ElementsState>();
}

}  // namespace kova::elements
