// Feeds arbitrary bytes to the DNS answer parser as one or two messages, then resolves what it
// kept: nothing may read outside the message, loop, or grow without bound.
#include <cstddef>
#include <cstdint>

#include "platform/dns_sd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kova::platform;
  DnsRecords records;
  parseDnsMessage(data, size, records);
  // The second half again as a message of its own, so records of two answers meet.
  parseDnsMessage(data + size / 2, size - size / 2, records);
  resolvePrinters(records, rawPrintService());
  return 0;
}
