// The fixture of the tests that build whole label jobs: a driver whose port records every write,
// with a connection opened, the job one printed label makes, the expected form of such a job, and
// the messages the driver shows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/driver.h"
#include "support/escape.h"

namespace kova::test {

// The bytes of the first job of a connection as K_Print_Out(0, 1, 1, 1, 1) writes it: the
// system commands queued ahead of the label, the label head with its format lines, the D line,
// the records and the trailer of one copy of one label.
std::string firstJobBytes(const std::string& sends, const std::string& sets,
                          const std::string& records = "",
                          const std::string& trailer = "^01\r\nQ0001\r\nE\r\n");

class LabelJob : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  // Opens the connection (again): the next job is the first of a connection, with STX "Q".
  void open(int selection = 1, const char16_t* name = u"/dev/ttyS0");
  // Prints one copy of one label (K_Print_Out(0, 1, 1, 1, 1)) and gives the job that call
  // wrote, escaped for readable failures; "<nothing written>" when it wrote none.
  std::string printed();
  // The same job as it was written.
  std::string printedBytes();
  // The last job written, escaped; empty when none was.
  std::string lastJob() const;
  // Shows every later message of the driver (the debug dialog switched on) and collects them.
  Messages& showMessages();

  // Expected jobs, escaped as printed() gives them: the first job of a connection holding
  // exactly these records, and the first job with queued commands and format lines as well.
  static std::string jobWith(const std::string& records) { return firstJob("", "", records); }
  static std::string firstJob(const std::string& sends, const std::string& sets,
                              const std::string& records = "",
                              const std::string& trailer = "^01\r\nQ0001\r\nE\r\n") {
    return escaped(firstJobBytes(sends, sets, records, trailer));
  }

  RecordingDriver t;
  Driver& d = t.d;
  platform::Recording& rec = *t.rec;
  Messages messages;
};

}  // namespace kova::test
