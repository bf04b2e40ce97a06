// The preview on arbitrary job bytes: the stream reader (lines, system commands, graphic and
// soft-font downloads, forms), the records and the drawing of every label, fed at once to one
// printer and in pieces (of 1 to 256 bytes, as the first byte says) to another, so that the
// reader resumes inside whatever it was reading; both must draw the same labels. Seeds in
// fuzz/corpus/preview_fuzz are jobs of the tests and the sample label.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "preview/preview.h"

namespace {

std::vector<kova::preview::Label> draw(const std::vector<uint8_t>& bytes, size_t piece) {
  // Small limits, so that the fuzzer spends its time on the reader, not on huge pictures.
  kova::preview::Limits limits;
  limits.label_pixels = uint64_t{1} << 18;
  limits.element_pixels = uint64_t{1} << 18;
  limits.graphic_pixels = uint64_t{1} << 18;
  limits.stored_bytes = uint64_t{4} << 20;
  limits.pictures_per_label = 3;
  limits.line_bytes = 1 << 16;
  limits.recalled_items = 500;
  limits.label_bytes = uint64_t{1} << 20;
  limits.drawn_bytes = uint64_t{8} << 20;
  kova::preview::Profile profile;
  profile.width = 100;
  profile.length = 100;
  kova::preview::Printer printer(profile, limits);
  std::vector<kova::preview::Label> labels;
  auto keep = [&](kova::preview::FeedResult r) {
    for (auto& l : r.labels) labels.push_back(std::move(l));
  };
  for (size_t at = 0; at < bytes.size(); at += piece)
    keep(printer.feed(bytes.data() + at, std::min(piece, bytes.size() - at)));
  keep(printer.finish());
  return labels;
}

bool same(const kova::preview::Label& a, const kova::preview::Label& b) {
  if (a.picture.width != b.picture.width || a.picture.height != b.picture.height ||
      a.picture.bits != b.picture.bits || a.elements.size() != b.elements.size() ||
      a.warnings.size() != b.warnings.size() || a.quantity != b.quantity || a.copies != b.copies)
    return false;
  for (size_t i = 0; i < a.elements.size(); ++i) {
    const auto &x = a.elements[i], &y = b.elements[i];
    if (x.kind != y.kind || x.data != y.data || x.offset != y.offset || x.box.x != y.box.x ||
        x.box.y != y.box.y || x.box.width != y.box.width || x.box.height != y.box.height)
      return false;
  }
  for (size_t i = 0; i < a.warnings.size(); ++i)
    if (a.warnings[i].offset != b.warnings[i].offset || a.warnings[i].text != b.warnings[i].text)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of its own, so that a read past the input's end is seen.
  const std::vector<uint8_t> bytes(data, data + size);
  if (size == 0) return 0;
  const std::vector<kova::preview::Label> whole = draw(bytes, size),
                                          pieces = draw(bytes, size_t{bytes[0]} + 1);
  if (whole.size() != pieces.size()) std::abort();
  for (size_t i = 0; i < whole.size(); ++i)
    if (!same(whole[i], pieces[i])) std::abort();
  return 0;
}
