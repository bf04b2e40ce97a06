// Reading a subcommand's arguments: options that take a value, flags, and positional words.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kova::cli {

struct Options {
  std::map<std::string, std::string> values;  // "--out" -> "DIR"
  std::set<std::string> flags;                // "--refuse"
  std::vector<std::string> positional;
  bool help = false;

  bool has(const std::string& name) const { return values.count(name) || flags.count(name); }
  std::string value(const std::string& name, const std::string& otherwise = "") const {
    auto it = values.find(name);
    return it == values.end() ? otherwise : it->second;
  }
};

// Reads args by the names of options that take a value and of flags ("--name"); "--name=v" is
// accepted too. Nothing, and *error, for an unknown option or a missing value.
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::set<std::string>& withValue,
                                    const std::set<std::string>& flags, std::string* error);

// A whole non-negative decimal number within [low, high]; nothing otherwise.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high);

// Prints "kova COMMAND: message" and the usage hint; returns 2.
int usageError(const char* command, const std::string& message, const char* usage);

}  // namespace kova::cli
