// A port that records what it is given instead of sending it: for tests and dry runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/port.h"

namespace kova::platform {

struct RecordedWrite {
  int context = 0;
  uint32_t job = 0;
  std::string bytes;
  int mode = 0;
};

struct Recording {
  // Every open, as (kind, name); kind -1 for a descriptor from the host, whose value is the name.
  std::vector<std::pair<int, std::string>> opens;
  std::vector<RecordedWrite> writes;
  std::vector<SerialSettings> serialSettings;
  int closes = 0;
  // What the next opens return instead of opening (0: open normally).
  int openResult = 0;
  // Writes take this many bytes fewer than asked (never below 0), while shortWrites lasts.
  uint32_t shortBy = 0;
  int shortWrites = 0;

  // All bytes written, joined.
  std::string all() const;
};

// Opens a recording port for every kind and name.
class RecordingOpener : public PortOpener {
 public:
  explicit RecordingOpener(std::shared_ptr<Recording> rec) : rec_(std::move(rec)) {}
  int open(int kind, const std::string& name, const SerialSettings& serial,
           std::unique_ptr<Port>& port) override;
  int openDescriptor(int fd, std::unique_ptr<Port>& port) override;

 private:
  std::shared_ptr<Recording> rec_;
};

}  // namespace kova::platform
