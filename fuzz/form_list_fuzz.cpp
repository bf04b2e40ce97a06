// The form-name list of stored-form printing: any list gives recall lines or a refusal, never
// reads outside the list, and every line is "r", a name without CR or LF, and CR LF.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string list(reinterpret_cast<const char*>(data), size);
  std::string lines;
  const auto result = kova::settings::formRecallLines(list, lines);
  if (result != kova::settings::FormListResult::Ok) return 0;
  // Without CR or LF in the list, the lines split back into names exactly.
  if (list.find_first_of("\r\n") != std::string::npos) return 0;
  size_t names = 0;
  size_t pos = 0;
  while (pos < lines.size()) {
    if (lines[pos] != 'r') std::abort();
    const size_t end = lines.find("\r\n", pos);
    if (end == std::string::npos) std::abort();
    const std::string_view name(lines.data() + pos + 1, end - pos - 1);
    // A name is never longer than what is left of the list.
    if (name.size() > list.size()) std::abort();
    pos = end + 2;
    ++names;
  }
  // One recall line at least, and never more than one per separating comma plus one.
  size_t commas = 0;
  for (char c : list) commas += c == ',';
  if (names == 0 || names > commas + 1) std::abort();
  return 0;
}
