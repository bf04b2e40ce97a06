// The bytes of the job-control and framing commands; the codes and captions are in the list.
#pragma once

#include "codes/codes.h"

namespace kova::core {

namespace text {
// The bytes of the job-control and framing commands.
inline constexpr char kOpenQueue[] = "\x02Q\r\n";
inline constexpr char kLabelHead[] = "\x02L\r\n";
inline constexpr char kFeedLabel[] =
    "\x02"
    "F\r\n";
inline constexpr char kClearModuleB[] = "\x02qB\r\n";
inline constexpr char kClearModuleC[] = "\x02qC\r\n";
inline constexpr char kClearModuleA[] = "\x02qA\r\n";
inline constexpr char kCrLf[] = "\r\n";
}  // namespace text

}  // namespace kova::core
