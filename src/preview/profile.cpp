/*
 * Turns lines of "key = value" text into a Profile, starting from the default values. parse cuts
 * the text into rows and strips comments, apply checks one pair and writes it, and the first bad
 * row ends the parse with its number in the error. load reads a file and hands its text to parse.
 * A later pair replaces an earlier one with the same key.
 */
#include <charconv>

#include "platform/caller_file.h"
#include "platform/codepage.h"
#include "preview/preview.h"

namespace kova::preview {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool number(std::string_view s, int low, int high, int& out) {
  int v = 0;
  // from_chars stops at the first character it cannot use, so end must be the end of the text:
  // "12x" is refused, and so are an empty value and a leading plus sign. out is written on success
  // alone.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// Returns false so that a caller can report and refuse in one statement; error may be null.
bool fail(std::string* error, int line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool apply(Profile& p, std::string_view key, std::string_view value, int line, std::string* error) {
  const std::string v(value);
  if (key == "dpi") {
    // Compared as text, so "0300" is refused although its value is 300; the number call below then
    // cannot fail.
    if (value != "203" && value != "300" && value != "600")
      return fail(error, line, "dpi must be 203, 300 or 600, not \"" + v + "\"");
    number(value, 203, 600, p.dpi);
  } else if (key == "width" || key == "length") {
    int n = 0;
    if (!number(value, 1, 9999, n))
      return fail(error, line, std::string(key) + " must be 1 to 9999 hundredths of an inch");
    (key == "width" ? p.width : p.length) = n;
  } else if (key == "unit") {
    if (value == "inch")
      p.unit = Unit::Inch;
    else if (value == "metric")
      p.unit = Unit::Metric;
    else if (value == "dots")
      p.unit = Unit::Dots;
    else
      return fail(error, line, "unit must be inch, metric or dots, not \"" + v + "\"");
  } else if (key == "origin") {
    if (value == "bottom-left")
      p.origin = Origin::BottomLeft;
    else if (value == "top-left")
      p.origin = Origin::TopLeft;
    else
      return fail(error, line, "origin must be bottom-left or top-left, not \"" + v + "\"");
  } else if (key == "codepage") {
    int n = 0;
    // The || stops at a failed number, so isSupported is asked about parsed values alone.
    if (!number(value, 0, 65001, n) || !platform::CodePageConverter::isSupported(n))
      return fail(error, line, "codepage \"" + v + "\" is not supported");
    p.codepage = n;
  } else {
    return fail(error, line, "unknown key \"" + std::string(key) + "\"");
  }
  return true;
}

}  // namespace

std::optional<Profile> Profile::parse(std::string_view text, std::string* error) {
  Profile p;
  int line = 0;
  while (!text.empty()) {
    // Counted before blank rows are skipped, so that error numbers match the lines of the text.
    ++line;
    const size_t nl = text.find('\n');
    std::string_view row = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (const size_t hash = row.find('#'); hash != std::string_view::npos)
      row = row.substr(0, hash);
    row = trim(row);
    if (row.empty()) continue;
    // The first '=' splits the row; a later one belongs to the value.
    const size_t eq = row.find('=');
    if (eq == std::string_view::npos) {
      fail(error, line, "expected \"key = value\"");
      return std::nullopt;
    }
    if (!apply(p, trim(row.substr(0, eq)), trim(row.substr(eq + 1)), line, error))
      return std::nullopt;
  }
  return p;
}

std::optional<Profile> Profile::load(const std::string& path, std::string* error) {
  // Read as every caller's file is: a FIFO or device at the path never holds the call.
  std::string text;
  if (platform::readCallerFile(path, text) != platform::FileRefusal::None) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return parse(text, error);
}

}  // namespace kova::preview
