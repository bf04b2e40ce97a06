// The texts of result codes and of a driver's last refusal, for hosts.
#pragma once

#include <string>

#include "core/driver.h"

namespace kova::core {

// The text of a code: what it means for a host (the message, or the text where the message
// does not say it); empty for a code that is not in the list.
const wchar_t* errorText(int code);

// The last refusal in full: "FUNCTION returned CODE (KOVA_E_NAME): MESSAGE" and, where known,
// "; " and what was wrong. Empty before the first refusal.
std::wstring lastErrorText(const Driver& d);

}  // namespace kova::core
