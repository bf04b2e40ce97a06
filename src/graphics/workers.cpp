/*
 * Runs tasks on threads of their own, or on the caller's when none can be had.
 */
#include "graphics/workers.h"

#include <new>
#include <system_error>

#include "platform/processors.h"

namespace kova::graphics {

unsigned spareProcessors() {
  return platform::usableProcessors() - 1;
}

void Workers::start(std::function<void()> task) {
  try {
    // Passed as a copy, so the task is still whole for the call below.
    threads_.emplace_back(task);
    return;
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  task();
}

void Workers::join() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

}  // namespace kova::graphics
