// Why the last open of a port failed, in words: noted where the system refused (with the path
// or host and the system's text), taken by the driver when it reports the failure. Kept for
// the calling thread, as a printer is opened by one thread at a time.
#pragma once

#include <string>

namespace kova::platform {

void noteOpenFailure(std::string reason);
// The reason noted since the last take, or empty; clears it.
std::string takeOpenFailure();
// The system's text of an errno value.
std::string systemErrorText(int error);

}  // namespace kova::platform
