// Stored forms: printing labels that recall forms stored in the printer, storing a saved label
// file as a form, and passing command texts or files straight into the output.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::settings {

// Prints a label recalling the forms of a comma-separated name list (";," stands for a comma
// inside a name), with the D values, the ^ count (1 to 99) and the Q count (1 to 9999).
int printForm(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies,
              const char16_t* names);
// Queues the label file at path, cut before its Q line (or end line), followed by the store
// line "s", the module letter (A for 1, B for 2) and the form name.
int setForm(Driver& d, const char16_t* path, const char16_t* name, int module);
// Queues a command text (kind 0) or the bytes of a command file (kind 1) unchanged.
int initialSetting(Driver& d, int kind, const char16_t* text);

// ---- the parsers behind them, pure functions of their input

enum class FormListResult {
  Ok,
  NameTooLong,     // a name with an escaped comma longer than kMaxEscapedName characters
  CommasTogether,  // two separating commas stand together
};
// A name holding an escaped comma may be at most this long, counted as written (";," as two).
inline constexpr size_t kMaxEscapedName = 31;
// A name whose separating comma lies this far from its start, or farther, takes the whole rest
// of the list, commas included.
inline constexpr size_t kLongName = 100;

// The recall lines ("r", the name, CR LF) of a narrowed form-name list. On a refusal `lines`
// holds nothing of use.
FormListResult formRecallLines(std::string_view list, std::string& lines);

// How many leading bytes of a saved label file a stored form keeps: the bytes before the Q line
// of its last end line ("E" between LF and CR), or before that end line when no Q line ("Q"
// after LF and before a digit) precedes it; without an end line, up to the last CR LF; without
// that, the whole file.
size_t formKeptLength(std::string_view file);

}  // namespace kova::settings
