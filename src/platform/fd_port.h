// Ports over one descriptor: files, serial lines, raw devices and descriptors from the host.
#pragma once

#include <memory>
#include <string>

#include "platform/fd_io.h"
#include "platform/port.h"

namespace kova::platform {

class FdPort : public Port {
 public:
  // Takes ownership of fd.
  explicit FdPort(int fd);
  ~FdPort() override;
  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override;
  int configureSerial(const SerialSettings& settings) override;
  int fd() const { return fd_; }

 private:
  int fd_;
  FdKind kind_;
};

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
