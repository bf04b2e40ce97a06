// A connection on a recording port and the first job it prints: the queued system commands,
// the label head with its format lines, the records and the trailer of one label.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/connection.h"
#include "core/job.h"
#include "support/escape.h"

namespace kova::test {

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(core::createPrn(d, 1, u"/dev/ttyS0"), 0); }

  // The bytes of the last job written, escaped; empty when nothing was written.
  std::string lastJob() const {
    return t.rec->writes.empty() ? std::string() : escaped(t.rec->writes.back().bytes);
  }
  // Prints one copy of one label and gives its bytes.
  std::string printed() {
    EXPECT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
    return lastJob();
  }
  static std::string firstJob(const std::string& sends, const std::string& sets,
                              const std::string& records = "",
                              const std::string& trailer = "^01\r\nQ0001\r\nE\r\n") {
    return escaped("\x02Q\r\n" + sends + "\x02L\r\n" + sets + "D11\r\n" + records + trailer);
  }

  RecordingDriver t;
  Driver& d = t.d;
};

}  // namespace kova::test
