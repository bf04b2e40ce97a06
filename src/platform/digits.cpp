#include "platform/digits.h"

#include <charconv>

namespace kova::platform {

void appendFixedDigits(std::string& out, int value, int width) {
  int limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  if (v >= static_cast<unsigned>(limit)) v = static_cast<unsigned>(limit - 1);
  char digits[12];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(digits, static_cast<size_t>(width));
}

static void writeFixed(int value, char* out, int width) {
  std::string s;
  appendFixedDigits(s, value, width);
  for (int i = 0; i < width; ++i) out[i] = s[static_cast<size_t>(i)];
  out[width] = '\0';
}

void On_Change4(int value, char* out) {
  writeFixed(value, out, 4);
}
void On_Change3(int value, char* out) {
  writeFixed(value, out, 3);
}

void appendDecimal(std::string& out, long long value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

}  // namespace kova::platform
