/*
 * Keeps what is written to a port in memory. The opener and every port it makes share one
 * Recording, so writes, settings and closes can still be read after a port is destroyed, and
 * failures set there act on ports already open.
 */
#include "support/recording_port.h"

namespace kova::platform {

namespace {

class RecordingPort : public Port {
 public:
  explicit RecordingPort(std::shared_ptr<Recording> rec) : rec_(std::move(rec)) {}
  ~RecordingPort() override { ++rec_->closes; }

  uint32_t write(const WriteRequest& request, const Timeouts&,
                 const ProgressFn& progress) override {
    uint32_t n = request.count;
    // Each shortened write uses up one of shortWrites. With shortBy 4, a request for 10 bytes
    // takes 6 and a request for 3 takes 0, which is still recorded as an empty write.
    if (rec_->shortWrites > 0) {
      --rec_->shortWrites;
      n = n > rec_->shortBy ? n - rec_->shortBy : 0;
    }
    RecordedWrite w;
    w.context = request.context;
    w.job = request.job;
    w.mode = request.mode;
    w.bytes.assign(reinterpret_cast<const char*>(request.bytes), n);
    rec_->writes.push_back(std::move(w));
    if (progress) progress(n, request.count);
    return n;
  }
  int configureSerial(const SerialSettings& settings) override {
    rec_->serialSettings.push_back(settings);
    return 0;
  }

 private:
  std::shared_ptr<Recording> rec_;
};

}  // namespace

std::string Recording::all() const {
  std::string out;
  for (const auto& w : writes) out += w.bytes;
  return out;
}

int RecordingOpener::open(int kind, const std::string& name, const SerialSettings&,
                          std::unique_ptr<Port>& port) {
  rec_->opens.emplace_back(kind, name);
  // The attempt is already in opens at this point, so refused opens are counted too; port is left
  // as it was.
  if (rec_->openResult) return rec_->openResult;
  port = std::make_unique<RecordingPort>(rec_);
  return 0;
}

int RecordingOpener::openDescriptor(int fd, std::unique_ptr<Port>& port) {
  rec_->opens.emplace_back(-1, std::to_string(fd));
  if (rec_->openResult) return rec_->openResult;
  port = std::make_unique<RecordingPort>(rec_);
  return 0;
}

}  // namespace kova::platform
