// State of the rendered text kept by the driver: the FreeType library and the faces opened so
// far, with the answers of earlier face look-ups.
#pragma once

#include <map>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcConfig;

namespace kova::fonts {

// Where a look-up found its face: a font file and the face's index in it; an empty file when
// no face answers the request.
struct FaceLocation {
  std::string file;
  int index = 0;
};

struct FontsState {
  FT_LibraryRec_* library = nullptr;
  // The library's own fontconfig configuration (the process-wide one stays the host's).
  _FcConfig* config = nullptr;
  // Open faces by file and index.
  std::map<std::pair<std::string, int>, FT_FaceRec_*> faces;
  // Earlier look-ups by family, weight and slant.
  std::map<std::string, FaceLocation> lookups;

  FontsState() = default;
  FontsState(const FontsState&) = delete;
  FontsState& operator=(const FontsState&) = delete;
  ~FontsState() { release(); }

  // A close releases the faces and the library; they are opened again when next needed.
  void onClose() { release(); }
  void release();
};

}  // namespace kova::fonts
