// Symbol records from arbitrary arguments and text: every call either appends one whole record
// (with its lines) ending in CR LF, or refuses and leaves command_buf as it was. Outside
// terminator mode the text can add no line and no command.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/connection.h"
#include "support/recording_port.h"
#include "symbols2d/data_matrix.h"
#include "symbols2d/maxicode.h"
#include "symbols2d/pdf417.h"
#include "symbols2d/qr_code.h"
#include "symbols2d/rss.h"

namespace {

// Reads the arguments from the front of the input; what is left is the UTF-16 text.
struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  // Mostly values near the valid ranges, sometimes far outside them.
  int number() {
    const uint8_t b = byte();
    if (b == 0xFF) return -1;
    if (b == 0xFE) return 10000 + byte();
    return b;
  }
  char letter() { return static_cast<char>(byte()); }
  std::u16string text() {
    std::u16string t;
    for (; n >= 2; n -= 2, p += 2) {
      const char16_t c = static_cast<char16_t>(p[0] | (p[1] << 8));
      if (c) t += c;
    }
    return t;
  }
};

kova::Driver& driver() {
  static auto* d = [] {
    auto rec = std::make_shared<kova::platform::Recording>();
    auto* drv = new kova::Driver(std::make_shared<kova::platform::RecordingOpener>(rec));
    if (kova::core::createPrn(*drv, 0, u"fuzz.kova") != 0) std::abort();
    return drv;
  }();
  return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace s2 = kova::symbols2d;
  kova::Driver& d = driver();
  d.command_buf.clear();
  Input in{data, size};
  const int which = in.byte() % 6;
  int a[10];
  for (int& v : a) v = in.number();
  const char c1 = in.letter(), c2 = in.letter(), c3 = in.letter(), c4 = in.letter();
  const bool nullText = in.byte() == 0xFF;
  const std::u16string text = in.text();
  const char16_t* t = nullText ? nullptr : text.c_str();

  int rc = 0;
  char mode = 'N';  // the increment-mode letter of the call (RSS has none)
  switch (which) {
    case 0:
      mode = c4;
      rc = s2::bar2dQrM(d, a[0], a[1], a[2], c1, a[3], a[4], c2, a[5], c3, c4, a[6], t);
      break;
    case 1:
      mode = c2;
      rc = s2::bar2dQrA(d, a[0], a[1], a[2], c1, a[3], c2, a[4], t);
      break;
    case 2:
      mode = c2;
      rc = s2::bar2dPdf417Ori(d, a[0], a[1], a[2], a[3], a[4], c1, a[5], a[6], a[7], a[8], c2, a[9],
                              t);
      break;
    case 3:
      mode = c1;
      rc = s2::bar2dMaxiOri(d, a[0], a[1], a[2], a[3] * 400, a[4] * 40, a[5] * 4, a[6] * 4, c1,
                            a[7], t);
      break;
    case 4:
      mode = c1;
      rc = s2::bar2dDataMatrix(d, a[0], a[1], a[2], a[3], a[4], a[5] == 1 ? 200 : a[5], a[6], a[7],
                               a[8], c1, a[9], t);
      break;
    default:
      rc = s2::bar2dRss(d, a[0], a[1], a[2], a[3], a[4], c1, a[5], a[6], t, nullText ? t : u"2");
      break;
  }
  const std::string_view out = d.command_buf.view();
  if (rc != 0 && !out.empty()) std::abort();
  if (rc == 0) {
    if (out.size() < 17 || out.substr(out.size() - 2) != "\r\n") std::abort();
    // Outside terminator mode the caller's data cannot add a line or a command: the record
    // and its serial-increment line are the only lines, and no STX is written.
    if (mode != 'T' && mode != 't') {
      size_t lines = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x02') std::abort();
        if (out[i] == '\r' && (i + 1 == out.size() || out[i + 1] != '\n')) std::abort();
        if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) std::abort();
        if (out[i] == '\n') ++lines;
      }
      if (lines > 2) std::abort();
    }
  }
  return 0;
}
