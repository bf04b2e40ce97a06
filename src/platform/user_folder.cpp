/*
 * Finds or creates the per-user cache folder and builds two things on it: folders that live as
 * long as one object, and files that appear under their final name only when complete.
 * userFolder() reports failure as an empty string; PrivateFolder then falls back to a temporary
 * folder, while writeUserFileAtomically gives up.
 */
#include "platform/user_folder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kova::platform {

namespace {

bool makeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st {};
  // EEXIST is also set when a plain file has the name, so stat decides. errno is tested first,
  // before stat can change it.
  return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string userFolder() {
  std::string cache;
  // A relative or empty value is ignored, and the folder under the home is used.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    cache = xdg;
  } else {
    const std::string home = homeFolder();
    if (home.empty()) return {};
    cache = home + "/.cache";
  }
  // mkdir makes one level only, so the parent has to exist before the subfolder.
  if (!makeFolder(cache)) return {};
  const std::string folder = cache + "/winkova";
  if (!makeFolder(folder)) return {};
  return folder;
}

PrivateFolder::PrivateFolder() {
  std::string base = userFolder();
  if (base.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    base = tmp && *tmp == '/' ? tmp : "/tmp";
  }
  std::string templ = base + "/call-XXXXXX";
  // mkdtemp replaces the X's inside templ. On failure path_ stays empty, which ok() and the
  // destructor take as no folder.
  if (mkdtemp(templ.data())) path_ = templ;
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  if (DIR* dir = opendir(path_.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      // unlink does not remove directories, so the folder must stay flat for the final rmdir to
      // succeed.
      unlink((path_ + "/" + e->d_name).c_str());
    }
    closedir(dir);
  }
  rmdir(path_.c_str());
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  // Being in the same folder keeps both names on one file system, which rename needs to replace
  // the target in one step.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    // A write may be partial: if 4 of 10 bytes go out, the next round sends the remaining 6.
    if (ok) bytes.remove_prefix(static_cast<size_t>(n));
  }
  // close stands first so that it runs even after a failed write, and its own error also counts.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

bool writeUserFileAtomically(std::string_view name, std::string_view bytes) {
  const std::string plain(name);
  if (!isPlainFileName(plain)) return false;
  const std::string folder = userFolder();
  return !folder.empty() && writeFileAtomically(folder + "/" + plain, bytes);
}

bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find("..") == std::string::npos &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace kova::platform
