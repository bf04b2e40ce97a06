// The mode letter of a symbol record and the lines it brings: a serial increment of the data
// after the record (A, B, C, D; N for none) or, for PDF417, MaxiCode and Data Matrix, the
// terminator mode T, in which the data may hold CR and LF because a caller-chosen byte,
// announced on a line of its own before the record, closes it.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace kova::symbols2d {

struct SymbolMode {
  bool valid = false;
  bool terminator = false;
  Increment inc = Increment::None;

  // Modes A and C count the data's last digit up or down, so the data must end in a digit.
  bool countsUp() const { return inc == Increment::Up; }
  bool countsDown() const { return inc == Increment::Down; }
  bool needsDigit() const { return countsUp() || countsDown(); }
};

// A, B, C, D, N as they stand (upper case only); any other letter is not valid.
SymbolMode incrementMode(char letter);
// A, B, C, D, N, T in either case.
SymbolMode terminatedMode(char letter);

// Starts a record in out (replacing what it held): in terminator mode the line "T" with the
// code as two lower-case hexadecimal digits and CR LF, otherwise nothing.
void beginRecord(std::string& out, const SymbolMode& mode, int code);
// True in terminator mode when the closing byte (code 1 to 99) occurs inside the data: the
// printer would end the data there and read the rest of it as commands.
bool cutByTerminator(const SymbolMode& mode, int code, std::string_view data);
// Ends a record: in terminator mode the byte of the code (none for code 0); then CR LF and,
// for A to D, the serial-increment line with the amount.
void endRecord(std::string& out, const SymbolMode& mode, int amount);

}  // namespace kova::symbols2d
