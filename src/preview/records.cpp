/*
 * Splits one record line into a Record by fixed character positions. parseRecord reads the
 * rotation and the type character, lets common read the multipliers, size, row and column that the
 * types share, and then reads the fields of the type itself; what is left becomes the data. Length
 * and digit checks come before the substr calls that depend on them. A failure may leave the
 * Record partly filled.
 */
#include "preview/records.h"

#include <cctype>

namespace kova::preview {

namespace {

// Reads exactly n digits, with no sign or space allowed. It checks the length itself, so callers
// may ask past the end of the line, and it leaves out untouched on failure.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

bool fail(std::string* error, const char* what) {
  if (error) *error = what;
  return false;
}

bool isBarcodeLetter(char c) {
  const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::isalpha(static_cast<unsigned char>(c)) && ((l >= 'a' && l <= 't') || l == 'v') &&
         c != 'X' && c != 'Y';
}

// Rotation, the two multipliers, size, row and column starting at `at` (after the type).
bool common(std::string_view s, size_t at, Record& r, bool sizeDigits, std::string* error) {
  if (s.size() < at + 11) return fail(error, "record shorter than its fields");
  r.hmul = multiplierValue(s[at]);
  r.vmul = multiplierValue(s[at + 1]);
  if (r.hmul < 0 || r.vmul < 0) return fail(error, "record with a bad multiplier character");
  if (sizeDigits && !digits(s, at + 2, 3, r.size))
    return fail(error, "record with a bad size field");
  // Success here means that the line has at least at + 13 characters, which is what lets callers
  // take the rest from 15 (at = 2) or 17 (at = 4).
  if (!digits(s, at + 5, 4, r.row) || !digits(s, at + 9, 4, r.col))
    return fail(error, "record with a bad row or column");
  return true;
}

// The model and the header are both optional and are taken off only when complete. "2,H3A,HELLO"
// gives model 2, correction H, mask 3, input A and the data HELLO, while plain "HELLO" stays data
// because no input letter and comma follow its H.
bool parseQr(std::string_view rest, Record& r) {
  if (rest.size() >= 2 && (rest[0] == '1' || rest[0] == '2') && rest[1] == ',') {
    r.qrModel = rest[0] - '0';
    rest.remove_prefix(2);
  }
  if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'Q' || rest[0] == 'M' || rest[0] == 'L')) {
    size_t i = 1;
    int mask = -1;
    if (i < rest.size() && rest[i] >= '0' && rest[i] <= '8' && i + 1 < rest.size() &&
        std::string_view("AaMm").find(rest[i + 1]) != std::string_view::npos) {
      mask = rest[i] - '0';
      ++i;
    }
    if (i + 1 < rest.size() && std::string_view("AaMm").find(rest[i]) != std::string_view::npos &&
        rest[i + 1] == ',') {
      r.qrEcc = rest[0];
      r.qrMask = mask;
      r.qrInput = rest[i];
      rest.remove_prefix(i + 2);
    }
  }
  r.data = std::string(rest);
  return true;
}

}  // namespace

int multiplierValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

