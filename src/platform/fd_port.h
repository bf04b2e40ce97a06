// Ports over one descriptor: files, serial lines, raw devices and descriptors from the host.
#pragma once

#include <memory>
#include <string>

#include "platform/device_ports.h"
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

}  // namespace kova::platform
