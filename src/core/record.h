// The label record, written by every component that adds one: the generic layout, its one
// writer, and the pieces records share (multiplier characters, serial-increment lines, the data
// arguments of the field-taking variants).
//
// A record: rotation (1 digit), record type (1 or more characters), horizontal and vertical
// multiplier (1 each), size (3), row = y (4 digits), column = x (4 digits), data, CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/checks.h"
#include "core/driver.h"

namespace kova {

// The fields of a record before its data. Arguments are validated.
struct RecordHead {
  int rotation;
  std::string_view type;
  char hmul;
  char vmul;
  std::string_view size;
  int y;
  int x;

  // Bytes the head takes.
  size_t length() const { return type.size() + size.size() + 11; }
};

// Writes the head at p (room for head.length() bytes); returns the end.
char* writeHead(char* p, const RecordHead& head);
// Appends the head to a record under construction.
void appendHead(std::string& out, const RecordHead& head);

// Writes a record straight into command_buf: the lines before it, the head, the data, CR LF and
// the lines after it. 0, or 3081 when it does not fit (3080 before an open), with command_buf
// unchanged.
int putRecord(Driver& d, std::string_view before, const RecordHead& head, std::string_view data,
              std::string_view after, const wchar_t* caption);

// 0 to 9 as the digit, 10 and more as the character v + 55 (10 "A", 24 "O", 25 "P").
char multiplierChar(int v);

// Serial increment of a record's data over the labels of a job.
enum class Increment { None, Up, UpAlpha, Down, DownAlpha };
// The increment of a mode letter (A, B, C, D, N, upper case); false for any other letter.
bool incrementOf(char mode, Increment& out);
// "+", ">", "-" or "<" with the amount as two digits and CR LF; empty for Increment::None.
std::string incrementLine(Increment inc, int amount);
// True when modes A and C may be used: the data's last character is a decimal digit.
bool endsInDigit(std::u16string_view data);

// The data arguments of the MORVELL variants. Data kinds: the data alone (0), a counted field
// definition with a reference to it (1), a field definition with a reference (2), a command
// STX "T" and the data (3, 4), a reference to a field defined elsewhere (5).
struct FieldData {
  static constexpr int kMaxKind = 5;
  const char16_t* data;
  int kind;
  const char16_t* name;
  const char16_t* text;
  int step;
  // Type E barcodes write the data before the reference or the command.
  bool dataFirst;
  // True when the record holds the caller's data.
  bool usesData() const { return kind == 0 || kind == 3 || kind == 4 || dataFirst; }
};
// The checks of the data arguments: a known kind, data where the record holds it, name and
// text, and no CR, LF or STX in any of them.
Checks& fieldDataChecks(Checks& checks, const FieldData& f, const Failure& bad);
// Builds and copies the record: for kinds 1 and 2 the field definition line (a double quote, the
// name, the text, a double quote, for kind 1 the signed step, CR LF), then the head, the data
// part of the kind and CR LF. The data goes in the code page, name and text narrowed to one byte.
int putFieldRecord(Driver& d, const FieldData& f, const RecordHead& head, const wchar_t* caption);

}  // namespace kova
