// Drawing one record's element upright, as it reads, before it is turned and placed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"
#include "preview/preview.h"
#include "preview/records.h"
#include "preview/state.h"

namespace kova::preview {

struct DrawContext {
  PrinterState& state;
  int dotW = 1, dotH = 1;  // the D line: printer dots of one glyph, bar, module or graphic dot
};

struct Drawn {
  kova::Picture picture;
  Element element;  // kind, type, data and exact; the box is filled when it is placed
  std::vector<std::string> warnings;
};

// Each draws the record with the data given (changed by serial increments); false and *error
// when nothing can be drawn.
bool drawText(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
              std::string* error);
bool drawBarcode(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
                 std::string* error);
bool drawSymbol(DrawContext& c, const Record& r, const std::string& data, Drawn& out,
                std::string* error);

// One line of text in a face found by family, `height` dots of cell height; empty when the
// face cannot be found.
kova::Picture textLine(PrinterState& state, std::u16string_view text, std::u16string_view family,
                       int height);

// False when a picture of w x h would pass the element limit (and *error says so).
bool fits(const PrinterState& state, int64_t w, int64_t h, std::string* error);

}  // namespace kova::preview
