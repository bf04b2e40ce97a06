#include "core/job.h"

#include <cstring>

#include "core/append.h"
#include "core/checks.h"
#include "core/errors.h"
#include "core/format.h"
#include "platform/digits.h"

namespace kova::core {

namespace {

// Graphics of one MORVELL job are limited to 2 MiB.
constexpr uint32_t kMorvellGraphLimit = 2097152;
constexpr int kMaxCopies = 99;
constexpr int kMaxQuantity = 9999;

std::string printModeAndDLine(const Driver& d, long long dotsA, long long dotsB) {
  std::string line;
  if (d.logic_mode == 1) line += "A1\r\n";
  if (d.logic_mode == 2) line += "A2\r\n";
  line += 'D';
  platform::appendDecimal(line, dotsA);
  platform::appendDecimal(line, dotsB);
  line += text::kCrLf;
  return line;
}

// Commands queued to follow a label are dropped only once a job has carried them.
void clearLabelState(Driver& d, bool afterSent) {
  d.send_buf.len = 0;
  d.command_buf.clear();
  d.set_buf.clear();
  d.set_buf.put(text::kLabelHead);
  if (afterSent) d.after_buf.clear();
  d.label_printed = 1;
}

}  // namespace

std::string copiesAndQuantity(const Driver&, int copies, int quantity) {
  std::string line = "^";
  appendDec2(line, copies);
  line += "\r\nQ";
  platform::appendDec4(line, quantity);
  line += text::kCrLf;
  return line;
}

std::string optionLines(const Driver& d) {
  std::string lines;
  for (const OptionSlot& slot : d.option_slots)
    if (slot.enabled) lines += slot.text;
  return lines;
}

int writeJob(Driver& d, const JobPlan& plan, const wchar_t* caption) {
  const uint32_t sendBefore = d.send_buf.len;
  const uint32_t setBefore = d.set_buf.len();
  auto rollBack = [&](int code) {
    d.send_buf.len = sendBefore;
    d.set_buf.truncate(setBefore);
    return code;
  };

  d.line_buf = plan.headLines + printModeAndDLine(d, plan.dotsA, plan.dotsB);
  if (int rc = putSet(d, d.line_buf, caption)) return rc;
  int rc = AppendToSend(d, d.set_buf.view());
  if (!rc) rc = AppendToSend(d, d.command_buf.view());
  if (!rc) rc = AppendToSend(d, plan.trailer);
  if (!rc && plan.withAfter) rc = AppendToSend(d, d.after_buf.view());
  if (rc) return rollBack(rc);

  ++d.job_number;
  if (plan.graphLimit && d.graph_buf.len > plan.graphLimit)
    return rollBack(d.fail(err::kGraphicTooLarge, caption));

  const int mode = inRange(d.port_selection, 1, 3) ? 1 : 0;
  uint32_t written =
      d.ports.ChanWrite(plan.context, d.job_number, d.send_buf.len, d.send_buf.block, mode);
  if (written != d.send_buf.len) return rollBack(d.fail(err::kShortWrite, caption));

  if (plan.clear == ClearRule::Always || d.label_printed == 1) clearLabelState(d, plan.withAfter);
  return 0;
}

int printOut(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies) {
  if (int rc = Checks(d, caption::kPrintOut)
                   .open()
                   .that(inRange(quantity, 1, kMaxQuantity), err::kPrintOutVariable)
                   .that(inRange(copies, 1, kMaxCopies), err::kPrintOutVariable)
                   .that(inRange(dotsA, 1, 2), err::kPrintOutVariable)
                   .that(inRange(dotsB, 1, 3), err::kPrintOutVariable)
                   .result())
    return rc;
  JobPlan plan;
  plan.context = context;
  plan.dotsA = dotsA;
  plan.dotsB = dotsB;
  plan.trailer = copiesAndQuantity(d, copies, quantity) + optionLines(d) + "E\r\n";
  return writeJob(d, plan, caption::kPrintOut);
}

int printOutMorvell(Driver& d, int context, int form, int keep, int dotsA, int dotsB, int quantity,
                    int copies, const char* name, int module) {
  if (int rc = Checks(d, caption::kPrintOutMorvell)
                   .open()
                   .that(inRange(quantity, 1, kMaxQuantity), err::kPrintOutMorvellVariable)
                   .that(inRange(copies, 1, kMaxCopies), err::kPrintOutMorvellVariable)
                   .that(dotsA >= 1, err::kPrintOutMorvellVariable)
                   .that(dotsB >= 1, err::kPrintOutMorvellVariable)
                   .that(form == 0 || form == 1, err::kPrintOutMorvellVariable)
                   .that(form == 0 || name != nullptr, err::kPrintOutMorvellVariable)
                   .result())
    return rc;
  JobPlan plan;
  plan.context = context;
  plan.dotsA = dotsA;
  plan.dotsB = dotsB;
  plan.graphLimit = kMorvellGraphLimit;
  if (form == 0) {
    plan.trailer = copiesAndQuantity(d, copies, quantity) + optionLines(d) + "E\r\n";
    plan.clear = keep == 0 ? ClearRule::Always : ClearRule::IfPrinted;
  } else {
    if (std::strcmp(name, "READER") == 0) plan.trailer = copiesAndQuantity(d, copies, quantity);
    plan.trailer += optionLines(d) + "X\r\n";
    plan.trailer += module == 0 ? "sA" : "sB";
    plan.trailer += name;
    plan.trailer += text::kCrLf;
    plan.clear = ClearRule::IfPrinted;
  }
  return writeJob(d, plan, caption::kPrintOutMorvell);
}

namespace {

int queueCommand(Driver& d, const char* command, const wchar_t* caption) {
  if (int rc = Checks(d, caption).open().result()) return rc;
  return AppendToSend(d, std::string_view(command));
}

}  // namespace

int feedLabel(Driver& d) {
  return queueCommand(d, text::kFeedLabel, caption::kFeedLabel);
}

int clearMemory(Driver& d) {
  return queueCommand(d, text::kClearModuleB, caption::kClearMemory);
}

int clearMemoryEx(Driver& d, int module) {
  if (int rc = Checks(d, caption::kClearMemoryEx).open().result()) return rc;
  static constexpr const char* kCommands[3] = {text::kClearModuleC, text::kClearModuleA,
                                               text::kClearModuleB};
  if (!inRange(module, 0, 2)) return module;
  return AppendToSend(d, std::string_view(kCommands[module]));
}

}  // namespace kova::core
