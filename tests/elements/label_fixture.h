// A connection on a recording port, and the job it prints: the label head, the records the test
// added and the trailer of one copy of one label.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/connection.h"
#include "core/job.h"
#include "support/escape.h"

namespace kova::test {

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(core::createPrn(d, 1, u"/dev/ttyS0"), 0); }

  // The job printed now, escaped for readable comparison.
  std::string printed() {
    EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
    return t.rec->writes.empty() ? std::string() : escaped(t.rec->writes.back().bytes);
  }
  // The first job of a connection holding exactly these records.
  static std::string jobWith(const std::string& records) {
    return escaped("\x02Q\r\n\x02L\r\nD11\r\n" + records + "^01\r\nQ0001\r\nE\r\n");
  }

  RecordingDriver t;
  Driver& d = t.d;
};

}  // namespace kova::test
