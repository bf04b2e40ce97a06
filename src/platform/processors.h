// The processors this process may run on.
#pragma once

namespace kova::platform {

// How many processors the process's threads may run on (its affinity, which a container's
// set of processors also limits), at least 1.
unsigned usableProcessors();

}  // namespace kova::platform
