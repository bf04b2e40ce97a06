// Helpers of the Windows platform files: paths as wide strings for the Windows functions, the
// texts of system errors, the Winsock start-up, and the monotonic clock.
#pragma once

#include <string>
#include <string_view>

namespace kova::platform::win {

// A UTF-8 path (the form the platform interfaces pass) as the wide path of CreateFileW.
std::wstring widePath(std::string_view utf8);
// A wide path back to UTF-8.
std::string utf8Path(std::wstring_view wide);

// The system's text of a Windows error code (GetLastError, WSAGetLastError), in UTF-8 and
// without its line break; "error N" when the system has none.
std::string errorText(unsigned long code);

// Starts Winsock for the calling module; true when sockets can be used. Winsock is never shut
// down by the library: its clean-up may not run while the DLL is being unloaded.
bool startWinsock();

}  // namespace kova::platform::win
