/*
 * Opens files, serial lines, devices and callers' descriptors as ports that write to one file
 * descriptor. The kind of descriptor, found once at construction, steers how bytes are written,
 * whether they are drained and whether serial settings apply. The open functions set the port only
 * on success; otherwise they return a code and leave it alone.
 */
#include "platform/fd_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "codes/codes.h"
#include "platform/open_failure.h"

namespace kova::platform {

FdPort::FdPort(int fd) : fd_(fd), kind_(kindOf(fd)) {}

FdPort::~FdPort() {
  if (fd_ >= 0) close(fd_);
}

uint32_t FdPort::write(const WriteRequest& request, const Timeouts& timeouts,
                       const ProgressFn& progress) {
  FdWriteResult r = writeAll(fd_, kind_, request.bytes, request.count, timeouts, progress);
  uint64_t written = r.written;
  // Only mode 1 waits for the output to drain, and only once every byte was handed over; a short
  // write is reported as it stands.
  if (!r.failed && written == request.count && request.mode == 1)
    written = drainOutput(fd_, kind_, timeouts).counted(written);
  return static_cast<uint32_t>(written);
}

int FdPort::configureSerial(const SerialSettings& settings) {
  // Anything but a terminal accepts all settings unchanged, so a pipe or plain file can also be
  // opened as a serial line.
  if (kind_ != FdKind::Terminal) return 0;
  termios attrs;
  // The current attributes are read first because buildTermios works on them. TCSANOW applies the
  // result at once, without waiting for queued output.
  if (tcgetattr(fd_, &attrs) != 0 || !buildTermios(settings, attrs) ||
      tcsetattr(fd_, TCSANOW, &attrs) != 0) {
    noteOpenFailure("the line refused its settings: " + systemErrorText(errno));
    return err::kSerialSettings.code;
  }
  return 0;
}

// Creates the file if it is missing and empties one that exists, so each open starts a new output.
int openFilePort(const std::string& path, std::unique_ptr<Port>& port) {
  if (path.empty()) return err::kBadName.code;
  // Never blocks: a FIFO or device is written only while a reader holds it open (a FIFO
  // without one gives ENXIO), and writes to it wait through poll.
  int fd = open(path.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    // Saved first, because building the message may change errno.
    const int e = errno;
    noteOpenFailure(
        "cannot open " + path + " for writing: " +
        (e == ENXIO ? std::string("a FIFO or device with no reader") : systemErrorText(e)));
    return err::kCannotOpen.code;
  }
  port = std::make_unique<FdPort>(fd);
  return 0;
}

int openSerialPort(const std::string& device, const SerialSettings& settings,
                   std::unique_ptr<Port>& port) {
  if (device.empty()) return err::kBadName.code;
  // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK keeps
  // the open from waiting for a carrier.
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    noteOpenFailure("cannot open the serial line " + device + ": " + systemErrorText(errno));
    return err::kCannotOpen.code;
  }
  auto p = std::make_unique<FdPort>(fd);
  // If the settings are refused, p closes the descriptor on return.
  if (int rc = p->configureSerial(settings)) return rc;
  port = std::move(p);
  return 0;
}

int openDevicePort(const std::string& device, std::unique_ptr<Port>& port) {
  if (device.empty()) return err::kBadName.code;
  // Without O_CREAT a missing device is an error and no plain file appears in its place.
  int fd = open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    noteOpenFailure("cannot open the device " + device + ": " + systemErrorText(errno));
    return err::kCannotOpen.code;
  }
  port = std::make_unique<FdPort>(fd);
  return 0;
}

int openDescriptorPort(int fd, std::unique_ptr<Port>& port) {
  if (fd < 0) {
    noteOpenFailure("the descriptor " + std::to_string(fd) + " is not valid");
    return err::kCannotOpen.code;
  }
  // The port gets a duplicate to close, so the caller's descriptor stays open and remains the
  // caller's. Both share one file offset and status flags such as O_NONBLOCK.
  int dup = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (dup < 0) {
    noteOpenFailure("the descriptor " + std::to_string(fd) +
                    " cannot be used: " + systemErrorText(errno));
    return err::kCannotOpen.code;
  }
  port = std::make_unique<FdPort>(dup);
  return 0;
}

}  // namespace kova::platform
