#include "platform/cups_port.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>

#include "codes/codes.h"
#include "platform/open_failure.h"

namespace kova::platform {

namespace {

// The functions of libcups the port uses, looked up in the library loaded at an open. Once
// loaded, the library stays for the rest of the process: it keeps per-thread data whose
// destructors run at thread exit, after an unload they would run code that is gone.
class Cups {
 public:
  // The library loaded, with every function found; null when it cannot be.
  static std::shared_ptr<const Cups> load(const char* library) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    auto c = std::shared_ptr<Cups>(new Cups(handle));
    return c->complete() ? c : nullptr;
  }
  Cups(const Cups&) = delete;
  Cups& operator=(const Cups&) = delete;

  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
  decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
  decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;

 private:
  explicit Cups(void* handle) : handle_(handle) {
    find(httpConnect2, "httpConnect2");
    find(httpClose, "httpClose");
    find(httpSetTimeout, "httpSetTimeout");
    find(cupsServer, "cupsServer");
    find(ippPort, "ippPort");
    find(cupsEncryption, "cupsEncryption");
    find(cupsCreateJob, "cupsCreateJob");
    find(cupsStartDocument, "cupsStartDocument");
    find(cupsWriteRequestData, "cupsWriteRequestData");
    find(cupsFinishDocument, "cupsFinishDocument");
    find(cupsCancelJob2, "cupsCancelJob2");
    find(cupsGetNamedDest, "cupsGetNamedDest");
    find(cupsFreeDests, "cupsFreeDests");
  }
  template <typename Fn>
  void find(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(handle_, name));
    missing_ = missing_ || fn == nullptr;
  }
  bool complete() const { return !missing_; }

  void* handle_;
  bool missing_ = false;
};

constexpr size_t kMaxQueueName = 127;
constexpr uint32_t kChunk = 64 * 1024;
constexpr const char* kJobTitle = "winkova label";

// Gives up a request that has made no progress for the port's no-progress limit.
int giveUp(http_t*, void*) {
  return 0;
}

struct Connection {
  const Cups& cups;
  http_t* http = nullptr;
  Connection(const Cups& c, int timeoutMs) : cups(c) {
    int cancel = 0;
    http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                             cups.cupsEncryption(), 1, std::max(timeoutMs, 1), &cancel);
  }
  ~Connection() {
    if (http) cups.httpClose(http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

class SpoolerPort : public Port {
 public:
  SpoolerPort(std::shared_ptr<const Cups> cups, std::string queue)
      : cups_(std::move(cups)), queue_(std::move(queue)) {}

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    const Cups& cups = *cups_;
    Connection c(cups, timeouts.noProgressMs);
    if (!c.http) return 0;
    cups.httpSetTimeout(c.http, std::max(timeouts.noProgressMs, 1) / 1000.0, giveUp, nullptr);
    int job = cups.cupsCreateJob(c.http, queue_.c_str(), kJobTitle, 0, nullptr);
    if (job <= 0) return 0;
    if (cups.cupsStartDocument(c.http, queue_.c_str(), job, kJobTitle, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      cups.cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    uint32_t sent = 0;
    bool ok = true;
    while (ok && sent < request.count) {
      uint32_t n = std::min(kChunk, request.count - sent);
      ok = cups.cupsWriteRequestData(c.http, reinterpret_cast<const char*>(request.bytes + sent),
                                     n) == HTTP_STATUS_CONTINUE;
      if (ok) sent += n;
      if (progress) progress(sent, request.count);
    }
    // The job is complete only when the spooler accepted the whole document.
    if (cups.cupsFinishDocument(c.http, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING || !ok) {
      cups.cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    return sent;
  }

 private:
  std::shared_ptr<const Cups> cups_;
  std::string queue_;
};

}  // namespace

bool validQueueName(const std::string& name) {
  if (name.empty() || name.size() > kMaxQueueName) return false;
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '\'' || c == '"' || c == '?' ||
        c == '#')
      return false;
  }
  return true;
}

int openSpoolerPort(const std::string& queue, int connectTimeoutMs, std::unique_ptr<Port>& port,
                    const char* library) {
  if (queue.empty()) return err::kBadName.code;
  if (!validQueueName(queue)) {
    noteOpenFailure("\"" + queue + "\" is not a queue name");
    return err::kCannotOpen.code;
  }
  std::shared_ptr<const Cups> cups = Cups::load(library);
  if (!cups) {
    noteOpenFailure("the print spooler's library libcups.so.2 cannot be loaded");
    return err::kNoSpoolerLibrary.code;
  }
  {
    Connection c(*cups, connectTimeoutMs);
    if (!c.http) {
      noteOpenFailure("the print spooler does not answer");
      return err::kCannotConnect.code;
    }
    cups_dest_t* dest = cups->cupsGetNamedDest(c.http, queue.c_str(), nullptr);
    if (!dest) {
      noteOpenFailure("the print spooler has no queue " + queue);
      return err::kCannotOpen.code;
    }
    cups->cupsFreeDests(1, dest);
  }
  port = std::make_unique<SpoolerPort>(std::move(cups), queue);
  return 0;
}

}  // namespace kova::platform
