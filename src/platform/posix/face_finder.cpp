// Faces by family through fontconfig, with the library's own configuration (the process-wide
// one stays the host's), loaded at the first look-up.
#include "platform/face_finder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

// clang-format off
#define KOVA_FONTCONFIG_FUNCTIONS(X) \
  X(FcInitLoadConfigAndFonts) \
  X(FcConfigDestroy) \
  X(FcConfigSubstitute) \
  X(FcDefaultSubstitute) \
  X(FcFontMatch) \
  X(FcPatternCreate) \
  X(FcPatternDestroy) \
  X(FcPatternAddString) \
  X(FcPatternAddInteger) \
  X(FcPatternGetWithBinding) \
  X(FcPatternGetString) \
  X(FcPatternGetInteger) \
  X(FcWeightFromOpenType)
// clang-format on

namespace kova::platform {

namespace {

struct Fontconfig {
  static constexpr char kName[] = "libfontconfig.so.1";
  KOVA_LIBRARY_TABLE(KOVA_FONTCONFIG_FUNCTIONS)
};

// Only A to Z change, independent of the locale; the bytes of other UTF-8 letters stay as they
// are, so accented capitals still differ from their small forms.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

struct FaceFinder::State {
  Libraries libraries;
  const Fontconfig* fc = nullptr;
  FcConfig* config = nullptr;
  // The destructor's body runs before the members are destroyed, so libraries still exists for
  // this call. A config is only ever made through fc, so fc is set whenever config is.
  ~State() {
    if (config) fc->FcConfigDestroy(config);
  }
};

FaceFinder::FaceFinder(Libraries libraries) : state_(std::make_unique<State>()) {
  state_->libraries = std::move(libraries);
}

FaceFinder::~FaceFinder() = default;

// Families that fontconfig only falls back to (its weak defaults) do not count as found.
FaceLocation FaceFinder::find(const std::string& family, int weight, bool italic) {
  FaceLocation where;
  // A failed load leaves fc null, so the next look-up asks again. The same holds for the
  // configuration.
  if (!state_->fc) state_->fc = state_->libraries.get<Fontconfig>();
  if (!state_->fc) {
    where.missing_library = Fontconfig::kName;
    // Only this return names a library; the later failures give no reason.
    return where;
  }
  const Fontconfig& fc = *state_->fc;
  if (!state_->config) state_->config = fc.FcInitLoadConfigAndFonts();
  if (!state_->config) return where;
  FcPattern* pattern = fc.FcPatternCreate();
  if (!pattern) return where;
  if (!family.empty())
    fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The caller's weight is on the OpenType scale and fontconfig has its own: 400 becomes 80 and
  // 700 becomes 200.
  fc.FcPatternAddInteger(pattern, FC_WEIGHT, fc.FcWeightFromOpenType(weight));
  fc.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to come before the match. This one also adds the configured aliases,
  // whose bindings the loop below reads.
  fc.FcConfigSubstitute(state_->config, pattern, FcMatchPattern);
  fc.FcDefaultSubstitute(pattern);

  std::vector<std::string> accepted;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0;
       fc.FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    // The list ends up with the requested family and the aliases bound more than weakly to it. If
    // the configuration ties family A to B with a strong binding, a match on B counts as finding
    // A.
    if (value.type == FcTypeString && binding != FcValueBindingWeak)
      accepted.push_back(lowerAscii(reinterpret_cast<const char*>(value.u.s)));
  }

  FcResult result;
  // The match is merely the nearest font, which may be of an unrelated family, hence the check of
  // its names.
  FcPattern* match = fc.FcFontMatch(state_->config, pattern, &result);
  if (match) {
    // With no family requested, whatever matches is accepted.
    bool known = family.empty();
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance in different languages, and one accepted
    // name is enough.
    for (int i = 0; !known && fc.FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch;
         ++i)
      known = std::find(accepted.begin(), accepted.end(),
                        lowerAscii(reinterpret_cast<const char*>(name))) != accepted.end();
    FcChar8* file = nullptr;
    int index = 0;
    if (known && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The index picks the face in a collection file and stays 0 if the pattern has none. The
      // file text belongs to match, so it is taken before match is destroyed.
      fc.FcPatternGetInteger(match, FC_INDEX, 0, &index);
      where.file = reinterpret_cast<const char*>(file);
      where.index = index;
    }
    fc.FcPatternDestroy(match);
  }
  fc.FcPatternDestroy(pattern);
  return where;
}

// The path is not checked here, and the first face of the file is chosen.
FaceLocation FaceFinder::file(const std::string& path) {
  return FaceLocation{path, 0, nullptr};
}

bool isFontFilePath(std::string_view request) {
  // A single slash decides: "./a.ttf" is a path, while "a.ttf" is looked up as a family.
  return request.find('/') != std::string_view::npos;
}

}  // namespace kova::platform
