// Kind 12: a print-spooler (CUPS) queue. Each job goes to the queue as one raw print job
// through libcups; the queue name only ever travels as an IPP attribute. libcups is loaded when
// a spooler port is first opened, so that a host that never prints through the spooler never
// loads it (nor the thirty libraries it brings).
#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace kova::platform {

// The spooler's library as the system names it.
inline constexpr char kSpoolerLibrary[] = "libcups.so.2";

// True when `name` can be a queue name: 1 to 127 printable characters without space, "/",
// "\", quotes, "?" or "#".
bool validQueueName(const std::string& name);

// Opens the queue once it is known to the spooler. 0; 1006 empty name, 1002 not a queue name or
// no such queue, 1004 the spooler does not answer, 1008 the spooler's library (`library`, by
// default libcups.so.2) cannot be loaded.
int openSpoolerPort(const std::string& queue, int connectTimeoutMs, std::unique_ptr<Port>& port,
                    const char* library = kSpoolerLibrary);

}  // namespace kova::platform
