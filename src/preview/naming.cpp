/*
 * Splits a file name pattern once into the text before and after its "%d", so that naming a label
 * only joins the two around a number. FileOutput counts labels itself, from 1.
 */
#include "preview/preview.h"

namespace kova::preview {

std::optional<NamePattern> NamePattern::parse(std::string_view pattern, std::string* error) {
  NamePattern p;
  bool seen = false;
  std::string* part = &p.before_;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *part += pattern[i];
      continue;
    }
    // A "%" at the very end reads as '\0' here and is refused like any unknown conversion.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (next == '%') {
      *part += '%';
      ++i;
    } else if (next == 'd' && !seen) {
      seen = true;
      part = &p.after_;
      ++i;
    } else {
      if (error)
        *error = next == 'd' ? "the pattern has more than one %d"
                             : "the pattern may hold only %d and %%";
      return std::nullopt;
    }
  }
  if (!seen) {
    if (error) *error = "the pattern has no %d for the label number";
    return std::nullopt;
  }
  return p;
}

std::string NamePattern::name(int number) const {
  return before_ + std::to_string(number) + after_;
}

bool FileOutput::write(Label& label, std::string* error) {
  // The name is set and the number used up even if the write fails.
  label.file = pattern_.name(next_++);
  return writePng(label.picture, label.dpi, label.file, error);
}

}  // namespace kova::preview
