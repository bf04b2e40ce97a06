#include "elements/record.h"

#include "core/checks.h"
#include "core/format.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::elements {

char multiplierChar(int v) {
  return v < 10 ? static_cast<char>('0' + v) : static_cast<char>(v + 55);
}

std::string recordHead(int rotation, std::string_view type, char hmul, char vmul,
                       std::string_view size, int y, int x) {
  std::string head;
  head.reserve(16 + type.size());
  head += static_cast<char>('0' + rotation);
  head += type;
  head += hmul;
  head += vmul;
  head += size;
  platform::appendDec4(head, y);
  platform::appendDec4(head, x);
  return head;
}

bool incrementOf(char mode, Increment& out) {
  switch (mode) {
    case 'A':
      out = Increment::Up;
      return true;
    case 'B':
      out = Increment::UpAlpha;
      return true;
    case 'C':
      out = Increment::Down;
      return true;
    case 'D':
      out = Increment::DownAlpha;
      return true;
    case 'N':
      out = Increment::None;
      return true;
    default:
      return false;
  }
}

std::string incrementLine(Increment inc, int amount) {
  static constexpr char kSigns[] = {0, '+', '>', '-', '<'};
  if (inc == Increment::None) return {};
  std::string line(1, kSigns[static_cast<int>(inc)]);
  appendDec2(line, amount);
  line += "\r\n";
  return line;
}

bool endsInDigit(std::u16string_view data) {
  return !data.empty() && data.back() >= u'0' && data.back() <= u'9';
}

int appendRecord(Driver& d, std::string_view record, const wchar_t* caption) {
  return putCommand(d, record, caption);
}

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasLineBreak(std::u16string_view text) {
  return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

namespace {

std::string definitionLine(const FieldData& f, std::string_view name) {
  if (f.kind != 1 && f.kind != 2) return {};
  std::string line = "\"";
  line += name;
  line += toLatin1(platform::view16(f.text));
  line += '"';
  if (f.kind == 1) {
    if (f.step > 0) line += '+';
    platform::appendDecimal(line, f.step);
  }
  line += "\r\n";
  return line;
}

}  // namespace

Checks& fieldDataChecks(Checks& checks, const FieldData& f, const Failure& bad) {
  return checks.that(inRange(f.kind, 0, FieldData::kMaxKind), bad)
      .that(!f.usesData() || f.data != nullptr, bad)
      .text(f.name, bad)
      .text(f.text, bad)
      .that(!hasLineBreak(platform::view16(f.data)), bad)
      .that(!hasLineBreak(platform::view16(f.name)), bad)
      .that(!hasLineBreak(platform::view16(f.text)), bad);
}

int putFieldRecord(Driver& d, const FieldData& f, std::string_view head, const wchar_t* caption) {
  const std::string name = toLatin1(platform::view16(f.name));
  const std::string data = f.usesData() ? toAnsi(d, platform::view16(f.data)) : std::string();
  d.line_buf = definitionLine(f, name);
  d.line_buf += head;
  if (f.kind == 0 || f.dataFirst) d.line_buf += data;
  if (f.kind == 3 || f.kind == 4) {
    d.line_buf += "\x02T";
    d.line_buf += data;
  } else if (f.kind != 0) {
    d.line_buf += '@';
    d.line_buf += name;
  }
  d.line_buf += "\r\n";
  return appendRecord(d, d.line_buf, caption);
}

}  // namespace kova::elements
