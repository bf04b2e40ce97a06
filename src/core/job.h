// Label job output: joining the buffers into one job and writing it to the port.
#pragma once

#include <string>
#include <string_view>

#include "core/driver.h"

namespace kova::core {

// The copies line holds two digits, the quantity line four.
inline constexpr int kMaxCopies = 99;
inline constexpr int kMaxQuantity = 9999;

// When a written job clears the label state.
enum class ClearRule {
  Always,     // an ordinary label
  IfPrinted,  // only once a first label of the connection has been printed
};

// What a print call adds to the label: lines before the print-mode and D lines (for example
// the recall lines of stored forms), the two D values, and the trailer after the records.
struct JobPlan {
  int context = 0;
  std::string_view headLines;
  long long dotsA = 1;
  long long dotsB = 1;
  std::string_view trailer;
  bool withAfter = true;
  ClearRule clear = ClearRule::Always;
  // Refuse (2400) when graph_buf holds more than this many bytes; 0: no limit.
  uint32_t graphLimit = 0;
};

// The trailer lines: "^" and two digits, "Q" and four digits; then the enabled option lines.
void appendCopiesAndQuantity(std::string& out, int copies, int quantity);
void appendOptionLines(const Driver& d, std::string& out);

// Assembles the job and writes it. On any failure (3081 set_buf full, 3070, 2400, 1000 short
// write) send_buf and set_buf return to what they held before, so that a retry sends the job
// exactly once.
int writeJob(Driver& d, const JobPlan& plan, const wchar_t* caption);

// Assembles the job as writeJob would and gives its bytes, writing nothing and leaving every
// buffer as it was.
int assembledJob(Driver& d, const JobPlan& plan, const wchar_t* caption, std::string& job);

int printOut(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies);
// The bytes K_Print_Out(0, dotsA, dotsB, quantity, copies) would write now, with its checks
// (reported under the caption): 0, 3080, 2301, 3081, 3070. Nothing is written or cleared.
int printOutBytes(Driver& d, int dotsA, int dotsB, int quantity, int copies, const wchar_t* caption,
                  std::string& job);
int printOutMorvell(Driver& d, int context, int form, int keep, int dotsA, int dotsB, int quantity,
                    int copies, const char* name, int module);
int feedLabel(Driver& d);
// Drops everything queued since the last written job (label records, label-format lines,
// system commands and downloads, the commands queued to follow the label), keeping the
// connection and the lasting settings. 0, or 3080 before an open.
int discardLabel(Driver& d);
int clearMemory(Driver& d);
int clearMemoryEx(Driver& d, int module);

}  // namespace kova::core
