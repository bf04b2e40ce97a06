// The per-user folder of the library ($XDG_CACHE_HOME/winkova, by default ~/.cache/winkova),
// and private folders inside it for the files of one call.
#pragma once

#include <string>
#include <string_view>

namespace kova::platform {

// The folder, made (mode 0700) when missing. An existing one is used only when it is a
// directory itself (not a link), owned by the user and writable by no one else, in a folder
// that no one else can write to; otherwise, as when there is no home, a private temporary
// folder made once for the process stands in for it. Empty when not even that can be had.
std::string userFolder();

// A folder of its own for one call, made inside the per-user folder (or the system's temporary
// folder when that cannot be had) and removed, with every file in it, when the object goes.
class PrivateFolder {
 public:
  PrivateFolder();
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes bytes to path: first to a unique temporary name beside it, then renamed into place,
// so that a reader never sees a half-written file. False when nothing was written.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// The same for the file `name` of the per-user folder; name must be a plain file name.
bool writeUserFileAtomically(std::string_view name, std::string_view bytes);

// True when a caller's name is a plain file name: not empty, not ".", no path separator, no
// "..", no NUL. Names from callers that become part of a path must pass this.
bool isPlainFileName(const std::string& name);

}  // namespace kova::platform
