// The settings of a Windows serial line (its DCB) made from the host-side serial settings.
#pragma once

#include <windows.h>

#include <string>

#include "platform/serial_settings.h"

namespace kova::platform::win {

// Sets speed, data bits (0 keeps the line's), parity, stop bits (one, one and a half, two) and
// flow control in `dcb`, which holds the line's current settings; the line is binary, errors
// do not abort transfers. False when the baud index is not one of the sixteen.
bool buildDcb(const SerialSettings& settings, DCB& dcb);

// A host's name of a serial or parallel port ("COM5", "LPT1") in the form that opens any of
// them ("\\.\COM5"); other names as they are.
std::wstring deviceName(const std::wstring& name);

}  // namespace kova::platform::win
