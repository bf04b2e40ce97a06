#include "graphics/key_board.h"

#include <algorithm>

namespace kova::graphics {

namespace {

constexpr uint32_t kRowsPerWake = 32;
constexpr uint32_t kLooksBeforeSleep = 256;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

KeyBoard::KeyBoard(uint32_t width, uint32_t height, const std::vector<uint32_t>& ends)
    : width_(width), keys_(size_t{width} * height), runs_(ends.size()) {
  uint32_t first = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    runs_[k].board = this;
    runs_[k].first = first;
    runs_[k].end = std::max(first, std::min(ends[k], height));
    first = runs_[k].end;
  }
}

void KeyBoard::Run::row(const uint16_t* keys) noexcept {
  if (first + written >= end) return;
  std::copy_n(keys, board->width_, board->keys_.data() + size_t{first + written} * board->width_);
  ++written;
  state.store(written);
  // A sleeping reader is woken when the rows it waits for are all there: a wake-up is a
  // system call, on this thread's way.
  if (written >= wanted.load()) board->wake();
}

void KeyBoard::wake() {
  // Taken, so that a reader that found nothing new is asleep before it is woken.
  { std::lock_guard<std::mutex> lock(mutex_); }
  woken_.notify_all();
}

void KeyBoard::finish(size_t run, ReadResult result) {
  Run& r = runs_[run];
  r.result = result;
  r.state.store(r.written | kFinished);
  wake();
}

const uint16_t* KeyBoard::take(uint32_t y) {
  while (taking_ + 1 < runs_.size() && y >= runs_[taking_].end) ++taking_;
  Run& r = runs_[taking_];
  if (y < r.first || y >= r.end) return nullptr;
  // The rows come a few microseconds apart: the caller looks again for a while before it
  // sleeps, since being woken costs more than a row (and may put it on the decoder's
  // processor).
  for (uint32_t looks = 0;; ++looks) {
    const uint32_t s = r.state.load(std::memory_order_acquire);
    if (y - r.first < (s & ~kFinished)) return keys_.data() + size_t{y} * width_;
    if (s & kFinished) return nullptr;
    if (looks < kLooksBeforeSleep) {
      pause();
      continue;
    }
    // Asleep until a batch of rows is there, or the run is finished.
    const uint32_t rows = std::min(y - r.first + kRowsPerWake, r.end - r.first);
    std::unique_lock<std::mutex> lock(mutex_);
    r.wanted.store(rows);
    woken_.wait(lock, [&] {
      const uint32_t now = r.state.load();
      return (now & kFinished) || now >= rows;
    });
    r.wanted.store(kNobody);
  }
}

ReadResult KeyBoard::result() const {
  for (const Run& r : runs_)
    if (r.result != ReadResult::Ok) return r.result;
  return ReadResult::Ok;
}

}  // namespace kova::graphics
