/*
 * Advances the tail of a record's data for one label of a quantity. applySteps runs the steps in
 * order, each on the output of the one before, and stepped adds or subtracts amount * times digit
 * by digit in base 10 or 36, so the string keeps its length.
 */
#include "preview/serial.h"

namespace kova::preview {

namespace {

int digitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 36 && c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

char digitChar(int v) {
  return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

}  // namespace

std::string stepped(std::string data, char op, int amount, long long times, bool* changed) {
  const int base = (op == '+' || op == '-') ? 10 : 36;
  const bool down = op == '-' || op == '<';
  size_t start = data.size();
  while (start > 0 && digitValue(data[start - 1], base) >= 0) --start;
  if (changed) *changed = start < data.size();
  if (start == data.size()) return data;
  unsigned long long k =
      static_cast<unsigned long long>(amount) * static_cast<unsigned long long>(times);
  int carry = 0;
  // Works leftwards from the last digit, taking one digit of k a turn: "A09" with '+', amount 1,
  // times 1 gives 9 + 1 = 10, written as 0 with a carry, then 0 + 1, so "A10".
  for (size_t i = data.size(); i > start && (k > 0 || carry); --i) {
    const int d = static_cast<int>(k % static_cast<unsigned long long>(base));
    k /= static_cast<unsigned long long>(base);
    int v = digitValue(data[i - 1], base) + (down ? -(d + carry) : d + carry);
    carry = 0;
    if (v < 0) {
      v += base;
      carry = 1;
    } else if (v >= base) {
      v -= base;
      carry = 1;
    }
    data[i - 1] = digitChar(v);
  }
  return data;  // what carries past the first digit wraps
}

std::string applySteps(const std::string& data, const std::vector<std::pair<char, int>>& steps,
                       long long times, std::vector<std::string>* warnings) {
  std::string out = data;
  for (const auto& [op, amount] : steps) {
    bool changed = false;
    out = stepped(out, op, amount, times, &changed);
    // With times at 0 the data stays as it is, so a missing tail makes no difference there.
    if (!changed && warnings && times > 0)
      warnings->push_back(std::string("serial increment \"") + op +
                          "\" on data without a trailing number or letter");
  }
  return out;
}

}  // namespace kova::preview
