// Test helpers: readable forms of job bytes, and drivers that record what they write.
#pragma once

#include <memory>
#include <string>

#include "core/driver.h"
#include "support/recording_port.h"

namespace kova::test {

// Bytes as readable text: printable ASCII as it is, everything else as \r, \n or \xNN.
std::string escaped(const std::string& bytes);

// A driver whose port records every write.
struct RecordingDriver {
  std::shared_ptr<platform::Recording> rec = std::make_shared<platform::Recording>();
  Driver d{std::make_shared<platform::RecordingOpener>(rec)};
};

// Collects the messages a driver shows.
struct Messages {
  struct Message {
    std::wstring text;
    std::wstring caption;
    int style;
  };
  std::vector<Message> shown;
  static void KOVA_CALL handler(const wchar_t* text, const wchar_t* caption, int style, void* user);
  void attach(Driver& d) { d.setMessageHandler(&Messages::handler, this); }
};

}  // namespace kova::test
