// The driver: all state of the library, one connection and one label under construction.
// The exported functions use one process-wide Driver; tests make their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "codes/codes.h"
#include "core/buffers.h"
#include "core/component.h"
#include "kova/kova.h"
#include "platform/codepage.h"
#include "platform/library_functions.h"
#include "platform/port.h"

namespace kova {

// The last refusal of a driver, in full: the function (its caption), the code, the message, and
// what was wrong (an argument with its value and valid values, or the system's reason).
struct LastError {
  std::wstring function;
  int code = 0;
  std::wstring message;
  std::string detail;  // UTF-8
};

// One line emitted after the Q line of every job while its slot is enabled.
struct OptionSlot {
  bool enabled = false;
  char text[12] = {};
};

class Driver {
 public:
  static constexpr uint32_t kCommandBufSize = 30000;
  static constexpr uint32_t kSetBufSize = 1000;
  static constexpr uint32_t kAfterBufSize = 2000;

  // A driver whose ports are the system's.
  Driver();
  // A driver whose ports come from the given opener (for example a recording one).
  explicit Driver(std::shared_ptr<platform::PortOpener> opener);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // ---- buffers
  GrowingBuffer send_buf;
  GrowingBuffer graph_buf;
  FixedBuffer command_buf{kCommandBufSize, false};
  FixedBuffer set_buf{kSetBufSize, false};
  FixedBuffer after_buf{kAfterBufSize, true};

  // ---- fields
  int debug_dialog = 0;
  int port_selection = 0;
  uint16_t job_number = 0;
  int label_printed = 0;
  int logic_mode = 0;
  OptionSlot option_slots[3];
  int usb_count = 0;
  int net_count = 0;
  // Where the label under construction starts in send_buf: after the opening commands of the
  // connection, or 0 once a job has been written.
  GrowingBuffer::Mark label_start = 0;
  // Connect and no-progress limits of the ports, in milliseconds.
  int connect_ms = 5000;
  int write_ms = 5000;

  // ---- component state
  // The state of a component (a ComponentState with its slot as T::kSlot), made on first use.
  template <typename T>
  T& state() {
    std::unique_ptr<ComponentState>& slot = components_[static_cast<int>(T::kSlot)];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
  }
  // Passes an open or a close on to every component state made so far.
  void openComponents();
  void closeComponents();

  // ---- platform
  platform::PortLibrary ports;
  platform::CodePageConverter codepage;
  // The outside libraries that drawing text, symbols and pictures needs, loaded at first use.
  platform::Libraries libraries;
  // The UTF-8 text of the last UTF8Convert, valid until the next call.
  std::string utf8_scratch;
  // The version text of K_Get_DLL_Version, valid for the life of the driver.
  std::wstring version_text;
  // The text of K_Get_Last_Error, valid until its next call.
  std::wstring last_error_text;
  // Largest size a growing buffer may take; lower it to test running out of memory.
  uint64_t growing_limit = UINT32_MAX;

  // True between an open and the next close: the fixed buffers exist.
  bool isOpen() const { return command_buf.allocated(); }

  // ---- messages and progress
  // Shows a message through the message handler (or on standard error).
  void showMessage(const wchar_t* text, const wchar_t* caption, MessageStyle style);
  // Reports a failure: keeps it as the last error (with the detail explained just before),
  // shows its message while debug_dialog is 1, and returns its code.
  int fail(const Failure& failure, const wchar_t* caption,
           MessageStyle style = MessageStyle::Exclamation);
  // The same for a message with a "%s", shown with the argument in its place.
  int failWith(const Failure& failure, std::wstring_view argument, const wchar_t* caption,
               MessageStyle style = MessageStyle::Exclamation);
  // Reports that a library the function needs cannot be loaded (3085, naming it).
  int failNoLibrary(const char* library, const wchar_t* caption);
  // Says what the refusal that follows is about (taken by the next fail).
  void explain(std::string detail) { pending_detail_ = std::move(detail); }
  const LastError& lastError() const { return last_error_; }
  void setMessageHandler(KovaMessageHandler handler, void* user);
  void setProgressHandler(KovaProgressHandler handler, void* user);

 private:
  void wireProgress();

  std::unique_ptr<ComponentState> components_[static_cast<int>(ComponentSlot::Count)];
  LastError last_error_;
  std::string pending_detail_;
  KovaMessageHandler message_handler_ = nullptr;
  void* message_user_ = nullptr;
  KovaProgressHandler progress_handler_ = nullptr;
  void* progress_user_ = nullptr;
};

}  // namespace kova
