// The system part of the code-page conversions on POSIX systems: glibc's iconv, one descriptor
// a code page and direction, opened once and reset before each use.
#include <iconv.h>

#include <cerrno>
#include <map>

#include "platform/codepage.h"

namespace kova::platform {

namespace {

// A page that is not listed gives null, which the look-up below turns into kNoDescriptor without
// calling iconv_open.
const char* iconvName(int codePage) {
  switch (codePage) {
    case 874:
      return "CP874";
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    case 1250:
      return "CP1250";
    case 1251:
      return "CP1251";
    case 1252:
      return "CP1252";
    case 1253:
      return "CP1253";
    case 1254:
      return "CP1254";
    case 1255:
      return "CP1255";
    case 1256:
      return "CP1256";
    case 1257:
      return "CP1257";
    case 1258:
      return "CP1258";
    default:
      return nullptr;
  }
}

// This is also the value iconv_open returns on failure, so an unlisted page and one that the
// system lacks look the same to callers.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

}  // namespace

// The maps are keyed by page alone, so each direction needs its own: descriptors goes from
// UTF-16LE to the page, reverse from the page to UTF-16LE.
struct CodePageConverter::Converters {
  std::map<int, iconv_t> descriptors;
  std::map<int, iconv_t> reverse;

  ~Converters() {
    for (auto& [page, cd] : descriptors)
      if (cd != kNoDescriptor) iconv_close(cd);
    for (auto& [page, cd] : reverse)
      if (cd != kNoDescriptor) iconv_close(cd);
  }

  static iconv_t find(std::map<int, iconv_t>& cache, int codePage, bool toPage) {
    auto it = cache.find(codePage);
    if (it != cache.end()) return it->second;
    const char* name = iconvName(codePage);
    iconv_t cd = !name    ? kNoDescriptor
                 : toPage ? iconv_open(name, "UTF-16LE")
                          : iconv_open("UTF-16LE", name);
    // Failures are cached too, so iconv_open is tried once for a page and direction.
    cache.emplace(codePage, cd);
    return cd;
  }
};

CodePageConverter::CodePageConverter() : converters_(std::make_unique<Converters>()) {}

CodePageConverter::~CodePageConverter() = default;

bool CodePageConverter::systemHas(int codePage) {
  // Only the encoding direction is tried. The descriptor stays cached for encodeOne.
  return Converters::find(converters_->descriptors, codePage, true) != kNoDescriptor;
}

bool CodePageConverter::encodeOne(std::u16string_view unit, std::string& out) {
  iconv_t cd = Converters::find(converters_->descriptors, codePage_, true);
  if (cd == kNoDescriptor) return false;
  // There is room for two UTF-16 units, a surrogate pair, so unit must not be longer than that.
  char in[4];
  for (size_t i = 0; i < unit.size(); ++i) {
    // The low byte goes first whatever the host's byte order, to match UTF-16LE: U+20AC becomes AC
    // 20.
    in[2 * i] = static_cast<char>(unit[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(unit[i] >> 8);
  }
  char buf[16];
  char* inp = in;
  size_t inLeft = unit.size() * 2;
  char* outp = buf;
  size_t outLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return false;
  // Flush a shift state, should the code page have one.
  if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1)) return false;
  // The bytes are appended only after both calls succeeded, so a failure leaves out as it was.
  out.append(buf, static_cast<size_t>(outp - buf));
  return true;
}

void CodePageConverter::decode(std::string_view text, std::u16string& out) {
  iconv_t cd = Converters::find(converters_->reverse, codePage_, false);
  if (cd == kNoDescriptor) {
    // Each input byte gives one replacement character, so three bytes give three.
    out.append(text.size(), u'\uFFFD');
    return;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inp = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buf[256];
  // A full buffer (E2BIG) just leads to another round: 300 single-byte characters come out as 128,
  // 128 and 44 units.
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Units converted before an error are taken over first, so the replacement character lands in
    // its right place.
    for (char* q = buf; q + 1 < outp; q += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(q[0]) |
                                          static_cast<unsigned char>(q[1]) << 8));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An undefined or cut-off sequence: one byte of it stands for one unknown character.
      out.push_back(u'\uFFFD');
      // The reset drops any state left by the bad sequence, and skipping a byte makes sure that
      // the loop ends.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      ++inp;
      --inLeft;
    }
  }
}

}  // namespace kova::platform
