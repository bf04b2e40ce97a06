/*
 * Turns a subcommand's arguments into options, flags and positional words in one pass from left to
 * right, stopping at the first error. Numbers are checked separately by wholeNumber, and
 * usageError supplies the exit code for a wrong argument.
 */
#include "options.h"

#include <charconv>
#include <cstdio>

namespace kova::cli {

std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& withValue,
                                    const std::set<std::string>& flags, std::string* error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    // A lone "-" counts as a positional word.
    if (a.size() < 2 || a[0] != '-' || a == "-") {
      o.positional.push_back(a);
      continue;
    }
    std::string value;
    bool inlineValue = false;
    // Splits at the first "=", so "--out=a=b" gives "a=b".
    if (const size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    if (withValue.count(a)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          if (error) *error = "option " + a + " needs a value";
          return std::nullopt;
        }
        // Takes the next argument whatever it looks like, even one starting with a dash. A
        // repeated option keeps its last value.
        value = args[++i];
      }
      o.values[a] = value;
    } else if (flags.count(a) && !inlineValue) {
      o.flags.insert(a);
    } else {
      if (error) *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must use up the whole text: "12x" stops early and is refused, as is a value too
  // large for long long.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
    return std::nullopt;
  return v;
}

int usageError(const char* command, const std::string& message, const char* usage) {
  std::fprintf(stderr, "kova %s: %s\n%s", command, message.c_str(), usage);
  return 2;
}

}  // namespace kova::cli
