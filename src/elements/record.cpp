/*
 * Builds label records as text and hands them to the driver's command_buf. There are two routes:
 * the field version of appendRecord writes the parts straight into reserved room, while
 * putFieldRecord assembles its lines in d.line_buf and passes them to the other appendRecord. The
 * writers check neither ranges nor line breaks, so callers run fieldDataChecks or their own checks
 * first and write only after these pass.
 */
#include "elements/record.h"

#include <cstring>

#include "core/checks.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova::elements {

namespace {

// Most parts of a record are a few bytes long: copied with fixed-size moves (which compile to
// plain loads and stores, overlapping where the length is not a power of two) instead of a call
// of memcpy a part.
inline void copyBytes(uint8_t* d, const char* s, size_t n) {
  // Above 16 bytes the two 8-byte moves below would leave a gap in the middle, so memcpy takes
  // over.
  if (n > 16) {
    std::memcpy(d, s, n);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n > 0) {
    // For 1 to 3 bytes the first, middle and last positions cover the whole part: n = 2 writes
    // positions 0, 1, 1 and n = 1 writes position 0 three times.
    d[0] = static_cast<uint8_t>(s[0]);
    d[n / 2] = static_cast<uint8_t>(s[n / 2]);
    d[n - 1] = static_cast<uint8_t>(s[n - 1]);
  }
}

}  // namespace

char multiplierChar(int v) {
  return v < 10 ? static_cast<char>('0' + v) : static_cast<char>(v + 55);
}

void appendRecordHead(std::string& line, int rotation, std::string_view type, char hmul, char vmul,
                      std::string_view size, int y, int x) {
  // Assembled in one small area and appended at once: records are built by the thousand.
  char head[64];
  // Rotation, two multipliers and eight digits take 11 bytes, and the 12 leaves one spare. Type
  // and size may thus hold 52 bytes together; longer ones are appended piece by piece with the
  // same result.
  if (type.size() + size.size() > sizeof head - 12) {
    line += static_cast<char>('0' + rotation);
    line += type;
    line += hmul;
    line += vmul;
    line += size;
    platform::appendDec4(line, y);
    platform::appendDec4(line, x);
    return;
  }
  char* p = head;
  *p++ = static_cast<char>('0' + rotation);
  for (char c : type) *p++ = c;
  *p++ = hmul;
  *p++ = vmul;
  for (char c : size) *p++ = c;
  p = platform::writeDec4(p, y);
  p = platform::writeDec4(p, x);
  line.append(head, static_cast<size_t>(p - head));
}

std::string recordHead(int rotation, std::string_view type, char hmul, char vmul,
                       std::string_view size, int y, int x) {
  std::string head;
  appendRecordHead(head, rotation, type, hmul, vmul, size, y, x);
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
    // out keeps its value here; prnText relies on this by starting from None.
    default:
      return false;
  }
}

std::string incrementLine(Increment inc, int amount) {
  // Indexed by the enum value, so the order must follow Increment; slot 0 is not read because None
  // returns first. Up with amount 5 gives "+05".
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

int appendRecord(Driver& d, std::string_view before, const RecordFields& f, std::string_view data,
                 std::string_view after, const wchar_t* caption) {
  // The 13 is the fixed part: rotation 1, multipliers 2, digits 8, CR LF 2. The sum must match the
  // bytes written below exactly, because commit is given the same count.
  const size_t n = before.size() + f.type.size() + f.size.size() + data.size() + after.size() + 13;
  uint8_t* p = d.command_buf.tail(n);
  if (!p) return d.fail(d.isOpen() ? err::kBufferFull : err::kNotOpened, caption);
  auto put = [&p](std::string_view s) {
    copyBytes(p, s.data(), s.size());
    p += s.size();
  };
  put(before);
  *p++ = static_cast<uint8_t>('0' + f.rotation);
  put(f.type);
  *p++ = static_cast<uint8_t>(f.hmul);
  *p++ = static_cast<uint8_t>(f.vmul);
  put(f.size);
  char* digits = reinterpret_cast<char*>(p);
  // The inner call writes the row and returns the place for the column, so y 120 and x 35 become
  // "01200035".
  platform::writeDec4(platform::writeDec4(digits, f.y), f.x);
  p += 8;
  put(data);
  *p++ = '\r';
  *p++ = '\n';
  put(after);
  d.command_buf.commit(n);
  return 0;
}

int appendRecord(Driver& d, std::string_view record, const wchar_t* caption) {
  return putCommand(d, record, caption);
}

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasLineBreak(std::u16string_view text) {
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

namespace {

std::string definitionLine(const FieldData& f, std::string_view name) {
  if (f.kind != 1 && f.kind != 2) return {};
  std::string line = "\"";
  line += name;
  line += toLatin1(platform::view16(f.text));
  line += '"';
  if (f.kind == 1) {
    if (f.step > 0) line += '+';
    platform::appendDecimal(line, f.step);
  }
  line += "\r\n";
  return line;
}

}  // namespace

Checks& fieldDataChecks(Checks& checks, const FieldData& f, const Failure& bad) {
  // The data is checked for line breaks even for kinds whose record leaves it out.
  return checks.that(inRange(f.kind, 0, FieldData::kMaxKind), bad)
      .that(!f.usesData() || f.data != nullptr, bad)
      .text(f.name, bad)
      .text(f.text, bad)
      .that(!hasLineBreak(platform::view16(f.data)), bad)
      .that(!hasLineBreak(platform::view16(f.name)), bad)
      .that(!hasLineBreak(platform::view16(f.text)), bad);
}

int putFieldRecord(Driver& d, const FieldData& f, std::string_view head, const wchar_t* caption) {
  const std::string name = toLatin1(platform::view16(f.name));
  const std::string data = f.usesData() ? toAnsi(d, platform::view16(f.data)) : std::string();
  // line_buf is overwritten before head is read, so head must not be a view into it.
  d.line_buf = definitionLine(f, name);
  d.line_buf += head;
  if (f.kind == 0 || f.dataFirst) d.line_buf += data;
  if (f.kind == 3 || f.kind == 4) {
    d.line_buf += "\x02T";
    d.line_buf += data;
  } else if (f.kind != 0) {
    d.line_buf += '@';
    d.line_buf += name;
  }
  d.line_buf += "\r\n";
  return appendRecord(d, d.line_buf, caption);
}

}  // namespace kova::elements
