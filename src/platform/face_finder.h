// Finding a font face by family name, weight and slant (fontconfig on POSIX systems, GDI on
// Windows), or by a font file's path. The faces found are drawn by FreeType.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/library_functions.h"

namespace kova::platform {

// Where a face is: a font file FreeType opens by path, or the file's bytes in memory (then
// `file` is a name that stands for them), and the face's index in a collection. An empty file
// when no face answers the request, or (with the name in `missing_library`) when the library
// that finds faces cannot be loaded.
struct FaceLocation {
  std::string file;
  int index = 0;
  std::shared_ptr<const std::string> bytes;
  const char* missing_library = nullptr;
};

class FaceFinder {
 public:
  // Takes the library that finds faces (fontconfig on POSIX systems) from `libraries`, at the
  // first look-up by family.
  explicit FaceFinder(Libraries libraries);
  ~FaceFinder();
  FaceFinder(const FaceFinder&) = delete;
  FaceFinder& operator=(const FaceFinder&) = delete;

  // The face of a family (UTF-8; empty: the default face) at a weight (1 to 1000) and slant.
  // A family the system only falls back from (to some other family) is not found;
  // metric-compatible aliases are.
  FaceLocation find(const std::string& family, int weight, bool italic);
  // The face of a font file named by a caller's path (UTF-8).
  FaceLocation file(const std::string& path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// True when a face request names a font file rather than a family.
bool isFontFilePath(std::string_view request);

}  // namespace kova::platform
