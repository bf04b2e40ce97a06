#include "elements/record.h"

#include "core/checks.h"
#include "core/format.h"
#include "platform/digits.h"

namespace kova::elements {

char multiplierChar(int v) {
  return v < 10 ? static_cast<char>('0' + v) : static_cast<char>(v + 55);
}

void appendRecordHead(std::string& line, int rotation, std::string_view type, char hmul, char vmul,
                      std::string_view size, int y, int x) {
  // Assembled in one small area and appended at once: records are built by the thousand.
  char head[64];
  if (type.size() + size.size() > sizeof head - 12) {
    line += static_cast<char>('0' + rotation);
    line += type;
    line += hmul;
    line += vmul;
    line += size;
    platform::appendDec4(line, y);
    platform::appendDec4(line, x);
    return;
  }
  char* p = head;
  *p++ = static_cast<char>('0' + rotation);
  for (char c : type) *p++ = c;
  *p++ = hmul;
  *p++ = vmul;
  for (char c : size) *p++ = c;
  p = platform::writeDec4(p, y);
  p = platform::writeDec4(p, x);
  line.append(head, static_cast<size_t>(p - head));
}

std::string recordHead(int rotation, std::string_view type, char hmul, char vmul,
                       std::string_view size, int y, int x) {
  std::string head;
  appendRecordHead(head, rotation, type, hmul, vmul, size, y, x);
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

}  // namespace kova::elements
