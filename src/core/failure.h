// A failure that a function reports: its code and its message (null for silent codes).
#pragma once

namespace kova {

struct Failure {
  int code;
  const wchar_t* message;
};

// Icons of the message sink, as the host sees them.
enum class MessageStyle : int { Stop = 16, Exclamation = 48, Information = 64 };

}  // namespace kova
