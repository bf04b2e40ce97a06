/*
 * Collects the labels and job reports of a byte stream into one FeedResult per call, or passes
 * them to callbacks through a separate Stream. Streams made by the printer share one PrinterState,
 * so what that state holds outlives a single stream. The printer's own stream fills pending_ while
 * feed or finish runs; the call then hands pending_ over and clears it.
 */
#include "preview/stream.h"

namespace kova::preview {

Stream::Stream(std::shared_ptr<PrinterState> state, LabelFn onLabel, JobFn onJob)
    : parser_(
          std::make_unique<StreamParser>(std::move(state), std::move(onLabel), std::move(onJob))) {}
Stream::~Stream() = default;
void Stream::feed(const uint8_t* bytes, size_t length) {
  parser_->feed(bytes, length);
}
void Stream::finish() {
  parser_->finish();
}
uint64_t Stream::offset() const {
  return parser_->offset();
}

Printer::Printer(const Profile& profile, const Limits& limits)
    : state_(std::make_shared<PrinterState>(profile, limits)) {
  // The callbacks capture this, so the Printer must stay at one address as long as own_ is in use.
  own_ =
      stream([this](Label& l) { keep(l); }, [this](JobReport& j) { pending_.jobs.push_back(j); });
}

void Printer::keep(Label& l) {
  const uint64_t pixels = uint64_t(l.picture.width) * static_cast<uint64_t>(l.picture.height);
  const uint64_t limit = state_->limits.feed_pixels;
  // Subtracting from limit avoids an overflowing sum, and the first test keeps limit - pixels from
  // wrapping. With a limit of 100 and 50 pending, a picture of 60 is dropped, since 50 > 40. The
  // label itself stays, and its dropped pixels are not counted, so a smaller later picture can
  // still fit.
  if (pixels > limit || pendingPixels_ > limit - pixels) {
    l.picture = kova::Picture{};
    l.warnings.push_back({l.offset, "picture not kept: the pictures of one feed pass " +
                                        std::to_string(limit) +
                                        " dots (feed fewer bytes at a time, or use a stream)"});
  } else {
    pendingPixels_ += pixels;
  }
  pending_.labels.push_back(std::move(l));
}

Printer::~Printer() = default;

const Profile& Printer::profile() const {
  return state_->profile;
}
void Printer::setProfile(const Profile& profile) {
  state_->setProfile(profile);
}

FeedResult Printer::feed(const uint8_t* bytes, size_t length) {
  own_->feed(bytes, length);
  FeedResult out = std::move(pending_);
  // A moved-from result has no defined content, so it is reset before the next call.
  pending_ = FeedResult{};
  pendingPixels_ = 0;
  return out;
}

FeedResult Printer::finish() {
  own_->finish();
  FeedResult out = std::move(pending_);
  pending_ = FeedResult{};
  pendingPixels_ = 0;
  // The printer's own stream starts again: the printer state stays.
  own_ =
      stream([this](Label& l) { keep(l); }, [this](JobReport& j) { pending_.jobs.push_back(j); });
  return out;
}

std::unique_ptr<Stream> Printer::stream(Stream::LabelFn onLabel, Stream::JobFn onJob) {
  return std::make_unique<Stream>(state_, std::move(onLabel), std::move(onJob));
}

std::vector<std::string> Printer::stored() const {
  std::vector<std::string> out;
  for (int m = 0; m < 2; ++m) {
    const std::string mod = m == 0 ? "A:" : "B:";
    for (const auto& [name, g] : state_->graphics[static_cast<size_t>(m)])
      out.push_back(mod + "graphic " + name);
    for (const auto& [name, f] : state_->forms[static_cast<size_t>(m)])
      out.push_back(mod + "form " + name);
  }
  // Soft fonts are held in one list with the module in the entry, so they come after the graphics
  // and forms of both modules.
  for (const auto& [number, f] : state_->softFonts)
    out.push_back(std::string(1, f.module) + ":font " + std::to_string(number));
  return out;
}

}  // namespace kova::preview
