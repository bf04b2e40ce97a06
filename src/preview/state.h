// What the virtual printer keeps between jobs: its settings, the graphics and soft fonts in its
// memory modules A and B, the stored forms, and the faces that draw resident fonts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fonts/fonts_state.h"
#include "picture/picture.h"
#include "platform/codepage.h"
#include "platform/library_functions.h"
#include "preview/preview.h"

namespace kova::preview {

// A line of a label body, kept as it arrived so that a stored form can be drawn again.
struct Item {
  enum class Kind { Record, Mirror, Mode, DotSize, ColumnOffset, Recall, Definition };
  Kind kind = Kind::Record;
  std::string text;     // the line without its CR LF (a record: without its terminator byte)
  uint64_t offset = 0;  // byte offset of the line in its stream
  // Serial-increment lines that follow a record: '+', '-', '>' or '<' with the amount.
  std::vector<std::pair<char, int>> steps;
};

struct SoftGlyph {
  int left = 0, top = 0, width = 0, height = 0;
  int advance4 = 0;           // quarter dots
  std::vector<uint8_t> bits;  // top row first, (width + 7) / 8 bytes a row, 1 = ink
};

struct SoftFont {
  int baseline = 0, cellWidth = 0, cellHeight = 0;
  char module = 'A';
  std::map<int, SoftGlyph> glyphs;
  uint64_t bytes = 0;
};

struct StoredGraphic {
  kova::Picture picture;
  std::string format;
  uint64_t bytes = 0;
};

struct StoredForm {
  std::vector<Item> items;
  uint64_t bytes = 0;
};

inline int moduleIndex(char module) {
  return module == 'B' || module == 'b' ? 1 : 0;
}

class PrinterState {
 public:
  PrinterState(const Profile& p, const Limits& l) : limits(l) { setProfile(p); }

  void setProfile(const Profile& p);
  // Dots of a length in the unit given (rounded to the nearest dot).
  int dots(int value, Unit unit) const;
  int dotsFromHundredths(int value) const { return dots(value, Unit::Inch); }

  // Memory of the modules: false when storing `bytes` more would pass the limit.
  bool room(uint64_t bytes) const { return stored + bytes <= limits.stored_bytes; }
  void storeGraphic(char module, const std::string& name, StoredGraphic g);
  void deleteGraphic(char module, const std::string& name);
  void storeFont(int number, SoftFont f);
  void storeForm(char module, const std::string& name, StoredForm f);
  void clearModule(int index);
  // A graphic placed by name: module A first, then B.
  const StoredGraphic* graphic(const std::string& name) const;
  const StoredForm* form(const std::string& name) const;

  Profile profile;
  Limits limits;
  // Settings the job's system commands change; they last until changed.
  Unit unit = Unit::Inch;
  int labelWidth = 0;   // dots
  int labelLength = 0;  // dots

  std::array<std::map<std::string, StoredGraphic>, 2> graphics;
  std::map<int, SoftFont> softFonts;
  std::array<std::map<std::string, StoredForm>, 2> forms;
  uint64_t stored = 0;

  // The libraries that draw text and symbols: the process's.
  platform::Libraries libraries;
  fonts::FontsState faces;
  platform::CodePageConverter textPage;     // resident fonts 0 to 9
  platform::CodePageConverter chinesePage;  // fonts 11 and 12
};

}  // namespace kova::preview
