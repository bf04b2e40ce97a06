// Codes of the port library. An open function of the driver returns them unchanged.
#pragma once

namespace kova::platform::port_err {

inline constexpr int kUnknownKind = 1001;       // no port of that kind exists
inline constexpr int kCannotOpen = 1002;        // the file or device could not be opened
inline constexpr int kBadAddress = 1003;        // the host name or port number is not valid
inline constexpr int kCannotConnect = 1004;     // the printer did not accept the connection
inline constexpr int kBadName = 1006;           // the name is missing or empty
inline constexpr int kSerialSettings = 1007;    // the serial line refused its settings
inline constexpr int kNoSpoolerLibrary = 1008;  // the spooler's library (libcups) cannot be loaded

}  // namespace kova::platform::port_err
