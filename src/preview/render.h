// Drawing a label from the lines of its body: modes, mirroring, dot size, records with their
// serial increments, and recalled forms.
#pragma once

#include <vector>

#include "preview/preview.h"
#include "preview/state.h"

namespace kova::preview {

struct LabelProgram {
  uint64_t offset = 0;  // the label's start line
  Unit unit = Unit::Inch;
  int width = 0, length = 0;  // dots
  std::vector<Item> items;
  int copies = 1, quantity = 1;
  uint64_t bytes = 0;  // the memory its lines take, as the label limit counts it
  bool full = false;   // lines were skipped past the limit
};

// True when the labels of the quantity differ from each other (serial increments, stepping
// fields), directly or in a recalled form.
bool labelsDiffer(const PrinterState& state, const LabelProgram& program);

// Draws label `index` (0-based) of the program's quantity into `out` (picture, elements,
// warnings). False (and a note in *error) when the label picture would be too large.
// `work` is what the pictures of the quantity may still take (bytes of the lines read and of the
// data and pictures of the elements drawn): each line takes from it, and what finds it used up
// is not drawn.
bool renderLabel(PrinterState& state, const LabelProgram& program, int index, Label& out,
                 uint64_t& work, std::string* error);

}  // namespace kova::preview
