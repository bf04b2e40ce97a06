// Kind 12: a print-spooler (CUPS) queue. Each job goes to the queue as one raw print job
// through libcups; the queue name only ever travels as an IPP attribute.
#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace kova::platform {

// True when `name` can be a queue name: 1 to 127 printable characters without space, "/",
// "\", quotes, "?" or "#".
bool validQueueName(const std::string& name);

// Opens the queue once it is known to the spooler.
int openSpoolerPort(const std::string& queue, int connectTimeoutMs, std::unique_ptr<Port>& port);

}  // namespace kova::platform
