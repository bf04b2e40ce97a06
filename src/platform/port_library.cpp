/*
 * Opens a port by its kind number and name, then keeps it for one caller who writes to it, changes
 * its settings and closes it. The opener chooses the open function for the kind and gives access
 * to the printer searches. PortLibrary holds the current port along with the timeouts and serial
 * settings, which outlive any one port and serve the next open or write.
 */
#include <charconv>
#include <limits>
#include <vector>

#include "codes/codes.h"
#include "platform/cups_port.h"
#include "platform/device_ports.h"
#include "platform/open_failure.h"
#include "platform/port.h"
#include "platform/tcp_port.h"
#include "platform/unicode.h"

namespace kova::platform {

namespace {

// Kind 11: the name is the printer's 1-based position in the last USB search. Without one, a
// search is made for this open only: the kept list, whose length hosts have sized their areas
// by, changes only with a count.
int openUsbPrinter(const Discovery& discovery, const std::string& name,
                   std::unique_ptr<Port>& port) {
  if (name.empty()) return err::kBadName.code;
  int position = 0;
  // The whole name has to be a number: "2" passes, while "2a", " 2" and a number too large for an
  // int are refused.
  auto r = std::from_chars(name.data(), name.data() + name.size(), position);
  if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return err::kCannotOpen.code;
  std::vector<UsbPrinter> fresh;
  if (discovery.usb().empty())
    fresh = findUsbPrinters(discovery.settings.sysfsRoot, discovery.settings.devRoot);
  // The list may refer to the fresh search, so that vector has to live until the node has been
  // passed on.
  const std::vector<UsbPrinter>& list = discovery.usb().empty() ? fresh : discovery.usb();
  // Testing for less than 1 first keeps a negative number out of the unsigned cast. With two
  // printers found, "2" opens list[1], and "0", "-1" and "3" are refused.
  if (position < 1 || static_cast<size_t>(position) > list.size()) {
    noteOpenFailure("no USB printer at position " + name + " (" + std::to_string(list.size()) +
                    " found)");
    return err::kCannotOpen.code;
  }
  return openDevicePort(list[static_cast<size_t>(position) - 1].node, port);
}

class SystemPortOpener : public PortOpener {
 public:
  int open(int kind, const std::string& name, const SerialSettings& serial,
           std::unique_ptr<Port>& port) override {
    switch (kind) {
      case 0:
        return openFilePort(name, port);
      case 1:
      case 2:
      case 3:
        return openSerialPort(name, serial, port);
      case 4:
      case 5:
      case 6:
        return openDevicePort(name, port);
      case 10:
        return openTcpPort(name, connectTimeoutMs(), port);
      case 11:
        return openUsbPrinter(discovery(), name, port);
      case 12:
        return openSpoolerPort(name, connectTimeoutMs(), port);
      case 13:  // the "address:port" text of ChanNetPortName
        return openTcpPort(name, connectTimeoutMs(), port);
      default:
        // Extra kinds are looked up only for numbers without a case above, so an entry registered
        // under 4 or 11 is never reached from here.
        return openExtraKind(kind, name, port);
    }
  }
  int openDescriptor(int fd, std::unique_ptr<Port>& port) override {
    return openDescriptorPort(fd, port);
  }
};

}  // namespace

int PortOpener::openExtraKind(int kind, const std::string& name,
                              std::unique_ptr<Port>& port) const {
  const auto it = extra_.find(kind);
  if (it != extra_.end()) return it->second(name, port);
  noteOpenFailure("no port of kind " + std::to_string(kind));
  return err::kUnknownKind.code;
}

std::shared_ptr<PortOpener> systemPortOpener() {
  return std::make_shared<SystemPortOpener>();
}

PortLibrary::PortLibrary(std::shared_ptr<PortOpener> opener) : opener_(std::move(opener)) {}

PortLibrary::~PortLibrary() = default;

int PortLibrary::ChanOpen(int kind, std::u16string_view name) {
  // One connection at a time: a port still open is closed first, so that nothing leaks.
  port_.reset();
  // This runs before the opener, because the open functions note failure texts of their own.
  takeOpenFailure();
  return opener_->open(kind, utf16ToUtf8(name), serial_, port_);
}

int PortLibrary::ChanOpenAlt(int fd) {
  port_.reset();
  takeOpenFailure();
  return opener_->openDescriptor(fd, port_);
}

void PortLibrary::ChanSetTimeouts(int a, int b, int c, int d, int e) {
  // Nothing is applied to an open port here: each write passes the stored values on.
  timeouts_ = Timeouts{a, b, c, d, e};
}

void PortLibrary::ChanClose() {
  port_.reset();
}

uint32_t PortLibrary::ChanWrite(int context, uint32_t job, uint32_t count, const uint8_t* bytes,
                                int mode) {
  // Without a port the result is 0, the same as for a write that moved no bytes.
  if (!port_) return 0;
  WriteRequest req{context, job, bytes, count, mode};
  return port_->write(req, timeouts_, progress_);
}

int PortLibrary::ChanSetComPort(int baud, int dataBits, int parity, int stopBits, int xonXoff,
                                int rtsCts, int dtrDsr) {
  SerialSettings s{baud, dataBits, parity, stopBits, xonXoff, rtsCts, dtrDsr};
  // Zero data bits means the current value: after a successful call with 7, a call with 0 asks for
  // 7 again.
  if (s.dataBits == 0) s.dataBits = serial_.dataBits;
  // With no port open the settings count as accepted and wait for the next serial open.
  int rc = port_ ? port_->configureSerial(s) : 0;
  // Refused settings are not kept, so the next serial open uses the last accepted ones.
  if (rc == 0) serial_ = s;
  return rc;
}

int PortLibrary::ChanUSBCount() {
  // The count is what runs a search. The name and info calls below take an index and start none
  // themselves.
  return opener_->discovery().scanUsb();
}

int PortLibrary::ChanUSBDeviceName(int index, wchar_t* buffer, int size) {
  return copyText(opener_->discovery().usbName(index), buffer, size);
}

int PortLibrary::ChanUSBDeviceInfo(int index, wchar_t* buffer, int size) {
  return copyText(opener_->discovery().usbInfo(index), buffer, size);
}

int PortLibrary::ChanNetCount() {
  return opener_->discovery().scanNet();
}

int PortLibrary::ChanNetPrinterName(int index, wchar_t* buffer, int size) {
  return copyText(opener_->discovery().netName(index), buffer, size);
}

int PortLibrary::ChanNetPortName(int index, wchar_t* buffer, int size) {
  return copyText(opener_->discovery().netPort(index), buffer, size);
}

}  // namespace kova::platform
