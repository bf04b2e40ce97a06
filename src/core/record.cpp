/*
 * Builds label records and stores them in command_buf, where they wait for the print call.
 * putFieldRecord turns a field's data into the text of its record, with a definition line in front
 * for some kinds, and passes both to putRecord. That reserves the whole length at once, writes
 * straight into the buffer and commits last, so a record is stored whole or not at all. Arguments
 * are not checked on this way; fieldDataChecks has to come first.
 */
#include "core/record.h"

#include <cstring>

#include "core/checks.h"
#include "core/commands.h"
#include "core/format.h"
#include "core/text.h"
#include "platform/digits.h"
#include "platform/unicode.h"

namespace kova {

namespace {

// Most parts of a record are a few bytes long: copied with fixed-size moves (which compile to
// plain loads and stores, overlapping where the length is not a power of two) instead of a call
// of memcpy a part.
inline void copyBytes(uint8_t* d, const char* s, size_t n) {
  if (n > 16) {
    std::memcpy(d, s, n);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    // The second move ends at the last byte and may overlap the first: for 11 bytes they cover 0
    // to 7 and 3 to 10.
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n > 0) {
    // Covers 1 to 3 bytes without a branch: length 3 writes places 0, 1 and 2, length 1 writes
    // place 0 three times.
    d[0] = static_cast<uint8_t>(s[0]);
    d[n / 2] = static_cast<uint8_t>(s[n / 2]);
    d[n - 1] = static_cast<uint8_t>(s[n - 1]);
  }
}

}  // namespace

char multiplierChar(int v) {
  // From 10 on the capital letters follow: 10 + 55 is 65, 'A'.
  return v < 10 ? static_cast<char>('0' + v) : static_cast<char>(v + 55);
}

char* writeHead(char* p, const RecordHead& h) {
  *p++ = static_cast<char>('0' + h.rotation);
  copyBytes(reinterpret_cast<uint8_t*>(p), h.type.data(), h.type.size());
  p += h.type.size();
  *p++ = h.hmul;
  *p++ = h.vmul;
  copyBytes(reinterpret_cast<uint8_t*>(p), h.size.data(), h.size.size());
  p += h.size.size();
  // y comes before x in the record. The result points behind the last digit, where the caller goes
  // on writing.
  return platform::writeDec4(platform::writeDec4(p, h.y), h.x);
}

void appendHead(std::string& out, const RecordHead& h) {
  const size_t at = out.size();
  // length() must equal exactly what writeHead writes, as the head goes into this room unchecked.
  out.resize(at + h.length());
  writeHead(out.data() + at, h);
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
    default:
      return false;
  }
}

std::string incrementLine(Increment inc, int amount) {
  // Indexed by the value of Increment, so the order must match the enum; the first place belongs
  // to None, which has no line.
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

int putRecord(Driver& d, std::string_view before, const RecordHead& head, std::string_view data,
              std::string_view after, const wchar_t* caption) {
  // The 2 is the CR LF behind the data. This sum must match the writes below byte for byte.
  const size_t n = before.size() + head.length() + data.size() + 2 + after.size();
  uint8_t* p = d.command_buf.tail(n);
  if (!p) {
    // A closed driver has no buffer and also ends up here, so the open check costs nothing on the
    // normal path.
    if (!d.isOpen()) return Checks(d, caption).open().result();
    explainFull(d, d.command_buf, "label record", n);
    return d.fail(err::kBufferFull, caption);
  }
  auto put = [&p](std::string_view s) {
    copyBytes(p, s.data(), s.size());
    p += s.size();
  };
  put(before);
  p = reinterpret_cast<uint8_t*>(writeHead(reinterpret_cast<char*>(p), head));
  put(data);
  *p++ = '\r';
  *p++ = '\n';
  put(after);
  d.command_buf.commit(n);
  return 0;
}

namespace {

std::string definitionLine(const FieldData& f, std::string_view name) {
  // Only kinds 1 and 2 define a name. Kind 1 with name "AB", text "001" and step 1 gives "AB001"
  // in quotes, then +1.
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
  return checks.range("kind", f.kind, 0, FieldData::kMaxKind, bad)
      .that(!f.usesData() || f.data != nullptr, bad, "data is null; this data kind needs it")
      .text(f.name, bad)
      .text(f.text, bad)
      .noCommandBytes("data", platform::view16(f.data), bad)
      .noCommandBytes("name", platform::view16(f.name), bad)
      .noCommandBytes("text", platform::view16(f.text), bad);
}

int putFieldRecord(Driver& d, const FieldData& f, const RecordHead& head, const wchar_t* caption) {
  const std::string name = toLatin1(platform::view16(f.name));
  const std::string data = f.usesData() ? toAnsi(d, platform::view16(f.data)) : std::string();
  std::string part;
  // Kind 0 is the plain data, while kinds 1 and 2 refer to the defined name by '@'.
  if (f.kind == 0 || f.dataFirst) part += data;
  if (f.kind == 3 || f.kind == 4) {
    part += cmd::kFieldCommand;
    part += data;
  } else if (f.kind != 0) {
    part += '@';
    part += name;
  }
  // The definition goes in as the part before the head, so the name is defined ahead of the record
  // that uses it.
  return putRecord(d, definitionLine(f, name), head, part, {}, caption);
}

}  // namespace kova
