// The graphic download (delete line, announce line, image bytes into send_buf) and the graphic
// placement record (into command_buf).
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::graphics {

// "A" for module 1, "B" for any other.
inline char moduleLetter(int module) {
  return module == 1 ? 'A' : 'B';
}
// The format letter of every image the library encodes (PCX).
inline constexpr char kPcxFormat = 'P';

// STX "x", module letter, "G", name, CR LF: deletes a stored graphic.
std::string deleteLine(char module, std::string_view name);
// The delete line, then STX "I", module letter, format letter, name, CR: announces an image.
std::string downloadHead(char module, char format, std::string_view name);
// "1Y11000", row y and column x as four digits, the name, CR LF. Arguments are validated.
std::string placementRecord(int x, int y, std::string_view name);

// Sends the image as a graphic download and places it at (x, y). Either all of it is
// appended or nothing: 3081 when the record does not fit command_buf, 3070 when send_buf
// cannot grow.
int downloadAndPlace(Driver& d, char module, char format, std::string_view name,
                     std::string_view image, int x, int y, const wchar_t* caption);

}  // namespace kova::graphics
