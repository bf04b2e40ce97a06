/*
 * Builds expected jobs as text and prints real ones through the recording driver, so that tests
 * can compare the two.
 */
#include "support/label_job.h"

#include "core/connection.h"
#include "core/job.h"

namespace kova::test {

std::string firstJobBytes(const std::string& sends, const std::string& sets,
                          const std::string& records, const std::string& trailer) {
  return "\x02Q\r\n" + sends + "\x02L\r\n" + sets + "D11\r\n" + records + trailer;
}

void LabelJob::open(int selection, const char16_t* name) {
  ASSERT_EQ(core::createPrn(d, selection, name), 0);
}

std::string LabelJob::printedBytes() {
  const size_t before = rec.writes.size();
  EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  // The print must make exactly one write; none or several both give the marker text, which then
  // fails the comparison.
  if (rec.writes.size() != before + 1) return "<nothing written>";
  return rec.writes.back().bytes;
}

std::string LabelJob::printed() {
  const size_t before = rec.writes.size();
  const std::string job = printedBytes();
  return rec.writes.size() == before + 1 ? escaped(job) : job;
}

std::string LabelJob::lastJob() const {
  return rec.writes.empty() ? std::string() : escaped(rec.writes.back().bytes);
}

Messages& LabelJob::showMessages() {
  messages.attach(d);
  // Attaching the handler is not enough: the debug dialog is switched on as well.
  d.debug_dialog = 1;
  return messages;
}

}  // namespace kova::test
