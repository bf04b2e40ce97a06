// Faces by family through fontconfig, with the library's own configuration (the process-wide
// one stays the host's), loaded at the first look-up.
#include "platform/face_finder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

namespace kova::platform {

namespace {

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

struct FaceFinder::State {
  FcConfig* config = nullptr;
  ~State() {
    if (config) FcConfigDestroy(config);
  }
};

FaceFinder::FaceFinder() : state_(std::make_unique<State>()) {}

FaceFinder::~FaceFinder() = default;

// Families that fontconfig only falls back to (its weak defaults) do not count as found.
FaceLocation FaceFinder::find(const std::string& family, int weight, bool italic) {
  FaceLocation where;
  if (!state_->config) state_->config = FcInitLoadConfigAndFonts();
  if (!state_->config) return where;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return where;
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(state_->config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  std::vector<std::string> accepted;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    if (value.type == FcTypeString && binding != FcValueBindingWeak)
      accepted.push_back(lowerAscii(reinterpret_cast<const char*>(value.u.s)));
  }

  FcResult result;
  FcPattern* match = FcFontMatch(state_->config, pattern, &result);
  if (match) {
    bool known = family.empty();
    FcChar8* name = nullptr;
    for (int i = 0; !known && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      known = std::find(accepted.begin(), accepted.end(),
                        lowerAscii(reinterpret_cast<const char*>(name))) != accepted.end();
    FcChar8* file = nullptr;
    int index = 0;
    if (known && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      where.file = reinterpret_cast<const char*>(file);
      where.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return where;
}

FaceLocation FaceFinder::file(const std::string& path) {
  return FaceLocation{path, 0, nullptr};
}

bool isFontFilePath(std::string_view request) {
  return request.find('/') != std::string_view::npos;
}

}  // namespace kova::platform
