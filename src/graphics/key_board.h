// Rows of keys that decoders on other threads write and the caller's thread takes in order,
// each row as soon as it is there: the caller scales and reduces a picture while it is decoded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/picture_keys.h"
#include "graphics/picture_read.h"

namespace kova::graphics {

class KeyBoard {
 public:
  // A board of width x height keys in runs of rows, one decoder each, that end at the given
  // rows (ascending, the last one the height). Throws std::bad_alloc.
  KeyBoard(uint32_t width, uint32_t height, const std::vector<uint32_t>& ends);
  KeyBoard(const KeyBoard&) = delete;
  KeyBoard& operator=(const KeyBoard&) = delete;

  size_t runs() const { return runs_.size(); }
  uint32_t first(size_t run) const { return runs_[run].first; }
  uint32_t end(size_t run) const { return runs_[run].end; }
  // What a run's decoder writes to: the run's rows in order, from its first; more are dropped.
  KeySink& sink(size_t run) { return runs_[run]; }
  // The run's decoder is done; nothing of it is written after this.
  void finish(size_t run, ReadResult result);
  // Waits for row y; null when its run was finished without it.
  const uint16_t* take(uint32_t y);
  // What the runs' decoders reported: the first that is not Ok, in the order of the rows.
  ReadResult result() const;

 private:
  static constexpr uint32_t kFinished = 1u << 31;
  static constexpr uint32_t kNobody = ~0u;
  struct Run final : KeySink {
    KeyBoard* board = nullptr;
    uint32_t first = 0, end = 0;
    uint32_t written = 0;                   // the decoder's own count
    std::atomic<uint32_t> state{0};         // rows there, and kFinished at the end
    std::atomic<uint32_t> wanted{kNobody};  // rows a sleeping reader waits for
    ReadResult result = ReadResult::Ok;     // set before kFinished
    void row(const uint16_t* keys) noexcept override;
  };

  void wake();

  uint32_t width_;
  std::vector<uint16_t> keys_;
  // Where the caller sleeps when no row has come for a while.
  std::mutex mutex_;
  std::condition_variable woken_;
  std::vector<Run> runs_;
  size_t taking_ = 0;  // the run the caller takes rows from
};

}  // namespace kova::graphics
