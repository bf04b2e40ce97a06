#include "elements/record.h"

#include "core/checks.h"
#include "core/format.h"
#include "platform/digits.h"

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

bool dataKindUsesData(int kind) {
  return kind == 0 || kind == 3 || kind == 4;
}

std::string definitionLine(int kind, std::string_view name, std::string_view text, int step) {
  if (kind != 1 && kind != 2) return {};
  std::string line = "\"";
  line += name;
  line += text;
  line += '"';
  if (kind == 1) {
    if (step > 0) line += '+';
    platform::appendDecimal(line, step);
  }
  line += "\r\n";
  return line;
}

std::string dataPart(int kind, std::string_view data, std::string_view name, bool dataFirst) {
  std::string part;
  if (kind == 0) return std::string(data);
  if (dataFirst) part += data;
  if (kind == 3 || kind == 4) {
    part += "\x02T";
    part += data;
  } else {
    part += '@';
    part += name;
  }
  return part;
}

}  // namespace kova::elements
