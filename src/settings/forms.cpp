/*
 * Turns form names and saved label files into printer command bytes. Printing a form parses the
 * name list into recall lines, adds the count and option lines, and hands the result to the job
 * writer as a plan. Storing a form reads a label file, cuts off its ending and puts a store line
 * there instead, while an initial setting passes its text or file on as it is; both go to the send
 * buffer. Arguments are checked and files read completely before anything is queued, so a refusal
 * at those stages leaves no partial output.
 */
#include "settings/forms.h"

#include <cstdio>
#include <memory>
#include <new>

#include "core/append.h"
#include "core/checks.h"
#include "core/job.h"
#include "core/text.h"
#include "elements/record.h"
#include "platform/files.h"
#include "platform/unicode.h"
#include "settings/errors.h"

namespace kova::settings {

namespace {

// Counted in char16_t units, before the name is narrowed.
constexpr size_t kMaxFormName = 196;

// unique_ptr does not call its deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads a whole file: 0, or the failure reported (cannotOpen also for a file that cannot be
// read). The file is closed on every path; on a failure `out` holds nothing.
int readWholeFile(Driver& d, std::u16string_view path, std::string& out, const Failure& cannotOpen,
                  const Failure& noMemory, const wchar_t* caption) {
  out.clear();
  File f(platform::openForReading(path));
  if (!f) return d.fail(cannotOpen, caption);
  // Growing the string may throw, and this turns the exception into a reported failure instead of
  // letting it reach the caller.
  try {
    // A file of 150000 bytes arrives as 65536, 65536 and 18928 bytes; the next read gives 0 and
    // ends the loop.
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) out.append(chunk, n);
  } catch (const std::bad_alloc&) {
    // Swapping with an empty string gives the memory back, whereas clear() may keep the capacity.
    std::string().swap(out);
    return d.fail(noMemory, caption);
  }
  // fread returns 0 at the end of the file and on an error alike; without this test a partly read
  // file would pass as complete.
  if (std::ferror(f.get())) {
    std::string().swap(out);
    return d.fail(cannotOpen, caption);
  }
  return 0;
}

void appendRecallLine(std::string& lines, std::string_view name) {
  lines += 'r';
  lines += name;
  lines += "\r\n";
}

// The name between two separators with every ";," turned into ",".
std::string unescapeCommas(std::string_view raw) {
  // A semicolon is dropped only directly before a comma: "A;,B" becomes "A,B", ";;," becomes ";,"
  // and a semicolon elsewhere stays.
  std::string name;
  name.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ';' && i + 1 < raw.size() && raw[i + 1] == ',') continue;
    name += raw[i];
  }
  return name;
}

}  // namespace

// Walks the list one name at a time. "A,B;,C" gives the lines "rA" and "rB,C": the comma at 1
// separates, the one at 4 follows a semicolon and belongs to the name.
FormListResult formRecallLines(std::string_view list, std::string& lines) {
  lines.clear();
  size_t start = 0;
  do {
    size_t comma = list.find(',', start);
    // The last name has no comma left, so there is nothing to unescape and no length limit
    // applies.
    if (comma == std::string_view::npos) {
      appendRecallLine(lines, list.substr(start));
      break;
    }
    // Tested before the escapes, so a rest taken this way keeps its ";," as written. A comma 99
    // characters from the start still separates, one at 100 does not.
    if (comma - start >= kLongName) {
      appendRecallLine(lines, list.substr(start));
      break;
    }
    size_t end = comma;
    // The first test keeps the look back from leaving the current name, and from wrapping the
    // index at position 0.
    if (comma > start && list[comma - 1] == ';') {
      while (end != std::string_view::npos && end > start && list[end - 1] == ';')
        end = list.find(',', end + 1);
      const std::string_view raw =
          end == std::string_view::npos ? list.substr(start) : list.substr(start, end - start);
      // Only names with an escaped comma are held to this limit: 31 characters pass, 32 are
      // refused.
      if (raw.size() > kMaxEscapedName) return FormListResult::NameTooLong;
      appendRecallLine(lines, unescapeCommas(raw));
      if (end == std::string_view::npos) break;
    } else {
      appendRecallLine(lines, list.substr(start, comma - start));
    }
    // In "A,,B" the separator is at 1 and another comma follows at 2. The size test lets a list
    // end in a comma.
    if (end + 1 < list.size() && list[end + 1] == ',') return FormListResult::CommasTogether;
    // After a trailing comma start equals the list size, so the loop ends without an empty recall
    // line.
    start = end + 1;
  } while (start < list.size());
  return FormListResult::Ok;
}

