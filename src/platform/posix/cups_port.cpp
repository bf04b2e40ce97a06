/*
 * Sends raw bytes to a print queue through libcups, which is loaded at run time. Opening a port
 * checks the queue's name, the library, the server and the queue in that order, then drops its
 * connection. Each write connects anew and makes one job with one document, so its result is
 * either the full count or 0, never a part.
 */
#include "platform/cups_port.h"

#include <cups/cups.h>

#include <algorithm>

#include "codes/codes.h"
#include "platform/library_functions.h"
#include "platform/open_failure.h"

namespace kova::platform {

namespace {

// The functions of libcups the port uses, from the library loaded at the first open.
// clang-format off
#define KOVA_CUPS_FUNCTIONS(X) \
  X(httpConnect2) \
  X(httpClose) \
  X(httpSetTimeout) \
  X(cupsServer) \
  X(ippPort) \
  X(cupsEncryption) \
  X(cupsCreateJob) \
  X(cupsStartDocument) \
  X(cupsWriteRequestData) \
  X(cupsFinishDocument) \
  X(cupsCancelJob2) \
  X(cupsGetNamedDest) \
  X(cupsFreeDests)
// clang-format on

struct Cups {
  KOVA_LIBRARY_TABLE(KOVA_CUPS_FUNCTIONS)
};

// The limit is in bytes, not characters: a name of 128 bytes is refused.
constexpr size_t kMaxQueueName = 127;
constexpr uint32_t kChunk = 64 * 1024;
constexpr const char* kJobTitle = "winkova label";

// Gives up a request that has made no progress for the port's no-progress limit.
int giveUp(http_t*, void*) {
  // Zero tells libcups to stop waiting and fail the request; any other value would make it wait
  // again.
  return 0;
}

// Owns one HTTP connection and closes it on every way out. A failed connect leaves http null,
// which users have to test first. Copying is barred because two owners would close the same
// connection.
struct Connection {
  const Cups& cups;
  http_t* http = nullptr;
  Connection(const Cups& c, int timeoutMs) : cups(c) {
    // This stays 0, so only the timeout or an error ends the attempt early.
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
  SpoolerPort(const Cups& cups, std::string queue) : cups_(cups), queue_(std::move(queue)) {}

  uint32_t write(const WriteRequest& request, const Timeouts& timeouts,
                 const ProgressFn& progress) override {
    const Cups& cups = cups_;
    // The no-progress limit bounds the connect here too; the connect timeout given at the open is
    // not kept.
    Connection c(cups, timeouts.noProgressMs);
    if (!c.http) return 0;
    // libcups takes seconds as a double, so 2500 ms becomes 2.5. Zero and negative limits become 1
    // ms.
    cups.httpSetTimeout(c.http, std::max(timeouts.noProgressMs, 1) / 1000.0, giveUp, nullptr);
    int job = cups.cupsCreateJob(c.http, queue_.c_str(), kJobTitle, 0, nullptr);
    if (job <= 0) return 0;
    // The raw format asks the spooler to pass the bytes on unconverted, and the final 1 marks this
    // as the job's last document.
    if (cups.cupsStartDocument(c.http, queue_.c_str(), job, kJobTitle, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      // The job already exists at this point and would stay in the queue without its document.
      cups.cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    uint32_t sent = 0;
    bool ok = true;
    while (ok && sent < request.count) {
      // A count of 150000 goes out as 65536, 65536 and 18928 bytes.
      uint32_t n = std::min(kChunk, request.count - sent);
      ok = cups.cupsWriteRequestData(c.http, reinterpret_cast<const char*>(request.bytes + sent),
                                     n) == HTTP_STATUS_CONTINUE;
      if (ok) sent += n;
      if (progress) progress(sent, request.count);
    }
    // The job is complete only when the spooler accepted the whole document.
    if (cups.cupsFinishDocument(c.http, queue_.c_str()) > IPP_STATUS_OK_CONFLICTING || !ok) {
      // The document is finished even after a failed chunk, which ends the request before this one
      // uses the same connection. Statuses up to IPP_STATUS_OK_CONFLICTING are forms of success.
      cups.cupsCancelJob2(c.http, queue_.c_str(), job, 0);
      return 0;
    }
    return sent;
  }

 private:
  const Cups& cups_;
  std::string queue_;
};

}  // namespace

bool validQueueName(const std::string& name) {
  if (name.empty() || name.size() > kMaxQueueName) return false;
  // The bytes are read as unsigned so that those of a UTF-8 name, 0x80 and up, pass; as negative
  // values they would fall under the 0x20 test.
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
  const Cups* cups = loadLibraryFunctions<Cups>(library);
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
    // The destination is fetched only to learn that the queue exists, and is freed at once.
    cups_dest_t* dest = cups->cupsGetNamedDest(c.http, queue.c_str(), nullptr);
    if (!dest) {
      noteOpenFailure("the print spooler has no queue " + queue);
      return err::kCannotOpen.code;
    }
    cups->cupsFreeDests(1, dest);
  }
  port = std::make_unique<SpoolerPort>(*cups, queue);
  return 0;
}

}  // namespace kova::platform
