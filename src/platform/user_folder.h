// The current user's folder for the library's temporary files, and atomic writes into it.
#pragma once

#include <string>
#include <string_view>

namespace kova::platform {

// $XDG_CACHE_HOME/winkova, or ~/.cache/winkova when XDG_CACHE_HOME is unset or not absolute.
// Created with mode 0700 when missing. Empty when no folder could be had.
std::string userFolder();

// Writes bytes to the file `name` of the user folder: first to a unique temporary name there,
// then renamed into place, so that a reader never sees a half-written file. `name` may not
// hold a path separator or "..". False when nothing was written.
bool writeUserFileAtomically(std::string_view name, std::string_view bytes);

}  // namespace kova::platform
