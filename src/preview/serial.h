// Serial increments: what the data of a record shows on label i of its quantity.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kova::preview {

// "+" / "-" add or subtract amount x times to the trailing decimal number, keeping its digit
// count (wrapping); ">" / "<" step the trailing characters through 0-9 then A-Z with carry,
// amount x times. `times` is the label's 0-based position in its quantity.
std::string stepped(std::string data, char op, int amount, long long times, bool* changed);

// All the steps of a record in order.
std::string applySteps(const std::string& data, const std::vector<std::pair<char, int>>& steps,
                       long long times, std::vector<std::string>* warnings);

}  // namespace kova::preview
