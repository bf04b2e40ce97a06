/*
 * Keeps the printer's settings and the contents of its two memory modules. Lengths reach dots
 * through the profile's dpi. The store, delete and clear methods change the maps and the byte
 * count stored together, since room() judges free memory by that count alone.
 */
#include "preview/state.h"

#include <cmath>

namespace kova::preview {

void PrinterState::setProfile(const Profile& p) {
  // Must come first: the two conversions below read profile.dpi through dots.
  profile = p;
  unit = p.unit;
  labelWidth = dotsFromHundredths(p.width);
  labelLength = dotsFromHundredths(p.length);
  if (!textPage.select(p.codepage)) textPage.select(platform::CodePageConverter::kDefaultCodePage);
  // Fonts 11 and 12 hold Chinese text: a double-byte code page, GBK unless the profile's is one.
  const int c = p.codepage;
  chinesePage.select(c == 932 || c == 936 || c == 949 || c == 950 || c == 65001 ? c : 936);
}

// At 203 dpi a value of 100 gives 203 dots in inches (hundredths) and 79.9, rounded to 80, in
// metric (tenths of a millimetre).
int PrinterState::dots(int value, Unit u) const {
  switch (u) {
    case Unit::Dots:
      return value;
    case Unit::Metric:
      return static_cast<int>(std::lround(static_cast<double>(value) * profile.dpi / 254.0));
    case Unit::Inch:
    default:
      return static_cast<int>(std::lround(static_cast<double>(value) * profile.dpi / 100.0));
  }
}

void PrinterState::storeGraphic(char module, const std::string& name, StoredGraphic g) {
  // Takes the old graphic's bytes off the count first; otherwise replacing a name would count
  // both.
  deleteGraphic(module, name);
  stored += g.bytes;
  graphics[moduleIndex(module)][name] = std::move(g);
}

void PrinterState::deleteGraphic(char module, const std::string& name) {
  auto& m = graphics[moduleIndex(module)];
  if (auto it = m.find(name); it != m.end()) {
    stored -= it->second.bytes;
    m.erase(it);
  }
}

// Replacing a font also drops its glyphs, whose bytes are part of the font's own count.
void PrinterState::storeFont(int number, SoftFont f) {
  if (auto it = softFonts.find(number); it != softFonts.end()) {
    stored -= it->second.bytes;
    softFonts.erase(it);
  }
  stored += f.bytes;
  softFonts[number] = std::move(f);
}

void PrinterState::storeForm(char module, const std::string& name, StoredForm f) {
  auto& m = forms[moduleIndex(module)];
  if (auto it = m.find(name); it != m.end()) {
    stored -= it->second.bytes;
    m.erase(it);
  }
  stored += f.bytes;
  m[name] = std::move(f);
}

void PrinterState::clearModule(int index) {
  for (auto& [name, g] : graphics[index]) stored -= g.bytes;
  graphics[index].clear();
  for (auto& [name, f] : forms[index]) stored -= f.bytes;
  forms[index].clear();
  // Fonts share one map keyed by number, so their module is compared one by one.
  for (auto it = softFonts.begin(); it != softFonts.end();) {
    if (moduleIndex(it->second.module) == index) {
      stored -= it->second.bytes;
      it = softFonts.erase(it);
    } else {
      ++it;
    }
  }
}

// The pointer refers into the map and holds only until that graphic is replaced or deleted.
const StoredGraphic* PrinterState::graphic(const std::string& name) const {
  for (const auto& m : graphics)
    if (auto it = m.find(name); it != m.end()) return &it->second;
  return nullptr;
}

const StoredForm* PrinterState::form(const std::string& name) const {
  for (const auto& m : forms)
    if (auto it = m.find(name); it != m.end()) return &it->second;
  return nullptr;
}

}  // namespace kova::preview
