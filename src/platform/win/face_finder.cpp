// Faces by family through GDI: the family must be one GDI knows (its own fonts and the
// substitutes it lists under the family's name); the face GDI picks for the weight and slant is
// read back as its font file's bytes and drawn by FreeType. Where GDI only simulates bold or
// italic, the regular face comes back and FreeType synthesises the style, as on other systems.
#include "platform/face_finder.h"

#include <windows.h>

#include <vector>

#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

// The tag GetFontData takes for the whole file of a font collection.
constexpr DWORD kCollectionTag = 0x66637474;  // "ttcf", bytes reversed
// GDI face names are at most 31 characters.
constexpr size_t kMaxFaceName = LF_FACESIZE - 1;

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

std::string fontData(HDC dc, DWORD table) {
  const DWORD size = GetFontData(dc, table, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  std::string bytes(size, '\0');
  if (GetFontData(dc, table, 0, bytes.data(), size) != size) return {};
  return bytes;
}

uint32_t read32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<unsigned char>(b[at + 3]);
}

// The index in a collection of the face whose own tables begin with `face`: the face whose
// table directory in the collection has the same bytes. -1 when none has.
int faceIndex(const std::string& collection, const std::string& face) {
  if (collection.size() < 12 || face.size() < 12) return -1;
  const size_t tables = static_cast<size_t>(static_cast<unsigned char>(face[4])) << 8 |
                        static_cast<unsigned char>(face[5]);
  const size_t directory = 12 + 16 * tables;
  if (face.size() < directory) return -1;
  const uint32_t count = read32(collection, 8);
  for (uint32_t i = 0; i < count && 12 + 4 * (i + 1) <= collection.size(); ++i) {
    const size_t at = read32(collection, 12 + 4 * i);
    if (at + directory <= collection.size() &&
        collection.compare(at, directory, face, 0, directory) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

struct FaceFinder::State {
  HDC dc = CreateCompatibleDC(nullptr);
  ~State() {
    if (dc) DeleteDC(dc);
  }
};

// GDI, a part of the system, finds the faces: no library is loaded.
FaceFinder::FaceFinder(Libraries) : state_(std::make_unique<State>()) {}

FaceFinder::~FaceFinder() = default;

FaceLocation FaceFinder::find(const std::string& family, int weight, bool italic) {
  FaceLocation where;
  const std::wstring name = win::widePath(family);
  if (!state_->dc || name.size() > kMaxFaceName) return where;
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  name.copy(font.lfFaceName, name.size());
  if (!name.empty()) {
    bool known = false;
    EnumFontFamiliesExW(state_->dc, &font, noteFamily, reinterpret_cast<LPARAM>(&known), 0);
    if (!known) return where;
  }
  font.lfHeight = -1024;
  font.lfWeight = weight;
  font.lfItalic = italic ? TRUE : FALSE;
  font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  font.lfQuality = ANTIALIASED_QUALITY;
  HFONT handle = CreateFontIndirectW(&font);
  if (!handle) return where;
  HGDIOBJ old = SelectObject(state_->dc, handle);
  std::string bytes = fontData(state_->dc, kCollectionTag);
  int index = 0;
  if (!bytes.empty()) {
    index = faceIndex(bytes, fontData(state_->dc, 0));
  } else {
    bytes = fontData(state_->dc, 0);
  }
  SelectObject(state_->dc, old);
  DeleteObject(handle);
  if (bytes.empty() || index < 0) return where;
  where.file = "gdi:" + family + ":" + std::to_string(weight) + (italic ? ":i" : ":r");
  where.index = index;
  where.bytes = std::make_shared<const std::string>(std::move(bytes));
  return where;
}

// A font file named by path is opened by the fonts as a caller's file (through its wide path,
// as FreeType's own file access knows only the ANSI code page).
FaceLocation FaceFinder::file(const std::string& path) {
  return FaceLocation{path, 0, nullptr};
}

bool isFontFilePath(std::string_view request) {
  return request.find_first_of("/\\") != std::string_view::npos;
}

}  // namespace kova::platform
