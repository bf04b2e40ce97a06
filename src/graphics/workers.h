// Work on large pictures spread over the processors: tasks on threads of their own, joined
// before the work's results are used.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace kova::graphics {

// The processors beside the caller's that a picture's work may take (0 on a machine of one).
unsigned spareProcessors();

// Threads started for one piece of work; all of them are joined at join() or at the latest
// when the object goes.
class Workers {
 public:
  Workers() = default;
  ~Workers() { join(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs the task on a thread of its own. When no thread can be had the task runs here, before
  // start returns: the work is done either way. The task must not throw.
  void start(std::function<void()> task);
  void join();

 private:
  std::vector<std::thread> threads_;
};

// Runs task(first, end) over the rows 0..rows - 1 in up to `parts` runs of rows, each on a
// thread of its own, the last on the caller's; returns when all are done.
template <typename Task>
void spreadRows(int rows, unsigned parts, Task&& task) {
  if (parts < 2 || rows < 2) {
    task(0, rows);
    return;
  }
  if (parts > static_cast<unsigned>(rows)) parts = static_cast<unsigned>(rows);
  Workers workers;
  int first = 0;
  for (unsigned k = 0; k + 1 < parts; ++k) {
    const int end = static_cast<int>(static_cast<long long>(rows) * (k + 1) / parts);
    workers.start([&task, first, end] { task(first, end); });
    first = end;
  }
  task(first, rows);
}

}  // namespace kova::graphics
