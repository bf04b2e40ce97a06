// Opening the ports of kinds 0 to 6 and of descriptors from the host: files, serial lines and
// raw devices (over descriptors on POSIX systems, over handles on Windows).
#pragma once

#include <memory>
#include <string>

#include "platform/port.h"

namespace kova::platform {

// Kind 0: a file, created or emptied at open; every job is appended to it.
int openFilePort(const std::string& path, std::unique_ptr<Port>& port);
// Kinds 1 to 3: a serial line with the given settings.
int openSerialPort(const std::string& device, const SerialSettings& settings,
                   std::unique_ptr<Port>& port);
// Kinds 4 to 6: a raw printer device, written as it is.
int openDevicePort(const std::string& device, std::unique_ptr<Port>& port);
// A descriptor the host has opened; the port writes through its own duplicate.
int openDescriptorPort(int fd, std::unique_ptr<Port>& port);

}  // namespace kova::platform
