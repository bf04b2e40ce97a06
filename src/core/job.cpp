/*
 * Turns the buffered label into one block of bytes and hands it to the port in one write. A print
 * call checks its arguments, builds a trailer and a JobPlan, and gives them to writeJob. There
 * assembleJob completes set_buf and joins it, command_buf, the trailer and after_buf behind what
 * send_buf already queues. A failure takes send_buf and set_buf back to their marks; a success
 * clears the label state by the plan's rule. The plan holds views, so the strings behind them must
 * live until the job is joined.
 */
#include "core/job.h"

#include <charconv>
#include <cstring>

#include "codes/codes.h"
#include "core/append.h"
#include "core/checks.h"
#include "core/commands.h"
#include "core/format.h"
#include "platform/digits.h"

namespace kova::core {

namespace {

// Graphics of one MORVELL job are limited to 2 MiB.
constexpr uint32_t kMorvellGraphLimit = 2097152;

// The print-mode line of the logic mode and the D line, written at out (room for 64 bytes).
size_t writePrintModeAndDLine(const Driver& d, long long dotsA, long long dotsB, char* out) {
  char* p = out;
  // Other modes add no line of their own. Mode 1 with dots 2 and 3 gives "A1\r\nD23\r\n", 9 bytes.
  if (d.logic_mode == 1 || d.logic_mode == 2) {
    *p++ = 'A';
    *p++ = static_cast<char>('0' + d.logic_mode);
    *p++ = '\r';
    *p++ = '\n';
  }
  *p++ = 'D';
  p = std::to_chars(p, out + 40, dotsA).ptr;
  // A long long takes at most 20 characters, so both numbers end by byte 45; the limit of 62 keeps
  // two bytes for the line end.
  p = std::to_chars(p, out + 62, dotsB).ptr;
  *p++ = '\r';
  *p++ = '\n';
  return static_cast<size_t>(p - out);
}

// Commands queued to follow a label are dropped only once a job has carried them.
void clearLabelState(Driver& d, bool afterSent) {
  d.send_buf.clear();
  d.command_buf.clear();
  d.set_buf.clear();
  // set_buf opens each job, so it must start again with the label head before new format lines are
  // added.
  d.set_buf.put(cmd::kLabelHead);
  if (afterSent) d.after_buf.clear();
  d.label_printed = 1;
  // send_buf is empty now, so the next label starts at its beginning.
  d.label_start = 0;
}

}  // namespace

void appendCopiesAndQuantity(std::string& out, int copies, int quantity) {
  char line[16];
  line[0] = '^';
  FormatDec2(copies, line + 1);
  // Must come after FormatDec2, whose closing NUL lands in this place. Copies 2 and quantity 15
  // give "^02\r\nQ0015\r\n", always 12 bytes.
  line[3] = '\r';
  line[4] = '\n';
  line[5] = 'Q';
  platform::writeDec4(line + 6, quantity);
  line[10] = '\r';
  line[11] = '\n';
  out.append(line, 12);
}

void appendOptionLines(const Driver& d, std::string& out) {
  for (const OptionSlot& slot : d.option_slots)
    if (slot.enabled) out += slot.text;
}

namespace {

// Where send_buf and set_buf stood before a job was joined, to go back to.
struct JobMarks {
  // Two marks are enough: joining only reads command_buf and after_buf.
  explicit JobMarks(const Driver& d) : send(d.send_buf.mark()), set(d.set_buf.len()) {}
  int rollBack(Driver& d, int code) const {
    d.send_buf.rollback(send);
    d.set_buf.truncate(set);
    return code;
  }
  GrowingBuffer::Mark send;
  uint32_t set;
};

}  // namespace

// Joins the label into send_buf behind what is queued there. On a failure send_buf and set_buf
// hold what they held before.
int assembleJob(Driver& d, const JobPlan& plan, const wchar_t* caption) {
  const JobMarks marks(d);
  auto rollBack = [&](int code) { return marks.rollBack(d, code); };

  char dLine[64];
  const size_t dLen = writePrintModeAndDLine(d, plan.dotsA, plan.dotsB, dLine);
  // Checked for both parts together before either is put, so set_buf never takes the head lines
  // without their D line.
  if (!d.set_buf.fits(plan.headLines.size() + dLen)) {
    explainFull(d, d.set_buf, "label-format line", plan.headLines.size() + dLen);
    return d.fail(err::kBufferFull, caption);
  }
  d.set_buf.put(plan.headLines);
  d.set_buf.put(std::string_view(dLine, dLen));
  // The order is the job's layout: format lines, label records, trailer, then the commands that
  // follow the label. After the first failure the remaining parts are skipped and that code is
  // returned.
  int rc = AppendToSend(d, d.set_buf.view());
  if (!rc) rc = AppendToSend(d, d.command_buf.view());
  if (!rc) rc = AppendToSend(d, plan.trailer);
  if (!rc && plan.withAfter) rc = AppendToSend(d, d.after_buf.view());
  if (rc) return rollBack(rc);
  return 0;
}

int assembledJob(Driver& d, const JobPlan& plan, const wchar_t* caption, std::string& job) {
  const JobMarks marks(d);
  if (int rc = assembleJob(d, plan, caption)) return rc;
  // The bytes are copied out before the rollback removes them from send_buf. When joining fails,
  // job keeps what it held.
  job.assign(d.send_buf.view());
  return marks.rollBack(d, 0);
}

int writeJob(Driver& d, const JobPlan& plan, const wchar_t* caption) {
  // Taken before joining, because a later refusal must also remove the lines assembleJob added to
  // set_buf; otherwise a retry would send two D lines.
  const JobMarks marks(d);
  auto rollBack = [&](int code) { return marks.rollBack(d, code); };
  // No rollback is needed here, as assembleJob has already undone its own work.
  if (int rc = assembleJob(d, plan, caption)) return rc;
  // Counted before the graphics limit and the write, so a refused or short job uses up a number
  // too. After 65535 the 16-bit counter goes on at 0.
  ++d.job_number;
  // A limit of 0 turns the check off, and graphics of exactly the limit still pass.
  if (plan.graphLimit && d.graph_buf.len() > plan.graphLimit) {
    d.explain("the graphics of this job take " + std::to_string(d.graph_buf.len()) +
              " bytes; at most " + std::to_string(plan.graphLimit) + " can be sent");
    return rollBack(d.fail(err::kGraphicTooLarge, caption));
  }

  const int mode = inRange(d.port_selection, 1, 3) ? 1 : 0;
  uint32_t written =
      d.ports.ChanWrite(plan.context, d.job_number, d.send_buf.len(), d.send_buf.data(), mode);
  if (written != d.send_buf.len()) {
    d.explain("the port took " + std::to_string(written) + " of " +
              std::to_string(d.send_buf.len()) +
              " bytes; the job counts as not printed and may be printed again");
    return rollBack(d.fail(err::kShortWrite, caption));
  }

  // Under IfPrinted, with label_printed not yet 1, the buffers stay as the join left them.
  if (plan.clear == ClearRule::Always || d.label_printed == 1) clearLabelState(d, plan.withAfter);
  return 0;
}

int discardLabel(Driver& d) {
  if (int rc = Checks(d, caption::kDiscardLabel).open().result()) return rc;
  // label_start keeps the connection's opening commands in send_buf while they are unsent; after a
  // job that cleared the label state it is 0 and everything queued goes. Unlike clearLabelState,
  // this leaves label_printed alone.
  d.send_buf.rollback(d.label_start);
  d.command_buf.clear();
  d.set_buf.clear();
  d.set_buf.put(cmd::kLabelHead);
  d.after_buf.clear();
  return 0;
}

namespace {

// The checks and the trailer of K_Print_Out, which K_Preview_Out shares.
int printOutPlan(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies,
                 const wchar_t* caption, std::string& trailer, JobPlan& plan) {
  // The checks come before any text is built, so a refused call leaves trailer and plan untouched.
  if (int rc = Checks(d, caption)
                   .open()
                   .range("quantity", quantity, 1, kMaxQuantity, err::kPrintOutVariable)
                   .range("copies", copies, 1, kMaxCopies, err::kPrintOutVariable)
                   .range("dotsA", dotsA, 1, 2, err::kPrintOutVariable)
                   .range("dotsB", dotsB, 1, 3, err::kPrintOutVariable)
                   .result())
    return rc;
  appendCopiesAndQuantity(trailer, copies, quantity);
  appendOptionLines(d, trailer);
  trailer += "E\r\n";
  plan.context = context;
  plan.dotsA = dotsA;
  plan.dotsB = dotsB;
  // The plan only views the caller's string, so this comes after the last append, which could move
  // the text to new memory.
  plan.trailer = trailer;
  return 0;
}

}  // namespace

int printOut(Driver& d, int context, int dotsA, int dotsB, int quantity, int copies) {
  std::string trailer;  // short enough to stay in the string itself
  JobPlan plan;
  if (int rc = printOutPlan(d, context, dotsA, dotsB, quantity, copies, caption::kPrintOut, trailer,
                            plan))
    return rc;
  return writeJob(d, plan, caption::kPrintOut);
}

int printOutBytes(Driver& d, int dotsA, int dotsB, int quantity, int copies, const wchar_t* caption,
                  std::string& job) {
  std::string trailer;
  JobPlan plan;
  // The context is 0 because these bytes never reach ChanWrite.
  if (int rc = printOutPlan(d, 0, dotsA, dotsB, quantity, copies, caption, trailer, plan))
    return rc;
  return assembledJob(d, plan, caption, job);
}

int printOutMorvell(Driver& d, int context, int form, int keep, int dotsA, int dotsB, int quantity,
                    int copies, const char* name, int module) {
  if (int rc =
          Checks(d, caption::kPrintOutMorvell)
              .open()
              .range("quantity", quantity, 1, kMaxQuantity, err::kPrintOutMorvellVariable)
              .range("copies", copies, 1, kMaxCopies, err::kPrintOutMorvellVariable)
              .value("dotsA", dotsA, dotsA >= 1, "1 or more", err::kPrintOutMorvellVariable)
              .value("dotsB", dotsB, dotsB >= 1, "1 or more", err::kPrintOutMorvellVariable)
              .value("form", form, form == 0 || form == 1, "0 or 1", err::kPrintOutMorvellVariable)
              .that(form == 0 || name != nullptr, err::kPrintOutMorvellVariable,
                    "form 1 needs a name")
              .noCommandBytes("name", form == 1 ? name : nullptr, err::kPrintOutMorvellVariable)
              .result())
    return rc;
  JobPlan plan;
  plan.context = context;
  plan.dotsA = dotsA;
  plan.dotsB = dotsB;
  // Tested in writeJob against graph_buf, whose bytes are not part of the joined job.
  plan.graphLimit = kMorvellGraphLimit;
  std::string trailer;
  if (form == 0) {
    appendCopiesAndQuantity(trailer, copies, quantity);
    appendOptionLines(d, trailer);
    trailer += "E\r\n";
    // With form 0, keep other than 0 clears the buffers only if label_printed is already 1.
    plan.clear = keep == 0 ? ClearRule::Always : ClearRule::IfPrinted;
  } else {
    // Form 1 ends with "X" and a line naming the form instead of "E". Only the exact name
    // "READER", in capitals, also gets the copies and quantity lines; for other names both values
    // are checked but not sent.
    if (std::strcmp(name, "READER") == 0) appendCopiesAndQuantity(trailer, copies, quantity);
    appendOptionLines(d, trailer);
    trailer += "X\r\n";
    // Module 0 selects "sA" and any other value "sB", so module 0 and name "READER" give
    // "sAREADER\r\n".
    trailer += module == 0 ? "sA" : "sB";
    trailer += name;
    trailer += cmd::kCrLf;
    plan.clear = ClearRule::IfPrinted;
  }
  plan.trailer = trailer;
  return writeJob(d, plan, caption::kPrintOutMorvell);
}

namespace {

int queueCommand(Driver& d, const char* command, const wchar_t* caption) {
  if (int rc = Checks(d, caption).open().result()) return rc;
  // Goes straight into send_buf, so the command comes ahead of the label that a later print call
  // joins behind it.
  return AppendToSend(d, std::string_view(command));
}

}  // namespace

int feedLabel(Driver& d) {
  return queueCommand(d, cmd::kFeedLabel, caption::kFeedLabel);
}

int clearMemory(Driver& d) {
  return queueCommand(d, cmd::kClearModuleB, caption::kClearMemory);
}

int clearMemoryEx(Driver& d, int module) {
  if (int rc = Checks(d, caption::kClearMemoryEx).open().result()) return rc;
  // The index is the module number, and the order is not alphabetical: 0 sends C, 1 sends A and 2
  // sends B, the same command as clearMemory.
  static constexpr const char* kCommands[3] = {cmd::kClearModuleC, cmd::kClearModuleA,
                                               cmd::kClearModuleB};
  if (!inRange(module, 0, 2)) return module;
  return AppendToSend(d, std::string_view(kCommands[module]));
}

}  // namespace kova::core
