// The generic label record and the pieces every element shares: the multiplier character, the
// serial-increment line, and the copy of a finished record into command_buf.
//
// A record: rotation (1), record type (1 or more), horizontal and vertical multiplier (1 each),
// size (3), row = y (4 digits), column = x (4 digits), data, CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/checks.h"
#include "core/driver.h"

namespace kova::elements {

// 0 to 9 as the digit, 10 and more as the character v + 55 (10 "A", 24 "O", 25 "P").
char multiplierChar(int v);

// The fixed head of a record: rotation digit, record type, the two multiplier characters,
// the three-character size field, row and column as four digits each. Arguments are validated.
std::string recordHead(int rotation, std::string_view type, char hmul, char vmul,
                       std::string_view size, int y, int x);
// The same head appended to a line under construction (no allocation once the line has room).
void appendRecordHead(std::string& line, int rotation, std::string_view type, char hmul, char vmul,
                      std::string_view size, int y, int x);

// The fields of a record before its data.
struct RecordFields {
  int rotation;
  std::string_view type;
  char hmul;
  char vmul;
  std::string_view size;
  int y;
  int x;
};

// Writes a record straight into command_buf: the lines before it, the record (fields, data,
// CR LF) and the lines after it. 0, or 3081 when it does not fit, with command_buf unchanged.
int appendRecord(Driver& d, std::string_view before, const RecordFields& fields,
                 std::string_view data, std::string_view after, const wchar_t* caption);

// Serial increment of a record's data over the labels of a job.
enum class Increment { None, Up, UpAlpha, Down, DownAlpha };
// The increment of a mode letter (A, B, C, D, N, upper case); false for any other letter.
bool incrementOf(char mode, Increment& out);
// "+", ">", "-" or "<" with the amount as two digits and CR LF; empty for Increment::None.
std::string incrementLine(Increment inc, int amount);
// True when modes A and C may be used: the data's last character is a decimal digit.
bool endsInDigit(std::u16string_view data);

// The mirror line "M" CR LF.
inline constexpr char kMirrorLine[] = "M\r\n";

// Copies the finished record (with its lines) to command_buf: 0, or 3081 when it does not fit
// the room left, with command_buf unchanged.
int appendRecord(Driver& d, std::string_view record, const wchar_t* caption);

// The letter arguments (modes, types, units) are single bytes; only a to z and A to Z change.
char asciiUpper(char c);
char asciiLower(char c);

// True when a caller's text holds a CR or LF. Such a text would end the record or line it is
// written into and start another command, so record data, names and texts may not hold one.
bool hasLineBreak(std::u16string_view text);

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
// text, and no line break in any of them.
Checks& fieldDataChecks(Checks& checks, const FieldData& f, const Failure& bad);
// Builds and copies the record: for kinds 1 and 2 the field definition line (a double quote, the
// name, the text, a double quote, for kind 1 the signed step, CR LF), then the head, the data
// part of the kind and CR LF. The data goes in the code page, name and text narrowed to one byte.
int putFieldRecord(Driver& d, const FieldData& f, std::string_view head, const wchar_t* caption);

}  // namespace kova::elements
