#include "platform/user_folder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kova::platform {

namespace {

// True when the folder at path may hold the library's files: a directory itself (not a link),
// owned by this user, that no one else can write to.
bool isPrivateFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// True when no one else can replace what is in the folder: owned by this user or by root, and
// writable by others only with the sticky bit (as /tmp). A link to such a folder is followed.
bool isSafeParent(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         (st.st_uid == geteuid() || st.st_uid == 0) &&
         ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

void makeFolder(const std::string& path) {
  mkdir(path.c_str(), 0700);
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string temporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp == '/' && isSafeParent(tmp)) return tmp;
  return "/tmp";
}

// Removes the files of a folder, then the folder.
void removeFolder(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      unlink((path + "/" + e->d_name).c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// The folder used in place of a per-user folder that cannot be had or is not safe: a private
// temporary folder, made once for the process and removed with its files at its end.
class StandInFolder {
 public:
  ~StandInFolder() {
    if (!path_.empty()) removeFolder(path_);
  }
  std::string get() {
    std::lock_guard<std::mutex> lock(mu_);
    if (path_.empty() || !isPrivateFolder(path_)) {
      std::string templ = temporaryBase() + "/winkova-XXXXXX";
      path_ = mkdtemp(templ.data()) ? templ : std::string();
    }
    return path_;
  }

 private:
  std::mutex mu_;
  std::string path_;
};

std::string standInFolder() {
  static StandInFolder folder;
  return folder.get();
}

}  // namespace

std::string userFolder() {
  std::string cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    cache = xdg;
  } else {
    const std::string home = homeFolder();
    if (home.empty()) return standInFolder();
    cache = home + "/.cache";
  }
  makeFolder(cache);
  const std::string folder = cache + "/winkova";
  makeFolder(folder);
  // An existing folder is taken only as the folder the library would have made.
  if (isSafeParent(cache) && isPrivateFolder(folder)) return folder;
  return standInFolder();
}

PrivateFolder::PrivateFolder() {
  std::string base = userFolder();
  if (base.empty()) base = temporaryBase();
  std::string templ = base + "/call-XXXXXX";
  if (mkdtemp(templ.data())) path_ = templ;
}

PrivateFolder::~PrivateFolder() {
  if (!path_.empty()) removeFolder(path_);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<size_t>(n));
  }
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
