/*
 * Sends a caller's image file as a graphic download, places graphics by name, and deletes them.
 * getGraphic reads the file, derives the graphic's name from its path and leaves the rest to
 * downloadAndPlace; loadGraphic queues a placement record alone, so the graphic must have been
 * stored before. Names pass noCommandBytes first because they are written into command lines as
 * they are.
 */
#include "graphics/image_files.h"

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/record.h"
#include "core/text.h"
#include "graphics/download.h"
#include "platform/caller_file.h"
#include "platform/unicode.h"

namespace kova::graphics {

namespace {

bool formatAccepted(char format) {
  switch (format) {
    case 'B':
    case 'I':
    case 'P':
    case 'b':
    case 'i':
    case 'p':
      return true;
    default:
      return false;
  }
}

bool nonEmpty(const char* text) {
  return text != nullptr && *text != 0;
}

}  // namespace

std::string fileGraphicName(std::string_view path) {
  // The folder is cut off first, so dots in it do not matter: "C:\v1.2\logo.old.pcx" gives "logo".
  // Without a dot, find returns npos and substr keeps the whole part.
  const size_t sep = path.find_last_of("\\/");
  const std::string_view part = sep == std::string_view::npos ? path : path.substr(sep + 1);
  return std::string(part.substr(0, part.find('.')));
}

int getGraphic(Driver& d, int x, int y, int module, char format, const char16_t* path) {
  if (int rc = Checks(d, caption::kGetGraphic)
                   .open()
                   .position(x, y, err::kGetGraphicVariable)
                   .text("path", path, err::kGetGraphicVariable)
                   .module(module, err::kGetGraphicVariable)
                   .result())
    return rc;
  std::string bytes;
  // The path is needed in three encodings: UTF-8 to read the file, wide for the message, and the
  // driver's ANSI text for the graphic's name.
  const std::string file = platform::utf16ToUtf8(platform::view16(path));
  const std::wstring shownPath = platform::utf16ToWide(platform::view16(path));
  // The file is read before the format letter is checked, so an unreadable file is what gets
  // reported when both are wrong.
  const platform::FileRefusal refusal = platform::readCallerFile(file, bytes);
  if (refusal != platform::FileRefusal::None) {
    d.explain(platform::describeRefusal(file, refusal));
    if (refusal == platform::FileRefusal::NoMemory)
      return d.fail(err::kGetGraphicMemory, caption::kGetGraphic);
    return d.failWith(err::kGetGraphicOpen, shownPath, caption::kGetGraphic);
  }
  const std::string name = fileGraphicName(toAnsi(d, platform::view16(path)));
  // The name exists only after the conversion to ANSI, so it cannot be checked together with the
  // arguments above.
  if (int rc = Checks(d, caption::kGetGraphic)
                   .noCommandBytes("the file's name", name, err::kGetGraphicVariable)
                   .result())
    return rc;
  if (int rc = Checks(d, caption::kGetGraphic)
                   .letter("format", format, formatAccepted(format), "B, I or P in either case",
                           err::kGetGraphicFormat)
                   .result(MessageStyle::Stop))
    return rc;
  // The bytes go out as read, without re-encoding, so format must describe what the file really
  // holds.
  return downloadAndPlace(d, moduleLetter(module), format, name, bytes, x, y, caption::kGetGraphic);
}

int loadGraphic(Driver& d, int x, int y, const char* name) {
  if (int rc = Checks(d, caption::kLoadGraphic)
                   .open()
                   .position(x, y, err::kLoadGraphicVariable)
                   .that(nonEmpty(name), err::kLoadGraphicVariable,
                         "name must be a text of 1 or more characters")
                   .noCommandBytes("name", name, err::kLoadGraphicVariable)
                   .result())
    return rc;
  return putCommand(d, placementRecord(x, y, name), caption::kLoadGraphic);
}

int delGraphic(Driver& d, int module, const char* name) {
  return delGraphic2(d, module, name, 1);
}

int delGraphic2(Driver& d, int module, const char* name, int immediate) {
  if (int rc =
          Checks(d, caption::kDelGraphic)
              .open()
              .that(nonEmpty(name), err::kDelGraphic, "name must be a text of 1 or more characters")
              .noCommandBytes("name", name, err::kDelGraphic)
              .result())
    return rc;
  std::string line = deleteLine(moduleLetter(module), name);
  // delGraphic passes 1 and so takes this path, straight into send_buf; 0 hands the line to
  // putAfter instead.
  if (immediate != 0) return AppendToSend(d, line);
  return putAfter(d, line, caption::kDelGraphic);
}

}  // namespace kova::graphics
