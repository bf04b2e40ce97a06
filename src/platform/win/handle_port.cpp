// Ports over one Windows handle: files (kind 0), serial lines (1 to 3), raw devices (4 to 6)
// and handles from the host. Serial lines and devices are written with overlapped I/O, so that
// the no-progress limit holds however the device stalls.
#include <windows.h>

#include <algorithm>

#include "codes/codes.h"
#include "platform/clock.h"
#include "platform/device_ports.h"
#include "platform/open_failure.h"
#include "platform/win/serial_dcb.h"
#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

// Progress is reported, and the no-progress deadline checked, at least once a chunk.
constexpr DWORD kChunk = 64 * 1024;

enum class HandleKind { File, Serial, Device, Host };

DWORD waitMs(int64_t deadline, const Timeouts& t) {
  int64_t left = deadline - monotonicMs();
  if (left <= 0) return 0;
  int slice = t.waitSliceMs > 0 ? t.waitSliceMs : 1000;
  return static_cast<DWORD>(std::min<int64_t>(left, slice));
}

class HandlePort : public Port {
 public:
  HandlePort(HANDLE handle, HandleKind kind) : handle_(handle), kind_(kind) {
    if (overlapped()) event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~HandlePort() override {
    if (event_) CloseHandle(event_);
    CloseHandle(handle_);
  }
  HandlePort(const HandlePort&) = delete;
  HandlePort& operator=(const HandlePort&) = delete;

  bool ready() const { return !overlapped() || event_ != nullptr; }

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
    int64_t deadline = monotonicMs() + limit;
    uint64_t written = 0;
    while (written < request.count) {
      const DWORD want = static_cast<DWORD>(std::min<uint64_t>(request.count - written, kChunk));
      DWORD n = 0;
      bool more = overlapped()
                      ? writeOverlapped(request.bytes + written, want, deadline, timeouts, n)
                      : WriteFile(handle_, request.bytes + written, want, &n, nullptr) != 0;
      if (n > 0) {
        written += n;
        deadline = monotonicMs() + limit;
        if (progress) progress(written, request.count);
      }
      if (!more) break;
      if (n == 0 && monotonicMs() >= deadline) break;
    }
    if (written == request.count && request.mode == 1)
      written -= std::min(written, drain(timeouts));
    return static_cast<uint32_t>(written);
  }

  int configureSerial(const SerialSettings& settings) override {
    if (kind_ != HandleKind::Serial) return 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) return err::kSerialSettings.code;
    if (!win::buildDcb(settings, dcb) || !SetCommState(handle_, &dcb))
      return err::kSerialSettings.code;
    // Writes wait for the line as long as it takes; the port's own deadline ends them.
    COMMTIMEOUTS times{};
    times.ReadIntervalTimeout = MAXDWORD;
    if (!SetCommTimeouts(handle_, &times)) return err::kSerialSettings.code;
    return 0;
  }

 private:
  bool overlapped() const { return kind_ == HandleKind::Serial || kind_ == HandleKind::Device; }

  // One overlapped write, waited for until it ends or the deadline passes (then it is
  // cancelled). n: the bytes it wrote. False when the handle failed or the time ran out.
  bool writeOverlapped(const uint8_t* bytes, DWORD want, int64_t deadline, const Timeouts& t,
                       DWORD& n) {
    OVERLAPPED ov{};
    ov.hEvent = event_;
    ResetEvent(event_);
    if (!WriteFile(handle_, bytes, want, nullptr, &ov) && GetLastError() != ERROR_IO_PENDING)
      return false;
    for (;;) {
      DWORD w = WaitForSingleObject(event_, waitMs(deadline, t));
      if (w == WAIT_OBJECT_0) break;
      if (w != WAIT_TIMEOUT || monotonicMs() >= deadline) {
        CancelIoEx(handle_, &ov);
        GetOverlappedResult(handle_, &ov, &n, TRUE);
        return false;
      }
    }
    return GetOverlappedResult(handle_, &ov, &n, FALSE) != 0;
  }

  // Waits until the bytes have left the host: a file's are on the disk, a serial line's output
  // queue is empty (while it keeps shrinking). Returns the bytes still queued.
  uint64_t drain(const Timeouts& timeouts) {
    if (kind_ == HandleKind::File) {
      FlushFileBuffers(handle_);
      return 0;
    }
    if (kind_ != HandleKind::Serial) return 0;
    const int64_t limit = timeouts.noProgressMs > 0 ? timeouts.noProgressMs : 5000;
    int64_t deadline = monotonicMs() + limit;
    uint64_t left = queued();
    while (left > 0 && monotonicMs() < deadline) {
      Sleep(2);
      uint64_t now = queued();
      if (now < left) deadline = monotonicMs() + limit;
      left = now;
    }
    return left;
  }

  uint64_t queued() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) return 0;
    return status.cbOutQue;
  }

  HANDLE handle_;
  HandleKind kind_;
  HANDLE event_ = nullptr;
};

int openHandle(const std::string& name, DWORD access, DWORD disposition, DWORD flags,
               HandleKind kind, std::unique_ptr<Port>& port, HandlePort** made = nullptr) {
  if (name.empty()) return err::kBadName.code;
  std::wstring path = win::widePath(name);
  if (kind != HandleKind::File) path = win::deviceName(path);
  HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    noteOpenFailure("cannot open " + name + ": " + win::errorText(GetLastError()));
    return err::kCannotOpen.code;
  }
  auto p = std::make_unique<HandlePort>(h, kind);
  if (!p->ready()) {
    noteOpenFailure("cannot write " + name + ": " + win::errorText(GetLastError()));
    return err::kCannotOpen.code;
  }
  if (made) *made = p.get();
  port = std::move(p);
  return 0;
}

}  // namespace

int openFilePort(const std::string& path, std::unique_ptr<Port>& port) {
  return openHandle(path, GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HandleKind::File,
                    port);
}

int openSerialPort(const std::string& device, const SerialSettings& settings,
                   std::unique_ptr<Port>& port) {
  std::unique_ptr<Port> line;
  HandlePort* made = nullptr;
  if (int rc = openHandle(device, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                          HandleKind::Serial, line, &made))
    return rc;
  if (int rc = made->configureSerial(settings)) {
    noteOpenFailure("the line " + device +
                    " refused its settings: " + win::errorText(GetLastError()));
    return rc;
  }
  port = std::move(line);
  return 0;
}

int openDevicePort(const std::string& device, std::unique_ptr<Port>& port) {
  return openHandle(device, GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, HandleKind::Device,
                    port);
}

// The host's value is a Windows handle (a file, pipe or device it opened).
int openDescriptorPort(int fd, std::unique_ptr<Port>& port) {
  HANDLE source = reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
  if (fd <= 0 || source == INVALID_HANDLE_VALUE) return err::kCannotOpen.code;
  HANDLE dup = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), source, GetCurrentProcess(), &dup, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return err::kCannotOpen.code;
  port = std::make_unique<HandlePort>(
      dup, GetFileType(dup) == FILE_TYPE_DISK ? HandleKind::File : HandleKind::Host);
  return 0;
}

}  // namespace kova::platform
