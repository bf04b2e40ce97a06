// The port library: the operations through which every byte reaches a printer, and the kinds
// of port behind them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_discovery.h"
#include "platform/serial_settings.h"

namespace kova::platform {

// Reports (bytes written, job length) while a job is written.
using ProgressFn = std::function<void(uint64_t written, uint64_t total)>;

struct WriteRequest {
  int context = 0;
  uint32_t job = 0;
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  // 1: return once the bytes have left the host; 0: once the operating system has them.
  int mode = 0;
};

// The five values of ChanSetTimeouts. The last one is the no-progress limit of a write in
// milliseconds; the fourth is the longest single wait inside a write.
struct Timeouts {
  int readInterval = 0;
  int readMultiplier = 0;
  int readConstant = 0;
  int waitSliceMs = 1000;
  int noProgressMs = 5000;
};

class Port {
 public:
  virtual ~Port() = default;
  // Writes the request's bytes and returns how many were written: the count on success,
  // fewer when the port failed or made no progress for the no-progress limit.
  virtual uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                         const ProgressFn& progress) = 0;
  // Applies host-side serial settings; ports that are not serial lines accept and ignore them.
  virtual int configureSerial(const SerialSettings&) { return 0; }
};

// Makes ports. The system opener makes real ones; tests put a recording opener in its place.
class PortOpener {
 public:
  virtual ~PortOpener() = default;
  // Opens a port of a kind (0 to 6, 10 to 13) by name. Returns 0 and the port, or a port code.
  virtual int open(int kind, const std::string& name, const SerialSettings& serial,
                   std::unique_ptr<Port>& port) = 0;
  // Opens a port over a descriptor that the host has opened (ChanOpenAlt).
  virtual int openDescriptor(int fd, std::unique_ptr<Port>& port) = 0;

  // The printers discovery found, which kind 11 opens by position, and where it looks.
  Discovery& discovery() { return discovery_; }
  // Further kinds that the layers above provide (the preview folder, kind 14).
  using KindOpener = std::function<int(const std::string& name, std::unique_ptr<Port>& port)>;
  void setKindOpener(int kind, KindOpener open) { extra_[kind] = std::move(open); }
  // Opens a kind of those: 0 and the port, or 1001 when none is set for the kind.
  int openExtraKind(int kind, const std::string& name, std::unique_ptr<Port>& port) const;

  // How long a connection may take to be made, in milliseconds.
  int connectTimeoutMs() const { return connectMs_; }
  void setConnectTimeoutMs(int ms) { connectMs_ = ms; }

 private:
  Discovery discovery_;
  int connectMs_ = 5000;
  std::map<int, KindOpener> extra_;
};

std::shared_ptr<PortOpener> systemPortOpener();

// The port library's operations over the one open port.
class PortLibrary {
 public:
  explicit PortLibrary(std::shared_ptr<PortOpener> opener);
  ~PortLibrary();

  int ChanOpen(int kind, std::u16string_view name);
  int ChanOpenAlt(int fd);
  void ChanSetTimeouts(int a, int b, int c, int d, int e);
  void ChanClose();
  uint32_t ChanWrite(int context, uint32_t job, uint32_t count, const uint8_t* bytes, int mode);
  void ChanShowProcessDlg() { dialogShown_ = true; }
  void ChanHideProcessDlg() { dialogShown_ = false; }
  int ChanSetComPort(int baud, int dataBits, int parity, int stopBits, int xonXoff, int rtsCts,
                     int dtrDsr);

  // Discovery. Each count searches again and keeps what it found; the text operations read
  // that: index 0-based, or -1 for the list of all; with no buffer and size 0 they return the
  // length needed (in wchar_t units, without the NUL), with a buffer they fill at most size
  // units, the NUL included.
  int ChanUSBCount();
  int ChanUSBDeviceName(int index, wchar_t* buffer, int size);
  int ChanUSBDeviceInfo(int index, wchar_t* buffer, int size);
  int ChanNetCount();
  int ChanNetPrinterName(int index, wchar_t* buffer, int size);
  int ChanNetPortName(int index, wchar_t* buffer, int size);
  DiscoverySettings& discoverySettings() { return opener_->discovery().settings; }

  bool isOpen() const { return port_ != nullptr; }
  bool dialogShown() const { return dialogShown_; }
  void setProgress(ProgressFn fn) { progress_ = std::move(fn); }
  const Timeouts& timeouts() const { return timeouts_; }
  PortOpener& opener() { return *opener_; }

 private:
  std::shared_ptr<PortOpener> opener_;
  std::unique_ptr<Port> port_;
  Timeouts timeouts_;
  SerialSettings serial_;
  ProgressFn progress_;
  bool dialogShown_ = false;
};

}  // namespace kova::platform
