/*
 * Builds the command lines for stored graphics and queues them in the driver's two buffers.
 * downloadAndPlace puts delete line, announcement and image bytes into send_buf, then the
 * placement record into command_buf; the same name goes into all of them, as it ties the placement
 * to the image.
 */
#include "graphics/download.h"

#include "codes/codes.h"
#include "core/append.h"
#include "core/commands.h"
#include "core/record.h"

namespace kova::graphics {

std::string deleteLine(char module, std::string_view name) {
  std::string line = cmd::kDeleteGraphic;
  line += module;
  line += 'G';
  line += name;
  line += "\r\n";
  return line;
}

std::string downloadHead(char module, char format, std::string_view name) {
  std::string head = deleteLine(module, name);
  head += cmd::kDownloadGraphic;
  head += module;
  head += format;
  head += name;
  head += '\r';
  return head;
}

std::string placementRecord(int x, int y, std::string_view name) {
  std::string record;
  appendHead(record, {1, "Y", '1', '1', "000", y, x});
  record += name;
  record += "\r\n";
  return record;
}

int downloadAndPlace(Driver& d, char module, char format, std::string_view name,
                     std::string_view image, int x, int y, const wchar_t* caption) {
  const std::string record = placementRecord(x, y, name);
  // Checked before send_buf is touched, so a full command_buf leaves nothing to roll back.
  if (!d.command_buf.fits(record.size())) {
    explainFull(d, d.command_buf, "label record", record.size());
    return d.fail(err::kBufferFull, caption);
  }
  std::string line = downloadHead(module, format, name);
  // One mark covers both appends: if the image fails after its head went in, the head is removed
  // too.
  const GrowingBuffer::Mark before = d.send_buf.mark();
  if (AppendToSend(d, line) || AppendToSend(d, image)) {
    // A placement without its download would print nothing or an old graphic.
    d.send_buf.rollback(before);
    return err::kMemoryAlloc.code;
  }
  return putCommand(d, record, caption);
}

}  // namespace kova::graphics
