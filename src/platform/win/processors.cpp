/*
 * Counts the processors this process may run on, from its affinity mask, or else the system's
 * count, with 1 as the least.
 */
#include "platform/processors.h"

#include <windows.h>

#include <bitset>

namespace kova::platform {

unsigned usableProcessors() {
  DWORD_PTR process = 0, system = 0;
  // Each set bit is one processor: a mask of binary 1011 gives 3.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

}  // namespace kova::platform
