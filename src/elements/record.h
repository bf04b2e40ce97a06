// The generic label record and the pieces every element shares: the multiplier character, the
// serial-increment line, and the copy of a finished record into command_buf.
//
// A record: rotation (1), record type (1 or more), horizontal and vertical multiplier (1 each),
// size (3), row = y (4 digits), column = x (4 digits), data, CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::elements {

// 0 to 9 as the digit, 10 and more as the character v + 55 (10 "A", 24 "O", 25 "P").
char multiplierChar(int v);

// The fixed head of a record: rotation digit, record type, the two multiplier characters,
// the three-character size field, row and column as four digits each. Arguments are validated.
std::string recordHead(int rotation, std::string_view type, char hmul, char vmul,
                       std::string_view size, int y, int x);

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

// Data kinds of the MORVELL variants: the data alone (0), a counted field definition with a
// reference to it (1), a field definition with a reference (2), a command STX "T" and the data
// (3, 4), a reference to a field defined elsewhere (5).
inline constexpr int kMaxDataKind = 5;
// True when the data kind writes the caller's data into the record.
bool dataKindUsesData(int kind);
// The field definition line written before the record: for kind 1 a double quote, the name,
// the text, a double quote, the signed step and CR LF; for kind 2 the same without the step;
// empty for the other kinds. Name and text are already narrowed.
std::string definitionLine(int kind, std::string_view name, std::string_view text, int step);
// The data part of the record for a data kind: the data, "@" and the name, or STX "T" and the
// data. With dataFirst (a type E barcode) kinds 1 to 5 write the data before that part.
std::string dataPart(int kind, std::string_view data, std::string_view name, bool dataFirst);

}  // namespace kova::elements