bool parseRecord(std::string_view s, Record& r, std::string* error) {
  if (s.size() < 2 || s[0] < '1' || s[0] > '4') return fail(error, "not a record");
  // Cleared first, so that no field of an earlier line survives in a reused Record.
  r = Record{};
  r.rotation = s[0] - '0';
  const char t = s[1];
  // These types are told apart by the fourth character, so their shared fields start at 4 instead
  // of 2.
  if (t == 'W' && s.size() >= 4 && s[2] == '1') {
    const char k = s[3];
    if (k != 'D' && k != 'd' && k != 'c' && k != 'k') return fail(error, "unknown symbol type");
    if (!common(s, 4, r, true, error)) return false;
    std::string_view rest = s.substr(17);
    if (k == 'D' || k == 'd') {
      r.type = k == 'D' ? Record::Type::Qr : Record::Type::QrShort;
      if (k == 'D') return parseQr(rest, r);
      r.data = std::string(rest);
      return true;
    }
    if (k == 'c') {
      r.type = Record::Type::DataMatrix;
      int ecc = 0, format = 0;
      // The fields take 3, 1, 3 and 3 digits: "2000000000ABC" gives 200, 0, 0 rows, 0 columns and
      // the data ABC. The first two are checked as digits but not stored.
      if (!digits(rest, 0, 3, ecc) || !digits(rest, 3, 1, format) ||
          !digits(rest, 4, 3, r.dmRows) || !digits(rest, 7, 3, r.dmCols))
        return fail(error, "Data Matrix record with bad fields");
      r.data = std::string(rest.substr(10));
      return true;
    }
    r.type = Record::Type::Rss;
    if (rest.size() < 4 || !std::isupper(static_cast<unsigned char>(rest[0])) ||
        !digits(rest, 1, 1, r.rssDigit))
      return fail(error, "RSS record with bad fields");
    r.rssType = rest[0];
    // The characters at 2 and 3 are passed over unread. "E10004012|AB" gives type E, digit 1, 4
    // segments, the data 012 and the second part AB.
    size_t at = 4;
    if (r.rssType == 'E') {
      if (!digits(rest, 4, 2, r.rssSegments)) return fail(error, "RSS record with bad segments");
      at = 6;
    }
    std::string_view d = rest.substr(at);
    if (const size_t bar = d.find('|'); bar != std::string_view::npos) {
      // Tells an empty second part after a bar from no bar at all.
      r.hasSecond = true;
      r.second = std::string(d.substr(bar + 1));
      d = d.substr(0, bar);
    }
    r.data = std::string(d);
    return true;
  }
  r.letter = t;
  if (t == 'u') {
    r.type = Record::Type::Maxi;
    if (!common(s, 2, r, true, error)) return false;
    if (s.size() < 30) return fail(error, "MaxiCode record shorter than its header");
    // These 15 digits split as 5, 4, 3 and 3, and stay text so that leading zeros are kept.
    for (size_t i = 15; i < 30; ++i)
      if (s[i] < '0' || s[i] > '9') return fail(error, "MaxiCode header with a non-digit");
    r.postal = std::string(s.substr(15, 5));
    r.postalExt = std::string(s.substr(20, 4));
    r.country = std::string(s.substr(24, 3));
    r.service = std::string(s.substr(27, 3));
    r.data = std::string(s.substr(30));
    return true;
  }
  if (t == 'z') {
    r.type = Record::Type::Pdf417;
    if (!common(s, 2, r, true, error)) return false;
    // Eight characters from 15 on: "F3000005" is kind F, security 3, ratio 0, 0 rows and 5
    // columns.
    if (s.size() < 23 || (s[15] != 'F' && s[15] != 'T') || !digits(s, 16, 1, r.pdfSecurity) ||
        !digits(s, 17, 2, r.pdfRatio) || !digits(s, 19, 2, r.pdfRows) ||
        !digits(s, 21, 2, r.pdfCols))
      return fail(error, "PDF417 record with bad fields");
    r.pdfKind = s[15];
    r.data = std::string(s.substr(23));
    return true;
  }
  if (t == 'X') {
    if (!common(s, 2, r, true, error)) return false;
    std::string_view rest = s.substr(15);
    // Whatever follows the last field of a line or box is ignored.
    if (!rest.empty() && rest[0] == 'l' && digits(rest, 1, 4, r.w) && digits(rest, 5, 4, r.h)) {
      r.type = Record::Type::Line;
      return true;
    }
    if (!rest.empty() && rest[0] == 'b' && digits(rest, 1, 4, r.w) && digits(rest, 5, 4, r.h) &&
        digits(rest, 9, 4, r.t1) && digits(rest, 13, 4, r.t2)) {
      r.type = Record::Type::Box;
      return true;
    }
    return fail(error, "line or box record with bad fields");
  }
  if (t == 'Y') {
    r.type = Record::Type::Graphic;
    if (!common(s, 2, r, true, error)) return false;
    r.data = std::string(s.substr(15));
    return true;
  }
  if ((t >= '0' && t <= '9') || t == ':' || t == ';') {
    r.type = Record::Type::Text;
    if (!common(s, 2, r, true, error)) return false;
    r.data = std::string(s.substr(15));
    return true;
  }
  if (isBarcodeLetter(t)) {
    r.type = Record::Type::Barcode;
    // Barcode bar widths are multiplier characters too: the wide one first.
    if (!common(s, 2, r, true, error)) return false;
    r.data = std::string(s.substr(15));
    return true;
  }
  return fail(error, "unknown record type");
}

}  // namespace kova::preview
