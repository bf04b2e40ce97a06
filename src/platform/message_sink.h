// Where the library's messages go when the host has installed no message handler.
#pragma once

namespace kova::platform {

// Shows a message: a line "caption: text" on standard error on POSIX systems; on Windows a
// modal message box without owner window, with an OK button and the icon of `style` (16 stop,
// 48 exclamation, 64 information), returning once it is dismissed.
void showDefaultMessage(const wchar_t* text, const wchar_t* caption, int style);

}  // namespace kova::platform
