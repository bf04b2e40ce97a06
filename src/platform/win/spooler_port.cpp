// Kind 12: a Windows print queue. Each job goes to the queue as one RAW document, so that the
// spooler passes the bytes to the printer unchanged.
#include <windows.h>
// After windows.h:
#include <winspool.h>

#include <algorithm>

#include "codes/codes.h"
#include "platform/cups_port.h"
#include "platform/open_failure.h"
#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

// Windows printer names ("\\server\queue" for shared ones) are at most this long.
constexpr size_t kMaxQueueName = 220;
constexpr DWORD kChunk = 64 * 1024;

class Printer {
 public:
  explicit Printer(const std::wstring& name) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, &defaults)) handle_ = nullptr;
  }
  ~Printer() {
    if (handle_) ClosePrinter(handle_);
  }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

class SpoolerPort : public Port {
 public:
  explicit SpoolerPort(std::wstring queue) : queue_(std::move(queue)) {}

  uint32_t write(const WriteRequest& request, const Timeouts&,
                 const ProgressFn& progress) override {
    Printer printer(queue_);
    if (!printer.get()) return 0;
    wchar_t title[] = L"winkova label";
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W doc{title, nullptr, raw};
    if (StartDocPrinterW(printer.get(), 1, reinterpret_cast<BYTE*>(&doc)) == 0) return 0;
    uint32_t sent = 0;
    bool ok = true;
    while (ok && sent < request.count) {
      DWORD n = std::min<DWORD>(kChunk, request.count - sent);
      DWORD done = 0;
      ok = WritePrinter(printer.get(), const_cast<uint8_t*>(request.bytes + sent), n, &done) &&
           done == n;
      if (ok) sent += n;
      if (progress) progress(sent, request.count);
    }
    // The job is complete only when the spooler accepted the whole document; a part of one is
    // thrown away, never printed.
    if (!ok) {
      AbortPrinter(printer.get());
      return 0;
    }
    return EndDocPrinter(printer.get()) ? sent : 0;
  }

 private:
  std::wstring queue_;
};

}  // namespace

// Windows queue names may hold spaces and, for shared queues, backslashes; control characters,
// "," and "!" are refused.
bool validQueueName(const std::string& name) {
  if (name.empty() || name.size() > kMaxQueueName) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ',' || c == '!') return false;
  return true;
}

int openSpoolerPort(const std::string& queue, int, std::unique_ptr<Port>& port, const char*) {
  if (queue.empty()) return err::kBadName.code;
  if (!validQueueName(queue)) {
    noteOpenFailure("\"" + queue + "\" is not a printer name");
    return err::kCannotOpen.code;
  }
  const std::wstring name = win::widePath(queue);
  Printer printer(name);
  if (!printer.get()) {
    noteOpenFailure("the spooler has no printer " + queue + ": " + win::errorText(GetLastError()));
    return err::kCannotOpen.code;
  }
  port = std::make_unique<SpoolerPort>(name);
  return 0;
}

}  // namespace kova::platform
