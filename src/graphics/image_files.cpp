#include "graphics/image_files.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "core/append.h"
#include "core/checks.h"
#include "core/errors.h"
#include "core/text.h"
#include "elements/record.h"
#include "graphics/download.h"
#include "graphics/errors.h"
#include "platform/files.h"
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
  const size_t sep = path.find_last_of("\\/");
  const std::string_view part = sep == std::string_view::npos ? path : path.substr(sep + 1);
  return std::string(part.substr(0, part.find('.')));
}

int getGraphic(Driver& d, int x, int y, int module, char format, const char16_t* path) {
  if (int rc = Checks(d, caption::kGetGraphic)
                   .open()
                   .that(fitsDigits(x, 4) && fitsDigits(y, 4), err::kGetGraphicVariable)
                   .text(path, err::kGetGraphicVariable)
                   .that(module == 1 || module == 2, err::kGetGraphicVariable)
                   .result())
    return rc;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(
      platform::openForReading(platform::view16(path)), &std::fclose);
  uint64_t size = 0;
  if (!f || !platform::fileSize(f.get(), size))
    return d.fail(err::kGetGraphicOpen, caption::kGetGraphic);
  std::vector<char> bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return d.fail(err::kGetGraphicMemory, caption::kGetGraphic);
  }
  if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    return d.fail(err::kGetGraphicOpen, caption::kGetGraphic);
  f.reset();
  const std::string name = fileGraphicName(toAnsi(d, platform::view16(path)));
  if (!formatAccepted(format))
    return d.fail(err::kGetGraphicFormat, caption::kGetGraphic, MessageStyle::Stop);
  return downloadAndPlace(d, moduleLetter(module), format, name,
                          std::string_view(bytes.data(), bytes.size()), x, y, caption::kGetGraphic);
}

int loadGraphic(Driver& d, int x, int y, const char* name) {
  if (int rc = Checks(d, caption::kLoadGraphic)
                   .open()
                   .that(fitsDigits(x, 4) && fitsDigits(y, 4), err::kLoadGraphicVariable)
                   .that(nonEmpty(name), err::kLoadGraphicVariable)
                   .result())
    return rc;
  return elements::appendRecord(d, placementRecord(x, y, name), caption::kLoadGraphic);
}

int delGraphic(Driver& d, int module, const char* name) {
  return delGraphic2(d, module, name, 1);
}

int delGraphic2(Driver& d, int module, const char* name, int immediate) {
  if (int rc =
          Checks(d, caption::kDelGraphic).open().that(nonEmpty(name), err::kDelGraphic).result())
    return rc;
  d.line_buf = deleteLine(moduleLetter(module), name);
  if (immediate != 0) return AppendToSend(d, d.line_buf);
  return putAfter(d, d.line_buf, caption::kDelGraphic);
}

}  // namespace kova::graphics
