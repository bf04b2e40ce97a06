/*
 * Holds what the rest of the library shares through a Driver: component states, host handlers and
 * the last refusal. Refusals end in fail, which stores them and returns the code; explain may
 * supply a detail first. Progress of a write comes back from the ports through a callback set at
 * construction.
 */
#include "core/driver.h"

#include "platform/message_sink.h"
#include "platform/progress_bar.h"

namespace kova {

Driver::Driver() : Driver(platform::systemPortOpener()) {}

Driver::Driver(std::shared_ptr<platform::PortOpener> opener) : ports(std::move(opener)) {
  wireProgress();
}

Driver::~Driver() {
  // The body runs before the members are destroyed, so the progress callback can still use them
  // during this close.
  ports.ChanClose();
}

void Driver::openComponents() {
  for (auto& c : components_)
    if (c) c->onOpen();
}

void Driver::closeComponents() {
  for (auto& c : components_)
    if (c) c->onClose();
}

void Driver::showMessage(const wchar_t* text, const wchar_t* caption, MessageStyle style) {
  if (message_handler_) {
    message_handler_(text, caption, static_cast<int>(style), message_user_);
    return;
  }
  platform::showDefaultMessage(text, caption, static_cast<int>(style));
}

int Driver::fail(const Failure& failure, const wchar_t* caption, MessageStyle style) {
  last_error_.function = caption ? caption : L"";
  last_error_.code = failure.code;
  const CodeInfo* info = findCode(failure.code);
  // A silent code still gets the list's text in the last error, but only the failure's own message
  // is ever shown.
  const wchar_t* message = failure.message ? failure.message : info ? info->text : nullptr;
  last_error_.message = message ? message : L"";
  last_error_.detail = std::move(pending_detail_);
  // A moved-from string has no certain content; clearing it keeps this detail out of the next
  // refusal.
  pending_detail_.clear();
  if (debug_dialog == 1 && failure.message) showMessage(failure.message, caption, style);
  return failure.code;
}

int Driver::failWith(const Failure& failure, std::wstring_view argument, const wchar_t* caption,
                     MessageStyle style) {
  std::wstring message = failure.message ? failure.message : L"";
  const size_t at = message.find(L"%s");
  if (at != std::wstring::npos) message.replace(at, 2, argument);
  Failure shown = failure;
  // Points into the local message, which lives until fail has copied and shown it.
  shown.message = failure.message ? message.c_str() : nullptr;
  return fail(shown, caption, style);
}

int Driver::failNoLibrary(const char* library, const wchar_t* caption) {
  explain(platform::cannotLoad(library));
  return fail(err::kNoLibrary, caption);
}

void Driver::setMessageHandler(KovaMessageHandler handler, void* user) {
  message_handler_ = handler;
  message_user_ = handler ? user : nullptr;
}

void Driver::setProgressHandler(KovaProgressHandler handler, void* user) {
  progress_handler_ = handler;
  progress_user_ = handler ? user : nullptr;
}

void Driver::wireProgress() {
  // The callback keeps this pointer, which stays valid because a Driver cannot be copied or moved.
  ports.setProgress([this](uint64_t written, uint64_t total) {
    if (progress_handler_) {
      progress_handler_(written, total, progress_user_);
    } else if (ports.dialogShown() && total > platform::kProgressBarMinJob &&
               platform::stderrIsTerminal()) {
      platform::drawProgressBar(written, total);
    }
  });
}

}  // namespace kova