// Searches backwards. In "L\r\nQ0002\r\nE\r\n" the end line is found at 10 and the Q line at 3, so
// 3 bytes are kept. Both loops stop at index 1, which keeps the look back inside the file and the
// unsigned index from wrapping.
size_t formKeptLength(std::string_view file) {
  const size_t n = file.size();
  // The last end line: "E" with LF before it and CR after it, all three inside the file.
  for (size_t e = n >= 2 ? n - 2 : 0; e >= 1 && e + 1 < n; --e) {
    if (file[e] != 'E' || file[e - 1] != '\n' || file[e + 1] != '\r') continue;
    // A Q line before it: "Q" with LF before it and a decimal digit after it.
    for (size_t q = e - 1; q >= 1; --q)
      if (file[q] == 'Q' && file[q - 1] == '\n' && file[q + 1] >= '0' && file[q + 1] <= '9')
        return q;
    return e;
  }
  // No end line: up to and including the last CR LF, or the whole file.
  for (size_t i = n; i >= 2; --i)
    if (file[i - 2] == '\r' && file[i - 1] == '\n') return i;
  return n;
}

int printForm(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies,
              const char16_t* names) {
  // A line break in the list is refused below because it would end a recall line early and make
  // the rest a line of its own.
  const std::u16string_view list = platform::view16(names);
  if (int rc = Checks(d, caption::kPrintForm)
                   .open()
                   .that(inRange(quantity, 1, core::kMaxQuantity), err::kPrintFormVariable)
                   .that(inRange(copies, 1, core::kMaxCopies), err::kPrintFormVariable)
                   .that(dotsA >= 1, err::kPrintFormVariable)
                   .that(dotsB >= 1, err::kPrintFormVariable)
                   .nonEmpty(names, err::kPrintFormVariable)
                   .that(!elements::hasLineBreak(list), err::kPrintFormVariable)
                   .result())
    return rc;
  core::JobPlan plan;
  std::string recallLines;
  // The list is narrowed first, so the parser's length limits count narrowed characters.
  switch (formRecallLines(toLatin1(list), recallLines)) {
    case FormListResult::Ok:
      break;
    case FormListResult::NameTooLong:
      return d.fail(err::kPrintFormVariable, caption::kPrintForm);
    case FormListResult::CommasTogether:
      return d.fail(err::kPrintFormCommas, caption::kPrintForm);
  }
  // The order matters: counts first, then the option lines, and the end line last.
  std::string trailer;
  core::appendCopiesAndQuantity(trailer, copies, quantity);
  core::appendOptionLines(d, trailer);
  trailer += "E\r\n";
  plan.headLines = recallLines;
  plan.context = context;
  plan.dotsA = dotsA;
  plan.dotsB = dotsB;
  plan.trailer = trailer;
  // Commands queued to follow a label wait for the next ordinary label.
  plan.withAfter = false;
  return core::writeJob(d, plan, caption::kPrintForm);
}

int setForm(Driver& d, const char16_t* path, const char16_t* name, int module) {
  const std::u16string_view formName = platform::view16(name);
  if (int rc = Checks(d, caption::kSetForm)
                   .open()
                   .that(module == 1 || module == 2, err::kSetFormVariable)
                   .nonEmpty(name, err::kSetFormVariable)
                   .that(formName.size() <= kMaxFormName, err::kSetFormVariable)
                   .that(!elements::hasLineBreak(formName), err::kSetFormVariable)
                   .text(path, err::kSetFormVariable)
                   .result())
    return rc;
  std::string job;
  if (int rc = readWholeFile(d, platform::view16(path), job, err::kSetFormOpen, err::kSetFormMemory,
                             caption::kSetForm))
    return rc;
  // The kept length never exceeds the size, so this only shortens. A cut before a Q or end line,
  // or after a CR LF, leaves an LF last, and the store line then starts on a fresh line.
  job.resize(formKeptLength(job));
  job += 's';
  // The checks left only 1 and 2. Module 1 with the name LOGO gives "sALOGO".
  job += module == 1 ? 'A' : 'B';
  job += toLatin1(formName);
  job += "\r\n";
  return AppendToSend(d, job);
}

int initialSetting(Driver& d, int kind, const char16_t* text) {
  if (int rc = Checks(d, caption::kInitialSetting)
                   .open()
                   .that(kind == 0 || kind == 1, err::kInitialVariable)
                   .nonEmpty(text, err::kInitialVariable)
                   .result())
    return rc;
  // No line end is added here, so the text must bring its own.
  if (kind == 0) return AppendToSend(d, toLatin1(platform::view16(text)));
  std::string bytes;
  if (int rc = readWholeFile(d, platform::view16(text), bytes, err::kInitialOpen,
                             err::kInitialMemory, caption::kInitialSetting))
    return rc;
  return AppendToSend(d, bytes);
}

}  // namespace kova::settings
