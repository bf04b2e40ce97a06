/*
 * Turns a mode letter into a SymbolMode and writes the record parts that depend on it. A mode made
 * here has a terminator or an increment, not both.
 */
#include "symbols2d/symbol_mode.h"

#include "core/format.h"
#include "core/text.h"

namespace kova::symbols2d {

SymbolMode incrementMode(char letter) {
  SymbolMode mode;
  mode.valid = incrementOf(letter, mode.inc);
  return mode;
}

SymbolMode terminatedMode(char letter) {
  const char upper = asciiUpper(letter);
  if (upper == 'T') return SymbolMode{true, true, Increment::None};
  return incrementMode(upper);
}

void beginRecord(std::string& out, const SymbolMode& mode, int code) {
  out.clear();
  if (!mode.terminator) return;
  out += 'T';
  appendHex2(out, code);
  out += "\r\n";
}

bool cutByTerminator(const SymbolMode& mode, int code, std::string_view data) {
  // Code 0 cannot cut the data, because endRecord writes no closing byte for it.
  return mode.terminator && code != 0 && data.find(static_cast<char>(code)) != data.npos;
}

void endRecord(std::string& out, const SymbolMode& mode, int amount) {
  if (mode.terminator && amount != 0) out += static_cast<char>(amount);
  out += "\r\n";
  out += incrementLine(mode.inc, amount);
}

}  // namespace kova::symbols2d
