// Codes of the port library, from the one list of codes. An open function of the driver returns
// them unchanged.
#pragma once

#include "codes/codes.h"

namespace kova::platform::port_err {

inline constexpr int kUnknownKind = err::kUnknownKind.code;        // no port of that kind
inline constexpr int kCannotOpen = err::kCannotOpen.code;          // the file or device failed
inline constexpr int kBadAddress = err::kBadAddress.code;          // host name or port not valid
inline constexpr int kCannotConnect = err::kCannotConnect.code;    // the connection was refused
inline constexpr int kBadName = err::kBadName.code;                // the name is missing or empty
inline constexpr int kSerialSettings = err::kSerialSettings.code;  // the line refused settings
inline constexpr int kNoSpoolerLibrary = err::kNoSpoolerLibrary.code;  // libcups cannot be loaded

}  // namespace kova::platform::port_err
