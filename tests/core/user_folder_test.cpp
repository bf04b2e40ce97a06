// The per-user folder: made private when missing, taken only when it is a private folder of
// the user's own, and otherwise replaced by a private temporary folder, as a careful program
// treats a folder of secrets.
#include "platform/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace kova {
namespace {

// Points XDG_CACHE_HOME at a folder of the test's own for the object's life.
class CacheHome {
 public:
  CacheHome() {
    const char* old = std::getenv("XDG_CACHE_HOME");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    char templ[] = "/tmp/kova-cache-XXXXXX";
    root_ = mkdtemp(templ) ? templ : "";
    cache_ = root_ + "/cache";
    mkdir(cache_.c_str(), 0700);
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
  }
  ~CacheHome() {
    if (hadOld_)
      setenv("XDG_CACHE_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
  }
  const std::string& root() const { return root_; }
  const std::string& cache() const { return cache_; }
  std::string folder() const { return cache_ + "/winkova"; }

 private:
  bool hadOld_ = false;
  std::string old_;
  std::string root_;
  std::string cache_;
};

// A directory itself, owned by this user, mode 0700.
bool isPrivate(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 07777) == 0700;
}

TEST(UserFolder, MadePrivateWhenMissingAndTakenWhenItIsPrivate) {
  struct Case {
    const char* what;
    std::function<void(const CacheHome&)> make;
    unsigned mode;  // of the folder afterwards
  };
  const Case cases[] = {
      {"missing", [](const CacheHome&) {}, 0700},
      {"mode 0700", [](const CacheHome& h) { mkdir(h.folder().c_str(), 0700); }, 0700},
      {"mode 0755",
       [](const CacheHome& h) {
         mkdir(h.folder().c_str(), 0700);
         chmod(h.folder().c_str(), 0755);
       },
       0755},
      {"in a sticky folder open to all",
       [](const CacheHome& h) { chmod(h.cache().c_str(), 01777); }, 0700},
  };
  for (const Case& c : cases) {
    CacheHome home;
    c.make(home);
    EXPECT_EQ(platform::userFolder(), home.folder()) << c.what;
    struct stat st {};
    ASSERT_EQ(lstat(home.folder().c_str(), &st), 0) << c.what;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
  }
}

TEST(UserFolder, AFolderOthersCanReachIsNotTaken) {
  struct Case {
    const char* what;
    std::function<bool(const CacheHome&)> make;  // false: could not be set up
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"mode 0777",
       [](const CacheHome& h) {
         return mkdir(h.folder().c_str(), 0700) == 0 && chmod(h.folder().c_str(), 0777) == 0;
       }},
      {"group-writable",
       [](const CacheHome& h) {
         return mkdir(h.folder().c_str(), 0700) == 0 && chmod(h.folder().c_str(), 0770) == 0;
       }},
      {"owned by another user",
       [](const CacheHome& h) {
         return mkdir(h.folder().c_str(), 0700) == 0 &&
                chown(h.folder().c_str(), geteuid() + 4242, getegid()) == 0;
       },
       true},
      {"a link to a private folder",
       [](const CacheHome& h) {
         const std::string target = h.root() + "/elsewhere";
         return mkdir(target.c_str(), 0700) == 0 &&
                symlink(target.c_str(), h.folder().c_str()) == 0;
       }},
      {"a file",
       [](const CacheHome& h) { return bool(std::ofstream(h.folder()) << "not a folder"); }},
      {"in a folder open to all",
       [](const CacheHome& h) {
         return mkdir(h.folder().c_str(), 0700) == 0 && chmod(h.cache().c_str(), 0777) == 0;
       }},
  };
  std::string standIn;
  for (const Case& c : cases) {
    CacheHome home;
    if (!c.make(home)) {
      // Giving a folder to another user needs root: without it that case is left out.
      if (!c.needsRoot || geteuid() == 0) ADD_FAILURE() << c.what << ": could not be set up";
      continue;
    }
    const std::string got = platform::userFolder();
    EXPECT_NE(got, home.folder()) << c.what;
    EXPECT_TRUE(isPrivate(got)) << c.what << ": " << got;
    // One stand-in for the process.
    if (standIn.empty()) standIn = got;
    EXPECT_EQ(got, standIn) << c.what;
    // Files of the library, and folders of one call, go there too.
    ASSERT_TRUE(platform::writeUserFileAtomically("commfont.tmp", "bytes")) << c.what;
    std::ifstream in(got + "/commfont.tmp");
    EXPECT_TRUE(in.good()) << c.what;
    platform::PrivateFolder call;
    ASSERT_TRUE(call.ok()) << c.what;
    EXPECT_EQ(call.path().rfind(got + "/call-", 0), 0u) << c.what << ": " << call.path();
  }
  // The target of the link was never written.
  CacheHome home;
  const std::string target = home.root() + "/elsewhere";
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), home.folder().c_str()), 0);
  ASSERT_TRUE(platform::writeUserFileAtomically("commfont.tmp", "bytes"));
  EXPECT_FALSE(std::ifstream(target + "/commfont.tmp").good());
}

}  // namespace
}  // namespace kova
