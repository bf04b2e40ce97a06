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

}  // namespace kova::elements
