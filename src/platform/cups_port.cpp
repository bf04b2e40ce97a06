/*
 * Sends each print job to a CUPS queue as one raw document. Opening a port only checks that the
 * spooler knows the queue and then drops that connection; each write makes its own. A write
 * creates a job, starts its document, sends the bytes in chunks and finishes the document, in that
 * order. It reports either all bytes or 0, and a job that fails after its creation is cancelled.
 */
#include "platform/cups_port.h"

#include <cups/cups.h>

#include <algorithm>

#include "platform/port_errors.h"

namespace kova::platform {

namespace {

constexpr size_t kMaxQueueName = 127;
constexpr uint32_t kChunk = 64 * 1024;
constexpr const char* kJobTitle = "winkova label";

// Gives up a request that has made no progress for the port's no-progress limit.
int giveUp(http_t*, void*) {
  // Zero tells libcups to stop waiting; another value would start the wait again.
  return 0;
}

// Owns one connection for the length of a scope. http stays null when the spooler cannot be
// reached, so users test it first.
struct Connection {
  http_t* http = nullptr;
  explicit Connection(int timeoutMs) {
    int cancel = 0;
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        std::max(timeoutMs, 1), &cancel);
  }
  ~Connection() {
    if (http) httpClose(http);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

class SpoolerPort : public Port {
 public:
  explicit SpoolerPort(std::string queue) : queue_(std::move(queue)) {}

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    Connection c(timeouts.noProgressMs);
    if (!c.http) return 0;
    // libcups takes this limit in seconds, so 2500 ms becomes 2.5; the lower bound of 1 ms keeps
    // it above zero.
    httpSetTimeout(c.http, std::max(timeouts.noProgressMs, 1) / 1000.0, giveUp, nullptr);
    int job = cupsCreateJob(c.http, queue_.c_str(), kJobTitle, 0, nullptr);
    if (job <= 0) return 0;
    if (cupsStartDocument(c.http, queue_.c_str(), job, kJobTitle, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    uint32_t sent = 0;
    bool ok = true;
    while (ok && sent < request.count) {
      // A job of 150000 bytes goes out as 65536, 65536 and 18928 bytes.
      uint32_t n = std::min(kChunk, request.count - sent);
      ok = cupsWriteRequestData(c.http, reinterpret_cast<const char*>(request.bytes + sent), n) ==
           HTTP_STATUS_CONTINUE;
      if (ok) sent += n;
      // Also called after a failed chunk, then with the count unchanged.
      if (progress) progress(sent, request.count);
    }
    // The job is complete only when the spooler accepted the whole document.
    if (cupsFinishDocument(c.http, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING || !ok) {
      cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    return sent;
  }

 private:
  std::string queue_;
};

}  // namespace

bool validQueueName(const std::string& name) {
  if (name.empty() || name.size() > kMaxQueueName) return false;
  // The unsigned type matters: where char is signed, bytes from 0x80 up, as in UTF-8 names, would
  // be negative and fail the test against 0x20.
  for (unsigned char c : name) {
    if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '\'' || c == '"' || c == '?' ||
        c == '#')
      return false;
  }
  return true;
}

int openSpoolerPort(const std::string& queue, int connectTimeoutMs, std::unique_ptr<Port>& port) {
  if (queue.empty()) return port_err::kBadName;
  if (!validQueueName(queue)) return port_err::kCannotOpen;
  Connection c(connectTimeoutMs);
  if (!c.http) return port_err::kCannotConnect;
  cups_dest_t* dest = cupsGetNamedDest(c.http, queue.c_str(), nullptr);
  if (!dest) return port_err::kCannotOpen;
  cupsFreeDests(1, dest);
  // port is assigned only here, so a failed open leaves the caller's pointer as it was.
  port = std::make_unique<SpoolerPort>(queue);
  return 0;
}

}  // namespace kova::platform
