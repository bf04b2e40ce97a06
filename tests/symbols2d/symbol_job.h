// A recording driver with an open connection, and the job that one printed label makes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/connection.h"
#include "core/job.h"
#include "support/escape.h"

namespace kova::test {

// The job of K_Print_Out(0, 1, 1, 1, 1) around the given records.
inline std::string labelJob(const std::string& records) {
  return "\x02Q\r\n\x02L\r\nD11\r\n" + records + "^01\r\nQ0001\r\nE\r\n";
}

class SymbolJob : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(core::createPrn(d, 0, u"label.kova"), 0); }
  // A fresh connection, whose first job starts with STX "Q" again (for tables of cases).
  void reopen() {
    core::closePrn(d);
    ASSERT_EQ(core::createPrn(d, 0, u"label.kova"), 0);
  }

  // Prints the label and returns the job, escaped for readable failures.
  std::string printed() {
    const size_t before = rd.rec->writes.size();
    EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
    if (rd.rec->writes.size() != before + 1) return "<nothing written>";
    return escaped(rd.rec->writes.back().bytes);
  }
  // The expected job, escaped the same way.
  static std::string job(const std::string& records) { return escaped(labelJob(records)); }

  RecordingDriver rd;
  Driver& d = rd.d;
};

}  // namespace kova::test
