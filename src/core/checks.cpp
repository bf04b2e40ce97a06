/*
 * Words the refusals of the argument checks and copies finished lines into the driver's fixed
 * buffers. A refusal is explained first, with the offending value or size, and then reported
 * through fail: at once when a line is put, or from result() at the end of a chain of checks.
 */
#include "core/checks.h"

#include "core/text.h"

namespace kova {

namespace {

// The allocation test must come first: an unallocated buffer has no room, so a line would be
// refused as too long instead of as not opened, and an empty line would even be accepted.
int put(Driver& d, FixedBuffer& buf, const char* which, std::string_view line,
        const wchar_t* caption) {
  if (!buf.allocated()) {
    d.explain("the printer is not opened: open it first");
    return d.fail(err::kNotOpened, caption);
  }
  if (!buf.put(line)) {
    explainFull(d, buf, which, line.size());
    return d.fail(err::kBufferFull, caption);
  }
  return 0;
}

}  // namespace

// The room shown leaves out the byte kept for the NUL: a 100-byte buffer with keepNul and 90 bytes
// used reports 9 of 100 left.
void explainFull(Driver& d, const FixedBuffer& buf, const char* which, size_t needed) {
  d.explain("the " + std::string(which) + " needs " + std::to_string(needed) + " bytes, " +
            std::to_string(buf.room()) + " of " + std::to_string(buf.size()) +
            " are left: print or discard the label first");
}

// Both widths share refuseCommandBytes, which takes just the outcome of the scan. The scan itself
// runs even after an earlier check has failed.
Checks& Checks::noCommandBytes(const char* name, std::u16string_view text, const Failure& failure) {
  return refuseCommandBytes(name, hasCommandBytes(text), failure);
}

Checks& Checks::noCommandBytes(const char* name, std::string_view text, const Failure& failure) {
  return refuseCommandBytes(name, hasCommandBytes(text), failure);
}

Checks& Checks::refuseCommandBytes(const char* name, bool found, const Failure& failure) {
  // Once a check has failed, its explanation must stay, so a later finding adds no text.
  if (!failed_ && found)
    d_.explain(std::string(name) +
               " holds a CR, LF or STX, which would end the record or start a command");
  return that(!found, failure);
}

void Checks::explainValue(const char* name, long long v, const std::string& valid) {
  d_.explain(std::string(name) + " is " + std::to_string(v) + "; valid: " + valid);
}

void Checks::explainLetter(const char* name, char v, const char* valid) {
  // Where char is signed, bytes from 0x80 up are negative; the cast makes 0xE9 show as byte 233.
  // Space and control bytes are shown as numbers too, since they would be hard to see between
  // quotes.
  const unsigned char u = static_cast<unsigned char>(v);
  std::string shown = u >= 0x21 && u < 0x7F ? std::string("'") + v + "'"
                                            : "byte " + std::to_string(static_cast<int>(u));
  d_.explain(std::string(name) + " is " + shown + "; valid: " + valid);
}

void Checks::explainNull(const char* name) {
  d_.explain(std::string(name) + " is null; a text is required");
}

void Checks::explainEmpty(const char* name) {
  d_.explain(std::string(name) + " is empty; a text is required");
}

std::string Checks::rangeText(long long lo, long long hi) {
  return std::to_string(lo) + " to " + std::to_string(hi);
}

// The three functions below differ in the target buffer and the name used for the line when it
// does not fit; the caption is the caller's, so the error carries the calling function's name.
int putCommand(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.command_buf, "label record", line, caption);
}
int putSet(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.set_buf, "label-format line", line, caption);
}
int putAfter(Driver& d, std::string_view line, const wchar_t* caption) {
  return put(d, d.after_buf, "command after the label", line, caption);
}

}  // namespace kova
