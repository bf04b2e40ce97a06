/*
 * Turns a printer's byte stream, fed in pieces of whatever size, into drawn labels, stored
 * graphics, fonts and forms, and a report for each job. feed appends to buf_ and run repeats step
 * until it answers More, meaning that the bytes at pos_ wait for the rest of their line or record.
 * step goes by the first byte: STX starts a system command or a graphic download, ESC brings soft
 * fonts, and other lines build label_ while inLabel_ is set. A download sets pending_, and pending
 * then gets the bytes before step looks for commands. finish has to come last, as it sets atEnd_
 * and closes the open job.
 */
#include "preview/stream.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kova::preview {

namespace {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEsc = 0x1B;
// Downloads kept whole before they are read: larger ones are skipped as refused.
constexpr uint64_t kMaxWholeDownload = uint64_t{64} << 20;
// Soft-font records larger than this are refused.
constexpr uint64_t kMaxFontRecord = uint64_t{16} << 20;

// The most bytes of a BMP download kept whole: what a picture of the graphic limit takes at
// 32 bits a pixel, with room for its headers and colour table.
uint64_t bmpWholeLimit(const Limits& l) {
  constexpr uint64_t kHeaders = uint64_t{64} << 10;
  // Divides the cap instead of multiplying the limit, so a huge graphic_pixels cannot overflow. A
  // limit of 1,000,000 pixels gives 4,000,000 + 65,536 = 4,065,536 bytes; from 16,760,832 pixels
  // on, the 64 MiB cap applies.
  return l.graphic_pixels >= (kMaxWholeDownload - kHeaders) / 4 ? kMaxWholeDownload
                                                                : l.graphic_pixels * 4 + kHeaders;
}

// The most bytes of a soft-font record kept whole: no more than the printer's memory holds.
uint64_t fontRecordLimit(const Limits& l) {
  return std::min(kMaxFontRecord, l.stored_bytes);
}

bool digitsOnly(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers check digitsOnly and a length of at most four first, so the value fits an int and the
// result of from_chars need not be looked at.
int number(std::string_view s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

bool hex2(std::string_view s, int& v) {
  if (s.size() != 2) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + 2, v, 16);
  // from_chars stops quietly at the first character it cannot use, so p has to reach the end: "0D"
  // gives 13, while "1G" would read as 1 and is refused.
  return ec == std::errc() && p == s.data() + 2;
}

uint16_t be16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// max counts input bytes, not output: an unprintable byte grows to four characters, so 60 bytes
// can become 240 and the dots.
std::string printable(std::string_view s, size_t max = 60) {
  std::string out;
  for (unsigned char c : s.substr(0, max)) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    }
  }
  if (s.size() > max) out += "...";
  return out;
}

}  // namespace

StreamParser::StreamParser(std::shared_ptr<PrinterState> state, Stream::LabelFn onLabel,
                           Stream::JobFn onJob)
    : st_(std::move(state)), onLabel_(std::move(onLabel)), onJob_(std::move(onJob)) {}

void StreamParser::feed(const uint8_t* bytes, size_t length) {
  if (atEnd_) return;
  // In slices: the buffer holds what is still being read and one slice, however much is fed.
  constexpr size_t kSlice = size_t{1} << 20;
  for (size_t at = 0; at < length; at += kSlice) {
    const size_t n = std::min(kSlice, length - at);
    buf_.insert(buf_.end(), bytes + at, bytes + at + n);
    // Reads what it can before the next slice is added, so that finished lines can be dropped in
    // between.
    run();
  }
}

// atEnd_ is set before the last run, so that steps which had answered More now use up or give up
// their bytes. A cut download and an unfinished label must be noted before close hands the report
// to onJob_. A second call does nothing.
void StreamParser::finish() {
  if (atEnd_) return;
  atEnd_ = true;
  run();
  const uint64_t end = offset();
  bool complete = true;
  if (pending_ != Pending::None || cutShort_) {
    open(end);
    note(job_.errors, download_.offset,
         "the stream ended inside the " + download_.kind + " download \"" + download_.name +
             "\": it is cut short");
    pending_ = Pending::None;
    complete = false;
  }
  if (inLabel_) {
    open(end);
    note(job_.errors, label_.offset, "the stream ended inside a label: it is not printed");
    inLabel_ = false;
    complete = false;
  }
  if (jobOpen_) close(end, complete);
}

void StreamParser::run() {
  // A pending download gets its turn even when no byte is left, so that at the end of the stream
  // pending can mark it as cut short.
  while (pos_ < buf_.size() || pending_ != Pending::None) {
    if (step() == Step::More) break;
  }
  // Drop what has been read once it is most of the buffer.
  if (pos_ > (size_t{64} << 10) && pos_ * 2 > buf_.size()) {
    // Waiting for 64 KiB and half the buffer keeps small reads from moving the rest again and
    // again. base_ takes over the count as pos_ falls to 0, so their sum is unchanged, and scan_
    // shifts too because it is also an index into buf_.
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
    base_ += pos_;
    scan_ = scan_ > pos_ ? scan_ - pos_ : 0;
    pos_ = 0;
  }
}

// Does nothing while a job is open, so callers can use it before any note. Clearing unknownSeen_
// lets a new job report an unknown command that an earlier one already named.
void StreamParser::open(uint64_t at) {
  if (jobOpen_) return;
  job_ = JobReport{};
  job_.number = ++jobs_;
  job_.start = at;
  jobOpen_ = true;
  unknownSeen_.clear();
}

// The next command read after this opens a new job, so settings sent between two labels are
// reported with the second. jobOpen_ is cleared before the callback runs.
void StreamParser::close(uint64_t end, bool complete) {
  job_.end = end;
  job_.complete = complete;
  jobOpen_ = false;
  if (onJob_) onJob_(job_);
}

void StreamParser::note(std::vector<Note>& list, uint64_t at, std::string text) {
  // The three lists share one limit; listDownload holds downloads to the same number on their own.
  // Past it only the count of dropped notes grows.
  const size_t total = job_.skipped.size() + job_.errors.size() + job_.commands.size();
  if (total >= st_->limits.notes) {
    ++job_.dropped_notes;
    return;
  }
  list.push_back({at, std::move(text)});
}

void StreamParser::listDownload(const Download& d) {
  if (job_.downloads.size() >= st_->limits.notes) {
    ++job_.dropped_notes;
    return;
  }
  job_.downloads.push_back(d);
}

// Notes a key once a job. The key is coarser than the text: ten stray lines that begin with the
// same character share a key, and only the first is noted.
void StreamParser::unknown(uint64_t at, const std::string& key, const std::string& text) {
  if (!unknownSeen_.insert(key).second) return;
  note(job_.skipped, at, text);
}

// Finds the CR LF that ends the line at pos_; end is the index just past its content, next the
// start of the following line. With a terminator of 0 or more, only a CR LF right after that byte
// counts, so a record can hold line breaks: with terminator 3, the bytes a, b, CR, LF, c, 3, CR,
// LF give end 5 and next 8. At the end of the stream whatever is left counts as a line.
bool StreamParser::lineEnd(int terminator, size_t& end, size_t& next) {
  const uint8_t* b = buf_.data();
  size_t i = std::max(scan_, pos_);
  for (; i + 1 < buf_.size(); ++i) {
    if (b[i] != '\r' || b[i + 1] != '\n') continue;
    if (terminator >= 0 && (i == pos_ || b[i - 1] != terminator)) continue;
    end = terminator >= 0 ? i - 1 : i;
    next = i + 2;
    scan_ = 0;
    return true;
  }
  // The next call resumes here instead of searching the line from its start. The last byte is
  // looked at again, as it may be a CR whose LF has yet to arrive.
  scan_ = buf_.size() > 0 ? buf_.size() - 1 : 0;
  if (atEnd_) {
    end = buf_.size();
    next = buf_.size();
    scan_ = 0;
    return true;
  }
  return false;
}

// Returns nullopt when a line within the limit is ready in end and next. Otherwise the caller must
// return the step it gets: More to wait for bytes, Go when a line too long has been passed or is
// now being skipped.
std::optional<StreamParser::Step> StreamParser::wholeLine(int terminator, const char* what,
                                                          size_t& end, size_t& next) {
  end = next = 0;
  const bool found = lineEnd(terminator, end, next);
  // A line whose end has not arrived holds at least all but its last two bytes (a record's
  // terminator and the CR): it is skipped as soon as it is sure to be too long, whatever the
  // pieces the stream comes in.
  const size_t limit = st_->limits.line_bytes;
  // The subtraction runs only once avail() exceeds limit, so it cannot wrap. With a limit of 100
  // an unfinished line still waits at 102 bytes; at 103 at least 101 of them are content, and it
  // is given up.
  if (found ? end - pos_ <= limit : avail() <= limit || avail() - limit <= 2) {
    if (found) return std::nullopt;
    return Step::More;
  }
  note(job_.skipped, at(),
       std::string(what) + " longer than " + std::to_string(limit) + " bytes is skipped");
  if (found) {
    pos_ = next;
    return Step::Go;
  }
  // The bytes read are dropped but the last two, which may begin the end of the line.
  skipping_ = true;
  // Kept for the later searches, because a record's skipped rest must end at the same terminator
  // as the record itself.
  skipTerminator_ = terminator;
  pos_ = buf_.size() - 2;
  scan_ = pos_;
  return Step::Go;
}

StreamParser::Step StreamParser::step() {
  if (pending_ != Pending::None) return pending();
  // Comes before the look at the first byte, since an STX or ESC inside the skipped line is no
  // command. wholeLine has already noted the line, so nothing more is reported.
  if (skipping_) {
    // The rest of a line too long to keep: up to its end.
    size_t end, next;
    if (!lineEnd(skipTerminator_, end, next)) {
      pos_ = std::max(pos_, buf_.size() - 2);
      scan_ = pos_;
      return Step::More;
    }
    pos_ = next;
    skipping_ = false;
    return Step::Go;
  }
  const uint8_t b = buf_[pos_];
  open(at());
  if (b == kStx) return stxLine();
  if (b == kEsc) return escape();
  return plainLine();
}

StreamParser::Step StreamParser::plainLine() {
  const bool record = inLabel_ && buf_[pos_] >= '1' && buf_[pos_] <= '4';
  // The code from a 'T' line serves a single record: terminator_ goes back to -1 once that record
  // is read, or skipped as too long. A code of 0 is not used, and the record then ends at a plain
  // CR LF.
  const int term = record && terminator_ > 0 ? terminator_ : -1;
  size_t end, next;
  if (const auto s = wholeLine(term, "a line", end, next)) {
    if (*s == Step::Go && record) terminator_ = -1;
    return *s;
  }
  const uint64_t here = at();
  const std::string_view line(reinterpret_cast<const char*>(buf_.data() + pos_), end - pos_);
  // At the end of the stream lineEnd also returns a rest without CR LF, so the last two bytes of
  // the buffer are needed to tell a finished last line from a cut one.
  const bool cut = atEnd_ && next == buf_.size() &&
                   !(buf_.size() >= 2 && buf_[buf_.size() - 2] == '\r' && buf_.back() == '\n');
  if (record) terminator_ = -1;
  if (cut) {
    note(job_.errors, here,
         "a line cut short by the end of the stream: \"" + printable(line) + "\"");
    pos_ = next;
    return Step::Go;
  }
  // line points into buf_, which must not change until this call is over; run drops the bytes only
  // after the step.
  if (inLabel_) {
    labelLine(line, here);
  } else if (!line.empty()) {
    unknown(here, "text:" + std::string(line.substr(0, 1)),
            "text outside a label skipped: \"" + printable(line) + "\"");
  }
  pos_ = next;
  return Step::Go;
}

StreamParser::Step StreamParser::stxLine() {
  // A lone STX waits for its command byte and is dropped without a note at the end of the stream.
  if (avail() < 2) return atEnd_ ? (pos_ = buf_.size(), Step::Go) : Step::More;
  if (buf_[pos_ + 1] == 'I') {
    // A graphic download: its announce line ends at CR, the image follows.
    const uint8_t* b = buf_.data();
    size_t cr = pos_ + 2;
    while (cr < buf_.size() && b[cr] != '\r' && cr - pos_ <= 4096) ++cr;
    if (cr - pos_ > 4096) {
      note(job_.skipped, at(), "graphic download with a name longer than 4 KiB skipped");
      // Passes the STX alone, so the bytes from 'I' on are read again as an ordinary line.
      ++pos_;
      return Step::Go;
    }
    if (cr >= buf_.size()) {
      if (!atEnd_) return Step::More;
      note(job_.errors, at(), "graphic download cut short in its announce line");
      pos_ = buf_.size();
      return Step::Go;
    }
    const uint64_t here = at();
    // The text between the 'I' and the CR: "APLOGO" means module A, format P, name LOGO. Only the
    // CR is used up, so the byte after it is already the first of the image.
    const std::string header(reinterpret_cast<const char*>(b + pos_ + 2), cr - pos_ - 2);
    pos_ = cr + 1;
    startDownload(header, here);
    return Step::Go;
  }
  size_t end, next;
  if (const auto s = wholeLine(-1, "a command line", end, next)) return *s;
  const uint64_t here = at();
  const std::string command(reinterpret_cast<const char*>(buf_.data() + pos_ + 1), end - pos_ - 1);
  pos_ = next;
  system(command, here);
  return Step::Go;
}

// Receives the line without its STX. A case that returns has handled the command; one that breaks
// found the letter but not the shape it needs, and ends at the unknown note at the bottom.
void StreamParser::system(std::string_view c, uint64_t here) {
  auto known = [&] { note(job_.commands, here, "STX " + printable(c)); };
  if (c.empty()) {
    unknown(here, "stx:", "an empty system command skipped");
    return;
  }
  const std::string_view rest = c.substr(1);
  // Settings without an effect on the picture: their letter and the length of what follows
  // (digits only where `digits` is set).
  static constexpr struct {
    char letter;
    size_t length;
    bool digits;
  } kSettings[] = {{'Q', 0, false}, {'F', 0, false}, {'e', 0, false}, {'r', 0, false},
                   {'J', 0, false}, {'j', 0, false}, {'f', 3, true},  {'S', 1, false},
                   {'V', 1, true},  {'O', 4, true}};
  // The length must match exactly: "f220" is listed as known, but "f22" goes on to the switch,
  // which has no case for these letters, and is reported as unknown.
  for (const auto& k : kSettings)
    if (c[0] == k.letter && rest.size() == k.length && (!k.digits || digitsOnly(rest))) {
      known();
      return;
    }
  switch (c[0]) {
    case 'L':
      if (c.size() != 1) break;
      if (inLabel_)
        note(job_.errors, label_.offset, "a label started again before its end line: not printed");
      inLabel_ = true;
      storedFormat_ = false;
      label_ = LabelProgram{};
      label_.offset = here;
      // Unit and size are copied, so label_ keeps those in force at its start even when a system
      // command changes them before the end line.
      label_.unit = st_->unit;
      label_.width = st_->labelWidth;
      label_.length = st_->labelLength;
      terminator_ = -1;
      lastRecord_ = -1;
      return;
    case 'm':
    case 'n':
      if (c.size() != 1) break;
      st_->unit = c[0] == 'm' ? Unit::Metric : Unit::Inch;
      known();
      return;
    case 'M':  // maximum label length
    case 'c':  // continuous media of this length
      if (!digitsOnly(rest) || rest.size() != 4) break;
      // Zero leaves the length as it was. The digits count in the current unit: at 203 dpi "M0400"
      // sets 812 dots in inches and 320 after STX m, so the order of the two commands matters.
      if (number(rest) > 0) st_->labelLength = st_->dots(number(rest), st_->unit);
      known();
      return;
    case 'K':
      if (rest.size() == 5 && rest[0] == 'W' && digitsOnly(rest.substr(1))) {
        if (number(rest.substr(1)) > 0)
          st_->labelWidth = st_->dots(number(rest.substr(1)), st_->unit);
        known();
        return;
      }
      // These are recognised by shape alone and listed; they change no state.
      if (rest == "I70" || rest == "I71" || (rest.size() == 4 && rest.substr(0, 2) == "I5") ||
          (rest.size() == 6 && rest.substr(0, 2) == "I9")) {
        known();
        return;
      }
      unknown(here, "stx:K" + std::string(rest.substr(0, 2)),
              "unknown system command skipped: STX " + printable(c));
      return;
    case 'q':
      if (rest == "A" || rest == "B" || rest == "C") {
        // Clear memory: module A, module B, or (C) both.
        if (rest != "B") st_->clearModule(0);
        if (rest != "A") st_->clearModule(1);
        known();
        return;
      }
      break;
    case 'x':
      if (rest.size() >= 2 && (rest[0] == 'A' || rest[0] == 'B') && rest[1] == 'G') {
        // The name starts after the 'G': "xAGLOGO" removes LOGO from module A. A name that is not
        // stored is ignored, and the command is listed all the same.
        st_->deleteGraphic(rest[0], std::string(rest.substr(2)));
        known();
        return;
      }
      break;
    case 'X':
      // lastFont_ is the number last set by the ESC *c sequence ending in D. When no font is
      // stored under it, the command is listed and nothing changes.
      if (rest == "B") {
        // The soft font just downloaded belongs to module B.
        if (auto it = st_->softFonts.find(lastFont_); it != st_->softFonts.end())
          it->second.module = 'B';
        known();
        return;
      }
      break;
    default:
      break;
  }
  unknown(here, "stx:" + std::string(c.substr(0, 1)),
          "unknown system command skipped: STX " + printable(c));
}

// Reads the announce text and chooses, through pending_, how pending will read the bytes that
// follow. The caller must already have moved pos_ past the announce line, because resync searches
// from there.
void StreamParser::startDownload(std::string_view header, uint64_t here) {
  download_ = Download{};
  download_.offset = here;
  download_.kind = "graphic";
  if (header.size() < 2) {
    note(job_.errors, here, "graphic download without module and format letters");
    resync();
    return;
  }
  download_.module = header[0] == 'B' ? 'B' : 'A';
  if (header[0] != 'A' && header[0] != 'B')
    note(job_.errors, here,
         "graphic download to an unknown module '" + printable(header.substr(0, 1)) +
             "': stored in module A");
  const char format = header[1];
  download_.name = std::string(header.substr(2));
  switch (format) {
    case 'P':
    case 'p':
      download_.format = "PCX";
      pending_ = Pending::PcxHeader;
      return;
    case 'B':
    case 'b':
      download_.format = "BMP";
      pending_ = Pending::Bmp;
      return;
    default:
      note(job_.errors, here,
           "graphic download \"" + printable(download_.name) + "\" in format '" +
               printable(header.substr(1, 1)) +
               "' cannot be read: its length is unknown, the bytes up to the next command are "
               "skipped");
      resync();
  }
}

// Skips to the next STX: after a download whose end cannot be found.
void StreamParser::resync() {
  pending_ = Pending::None;
  const auto it = std::find(buf_.begin() + static_cast<std::ptrdiff_t>(pos_), buf_.end(), kStx);
  if (it == buf_.end()) {
    pos_ = buf_.size();
    if (!atEnd_) {
      // Keep skipping as more bytes arrive.
      pending_ = Pending::Skip;
      // Marks a skip without a known count, for which pending searches for an STX instead of
      // counting down.
      skipLeft_ = UINT64_MAX;
    }
    return;
  }
  pos_ = static_cast<size_t>(it - buf_.begin());
}

// bytes is the size in the stream and goes into the report, while g.bytes, the decoded bits plus
// the name, is what counts against memory. It has to be taken before the picture is moved. The
// download is listed even when memory is full.
void StreamParser::finishGraphic(kova::Picture picture, uint64_t bytes) {
  download_.width = picture.width;
  download_.height = picture.height;
  download_.bytes = bytes;
  StoredGraphic g;
  g.bytes = picture.bits.size() + download_.name.size();
  g.format = download_.format;
  g.picture = std::move(picture);
  if (!st_->room(g.bytes)) {
    note(job_.errors, download_.offset,
         "printer memory full: graphic \"" + printable(download_.name) + "\" is not stored");
  } else {
    st_->storeGraphic(download_.module, download_.name, std::move(g));
  }
  listDownload(download_);
}

StreamParser::Step StreamParser::pending() {
  switch (pending_) {
    case Pending::Skip: {
      if (skipLeft_ == UINT64_MAX) {
        // Up to the next STX.
        const auto it =
            std::find(buf_.begin() + static_cast<std::ptrdiff_t>(pos_), buf_.end(), kStx);
        // Without an STX the iterator is the end of the buffer, so all bytes so far are dropped.
        // An STX that is found is not used up: the next step reads it as the start of a command.
        pos_ = static_cast<size_t>(it - buf_.begin());
        if (it != buf_.end()) {
          pending_ = Pending::None;
          return Step::Go;
        }
        if (atEnd_) pending_ = Pending::None;
        return atEnd_ ? Step::Go : Step::More;
      }
      // Counts down over as many feeds as it takes. The download is listed when its last byte has
      // gone by; if the stream ends before that, finish reports it instead.
      const uint64_t n = std::min<uint64_t>(skipLeft_, avail());
      pos_ += static_cast<size_t>(n);
      skipLeft_ -= n;
      if (skipLeft_ == 0) {
        pending_ = Pending::None;
        listDownload(download_);
        return Step::Go;
      }
      if (atEnd_) {
        cutShort_ = true;  // reported by finish()
        pending_ = Pending::None;
        return Step::Go;
      }
      return Step::More;
    }
    case Pending::PcxHeader: {
      if (avail() < kPcxHeader) {
        if (!atEnd_) return Step::More;
        cutShort_ = true;
        pending_ = Pending::None;
        pos_ = buf_.size();
        return Step::Go;
      }
      std::string why;
      if (!pcx_.start(buf_.data() + pos_, st_->limits.graphic_pixels, &why)) {
        note(job_.errors, download_.offset,
             "graphic \"" + printable(download_.name) + "\": " + why +
                 "; skipped to the next command");
        resync();
        return Step::Go;
      }
      download_.width = pcx_.width();
      download_.height = pcx_.height();
      download_.bytes = kPcxHeader;
      // A picture too large is read through (its rows tell where it ends) but not kept.
      if (pcx_.refused())
        note(job_.errors, download_.offset,
             "graphic \"" + printable(download_.name) + "\" refused: " + pcx_.refusal());
      pos_ += kPcxHeader;
      pending_ = Pending::Pcx;
      return Step::Go;
    }
    case Pending::Pcx: {
      // Rows are read as they arrive, so a PCX picture need not be held whole in buf_. The bytes
      // after its end stay at pos_ for the next command.
      const size_t used = pcx_.take(buf_.data() + pos_, avail());
      pos_ += used;
      download_.bytes += used;
      if (pcx_.done()) {
        pending_ = Pending::None;
        // A refused picture had to be read to its end to find the next command; it is listed but
        // not stored.
        if (pcx_.refused()) {
          listDownload(download_);
        } else {
          finishGraphic(std::move(pcx_.picture()), download_.bytes);
        }
        return Step::Go;
      }
      if (atEnd_) {
        cutShort_ = true;
        pending_ = Pending::None;
        pos_ = buf_.size();
        return Step::Go;
      }
      return Step::More;
    }
    case Pending::Bmp: {
      uint64_t length = 0;
      std::string why;
      // Nothing is used up until the whole file has arrived, so the head is read again from the
      // same pos_ after each slice.
      const BmpHead h = bmpLength(buf_.data() + pos_, avail(), length, &why);
      if (h == BmpHead::NeedMore) {
        if (!atEnd_) return Step::More;
        cutShort_ = true;
        pending_ = Pending::None;
        pos_ = buf_.size();
        return Step::Go;
      }
      if (h == BmpHead::Bad) {
        note(job_.errors, download_.offset,
             "graphic \"" + printable(download_.name) + "\": " + why +
                 "; skipped to the next command");
        resync();
        return Step::Go;
      }
      download_.bytes = length;
      // Has to come before the wait for the whole file; otherwise buf_ would grow towards whatever
      // length the head states. As that length is known, the skip can count bytes and need not
      // search for an STX.
      if (length > bmpWholeLimit(st_->limits)) {
        note(job_.errors, download_.offset,
             "graphic \"" + printable(download_.name) + "\" of " + std::to_string(length) +
                 " bytes refused: larger than the preview reads");
        pending_ = Pending::Skip;
        skipLeft_ = length;
        return Step::Go;
      }
      if (avail() < length) {
        if (!atEnd_) return Step::More;
        cutShort_ = true;
        pending_ = Pending::None;
        pos_ = buf_.size();
        return Step::Go;
      }
      kova::Picture p;
      pending_ = Pending::None;
      if (!decodeBmp(buf_.data() + pos_, static_cast<size_t>(length), st_->limits.graphic_pixels, p,
                     &why)) {
        note(job_.errors, download_.offset,
             "graphic \"" + printable(download_.name) + "\" refused: " + why);
        listDownload(download_);
      } else {
        finishGraphic(std::move(p), length);
      }
      // Follows the decoding, which reads from the old pos_. It also runs for a refused picture,
      // whose length is known, so reading goes on right after it.
      pos_ += static_cast<size_t>(length);
      return Step::Go;
    }
    case Pending::None:
      break;
  }
  return Step::Go;
}

StreamParser::Step StreamParser::escape() {
  const uint64_t here = at();
  const uint8_t* b = buf_.data();
  if (avail() < 2) return atEnd_ ? (pos_ = buf_.size(), Step::Go) : Step::More;
  const uint8_t kind = b[pos_ + 1];
  // For example ESC *c12D has the kind '*', group 'c', value 12 and letter 'D'. While part of it
  // is missing nothing is used up, and the sequence is read again from the ESC when more bytes
  // come.
  if (kind == '*' || kind == '(' || kind == ')') {
    // ESC, a parameter character, a group letter, a value and a letter that ends it.
    size_t i = pos_ + 2;
    if (i >= buf_.size()) return atEnd_ ? (pos_ = buf_.size(), Step::Go) : Step::More;
    const uint8_t group = b[i++];
    size_t digits = i;
    if (digits < buf_.size() && (b[digits] == '+' || b[digits] == '-')) ++digits;
    // Stops at 12 characters, sign included, and a value that long is refused below. So v has at
    // most 11 digits and fits a long long.
    while (digits < buf_.size() && b[digits] >= '0' && b[digits] <= '9' && digits - i < 12)
      ++digits;
    if (digits >= buf_.size()) return atEnd_ ? (pos_ = buf_.size(), Step::Go) : Step::More;
    const uint8_t letter = b[digits];
    const std::string value(reinterpret_cast<const char*>(b + i), digits - i);
    long long v = 0;
    // from_chars accepts a minus but no plus, so a leading '+' is stepped over. For an empty value
    // value[0] is the closing null character, and v stays 0.
    std::from_chars(value.data() + (value[0] == '+'), value.data() + value.size(), v);
    const bool valid = !value.empty() && letter >= 'A' && letter <= 'Z' && digits - i < 12;
    const size_t after = digits + 1;
    if (!valid) {
      unknown(here, "esc", "an escape sequence not understood is skipped");
      // Passes only the ESC; what follows is read again as an ordinary line.
      pos_ += 1;
      return Step::Go;
    }
    if (letter == 'W') {
      // A negative count is taken as a record without data, so it cannot become a huge unsigned
      // number.
      const uint64_t n = v < 0 ? 0 : static_cast<uint64_t>(v);
      download_ = Download{};
      download_.offset = here;
      download_.kind = "font";
      download_.format = "soft font";
      download_.name = std::to_string(fontNumber_);
      // The record's length is known even when it is refused, so it is counted off as a skip and
      // the stream stays in step.
      if (n > fontRecordLimit(st_->limits)) {
        note(job_.errors, here, "soft font record of " + std::to_string(n) + " bytes refused");
        pos_ = after;
        pending_ = Pending::Skip;
        skipLeft_ = n;
        download_.bytes = n;
        return Step::Go;
      }
      // digits lies inside the buffer, so after is at most its size and the difference cannot
      // wrap. The record is used only when it is whole.
      if (buf_.size() - after < n) {
        if (!atEnd_) return Step::More;
        pos_ = buf_.size();
        // download_ was filled in above, so finish can name this font in its note.
        cutShort_ = true;
        return Step::Go;
      }
      if (kind == ')' && group == 's')
        fontHeader(b + after, static_cast<size_t>(n), here);
      else if (kind == '(' && group == 's')
        fontGlyph(b + after, static_cast<size_t>(n), here);
      else
        unknown(here, "esc" + std::string(1, static_cast<char>(kind)),
                "escape data record not understood is skipped");
      pos_ = after + static_cast<size_t>(n);
      return Step::Go;
    }
    if (kind == '*' && group == 'c' && letter == 'D') {
      // The number stays in force for the header and the characters that follow. It is clamped
      // before it is narrowed to int.
      fontNumber_ = static_cast<int>(std::clamp<long long>(v, 0, 1000000));
      lastFont_ = fontNumber_;
    } else if (kind == '*' && group == 'c' && letter == 'E') {
      // Both clamp bounds lie outside 0 to 255, so a code changed here is still refused by
      // fontGlyph.
      fontCode_ = static_cast<int>(std::clamp<long long>(v, -1, 65535));
    } else {
      unknown(here, "esc" + std::string(1, static_cast<char>(kind)) + static_cast<char>(letter),
              "escape sequence not understood is skipped");
    }
    pos_ = after;
    return Step::Go;
  }
  // ESC and a text line (the print-method settings ESC "KcMTD" and "KcMTT").
  size_t end, next;
  if (const auto s = wholeLine(-1, "an escape line", end, next)) return *s;
  const std::string_view line(reinterpret_cast<const char*>(b + pos_ + 1), end - pos_ - 1);
  if (line == "KcMTD" || line == "KcMTT")
    note(job_.commands, here, "ESC " + std::string(line));
  else
    unknown(here, "escline", "escape line not understood is skipped: \"" + printable(line) + "\"");
  pos_ = next;
  return Step::Go;
}

void StreamParser::fontHeader(const uint8_t* p, size_t n, uint64_t here) {
  if (fontNumber_ < 0) {
    note(job_.errors, here, "soft font header without a font number");
    return;
  }
  // Also covers the reads below, which go up to p + 11.
  if (n < 26) {
    note(job_.errors, here, "soft font header of " + std::to_string(n) + " bytes is too short");
    return;
  }
  const auto old = st_->softFonts.find(fontNumber_);
  const uint64_t replaced = old == st_->softFonts.end() ? 0 : old->second.bytes;
  // storeFont will remove the font of the same number, so its bytes count as free. With 900 of
  // 1000 bytes in use, 300 of them by the old font, a header of 400 just fits: 900 - 300 + 400 =
  // 1000.
  if (st_->stored - replaced + n > st_->limits.stored_bytes) {
    note(job_.errors, here, "printer memory full: soft font header skipped");
    return;
  }
  SoftFont f;
  f.baseline = be16(p + 6);
  f.cellWidth = be16(p + 8);
  f.cellHeight = be16(p + 10);
  f.bytes = n;
  // The new font starts without characters and in module A, whatever the replaced one held. Its
  // characters and STX XB therefore have to follow the header.
  st_->storeFont(fontNumber_, std::move(f));
  download_.name = std::to_string(fontNumber_);
  download_.bytes = n;
  listDownload(download_);
}

void StreamParser::fontGlyph(const uint8_t* p, size_t n, uint64_t here) {
  auto it = st_->softFonts.find(fontNumber_);
  if (it == st_->softFonts.end()) {
    unknown(here, "glyph", "soft font character without a font header is skipped");
    return;
  }
  // The length is tested before p[0] is read, and it covers the fixed fields up to p + 15.
  if (n < 16 || p[0] != 4) {
    note(
        job_.errors, here,
        "soft font character " + std::to_string(fontCode_) + " is not a bitmap character; skipped");
    return;
  }
  SoftGlyph g;
  g.left = static_cast<int16_t>(be16(p + 6));
  g.top = static_cast<int16_t>(be16(p + 8));
  g.width = be16(p + 10);
  g.height = be16(p + 12);
  g.advance4 = static_cast<int16_t>(be16(p + 14));
  // Rows are padded to whole bytes: 12 dots need (12 + 7) / 8 = 2 bytes, so 10 rows need 20.
  const uint64_t rowBytes = (static_cast<uint64_t>(g.width) + 7) / 8;
  const uint64_t need = rowBytes * static_cast<uint64_t>(g.height);
  // n is at least 16 here, so the difference cannot wrap. Data beyond need is ignored.
  if (need > n - 16) {
    note(job_.errors, here,
         "soft font character " + std::to_string(fontCode_) + " of " + std::to_string(g.width) +
             " x " + std::to_string(g.height) +
             " dots has fewer data bytes than it needs; skipped");
    return;
  }
  if (fontCode_ < 0 || fontCode_ > 255) {
    note(job_.errors, here, "soft font character code " + std::to_string(fontCode_) + " skipped");
    return;
  }
  if (!st_->room(need)) {
    note(job_.errors, here, "printer memory full: soft font character skipped");
    return;
  }
  // For a width of 12 the last byte of a row is then masked with 0xFF << 4, cut to 0xF0, which
  // keeps its four leftmost dots.
  g.bits.assign(p + 16, p + 16 + need);
  // Bits past the width carry no dots.
  if (g.width & 7)
    for (int r = 0; r < g.height; ++r)
      g.bits[static_cast<size_t>(r) * rowBytes + rowBytes - 1] &=
          static_cast<uint8_t>(0xFF << (8 - (g.width & 7)));
  SoftFont& f = it->second;
  // A repeated code replaces its glyph. f.bytes and stored must move by the same amounts, because
  // storeFont and clearModule later take f.bytes off stored.
  if (auto old = f.glyphs.find(fontCode_); old != f.glyphs.end()) {
    f.bytes -= old->second.bits.size();
    st_->stored -= old->second.bits.size();
  }
  f.bytes += need;
  st_->stored += need;
  f.glyphs[fontCode_] = std::move(g);
  // Characters add to the entry of their font's header when that is the last one listed in this
  // job. For a font, width holds the number of its characters.
  if (!job_.downloads.empty() && job_.downloads.back().kind == "font" &&
      job_.downloads.back().name == std::to_string(fontNumber_)) {
    job_.downloads.back().width = static_cast<int>(f.glyphs.size());
    job_.downloads.back().bytes += n;
  }
}

// label_.bytes stays within the limit, so the subtraction cannot wrap. Once full is set, even a
// line that would fit is refused, so the lines counted here are kept without a gap.
bool StreamParser::keepLine(uint64_t bytes, uint64_t here) {
  if (!label_.full && bytes <= st_->limits.label_bytes - label_.bytes) {
    label_.bytes += bytes;
    return true;
  }
  if (!label_.full)
    note(job_.errors, here,
         "the label holds more than " + std::to_string(st_->limits.label_bytes) +
             " bytes of lines: this line and those after it are skipped");
  label_.full = true;
  return false;
}

// Lines to be drawn go into label_.items in their order, while copies, quantity and terminator
// take effect at once. Some settings are accepted and return without a trace; a line whose letter
// fits but whose rest does not breaks out to the note at the bottom.
void StreamParser::labelLine(std::string_view line, uint64_t here) {
  auto item = [&](Item::Kind k) {
    if (!keepLine(sizeof(Item) + line.size(), here)) return;
    Item i;
    i.kind = k;
    i.text = std::string(line);
    i.offset = here;
    label_.items.push_back(std::move(i));
  };
  if (line.empty()) return;
  // After an 'X' line the label can only be stored, so nothing but an 's' line gets through.
  if (storedFormat_ && line[0] != 's') {
    note(job_.skipped, here,
         "line after the end of a stored format skipped: \"" + printable(line) + "\"");
    return;
  }
  const char c = line[0];
  const std::string_view rest = line.substr(1);
  if (c >= '1' && c <= '4') {
    item(Item::Kind::Record);
    // An index stays right when the vector grows and moves its items. If the record was refused,
    // label_.full is set, so keepLine refuses its steps too and none ends up on an older item.
    lastRecord_ = static_cast<long>(label_.items.size()) - 1;
    return;
  }
  switch (c) {
    case '+':
    case '-':
    case '>':
    case '<':
      if (rest.size() == 2 && digitsOnly(rest)) {
        if (lastRecord_ < 0)
          note(job_.skipped, here, "serial increment without a record before it skipped");
        else if (keepLine(sizeof(std::pair<char, int>), here))
          label_.items[static_cast<size_t>(lastRecord_)].steps.push_back({c, number(rest)});
        return;
      }
      break;
    case 'M':
      if (rest.empty()) {
        item(Item::Kind::Mirror);
        return;
      }
      break;
    case 'A':
      if (rest == "1" || rest == "2") {
        item(Item::Kind::Mode);
        return;
      }
      break;
    case 'D':
      if (digitsOnly(rest)) {
        item(Item::Kind::DotSize);
        return;
      }
      break;
    case 'C':
      if (rest.size() == 4 && digitsOnly(rest)) {
        item(Item::Kind::ColumnOffset);
        return;
      }
      break;
    case 'H':
      if (rest.size() == 2 && digitsOnly(rest)) return;  // darkness
      break;
    case 'P':
      if (rest.size() == 1) return;  // speed
      break;
    case 'z':
      if (rest.empty()) return;  // slashed zero
      break;
    case 'T': {
      int code = 0;
      if (hex2(rest, code)) {
        // Read as hexadecimal: "T03" sets byte 3 as the end of the next record.
        terminator_ = code;
        return;
      }
      break;
    }
    case '"':
      item(Item::Kind::Definition);
      return;
    case 'r':
      if (!rest.empty()) {
        item(Item::Kind::Recall);
        return;
      }
      break;
    case '^':
      if (rest.size() == 2 && digitsOnly(rest)) {
        // A count of 00 is taken as one copy; a quantity of 0000 is treated the same way below.
        label_.copies = std::max(1, number(rest));
        return;
      }
      break;
    case 'Q':
      if (rest.size() == 4 && digitsOnly(rest)) {
        label_.quantity = std::max(1, number(rest));
        return;
      }
      break;
    case ':':
      if (rest.size() == 4 && digitsOnly(rest)) return;  // cut after this many labels
      break;
    case 'E':
      if (rest.empty()) {
        endLabel(here);
        return;
      }
      break;
    case 'X':
      if (rest.empty()) {
        // The label stays open after this, as its items are still needed by the 's' line that
        // names the form.
        storedFormat_ = true;
        return;
      }
      break;
    case 's':
      if (rest.size() >= 2 && (rest[0] == 'A' || rest[0] == 'B')) {
        storeForm(line, here);
        return;
      }
      break;
    default:
      break;
  }
  note(job_.skipped, here, "label line not understood skipped: \"" + printable(line) + "\"");
}

void StreamParser::storeForm(std::string_view line, uint64_t here) {
  StoredForm f;
  // Has to run before the items are moved out on the next line. An item counts as its text plus 16
  // bytes, so a form of two lines of 10 characters takes 52.
  for (const Item& i : label_.items) f.bytes += i.text.size() + 16;
  f.items = std::move(label_.items);
  Download d;
  d.offset = here;
  d.kind = "form";
  d.format = "stored form";
  d.module = line[1];
  d.name = std::string(line.substr(2));
  d.bytes = f.bytes;
  if (!st_->room(f.bytes))
    note(job_.errors, here,
         "printer memory full: form \"" + printable(d.name) + "\" is not stored");
  else
    st_->storeForm(d.module, d.name, std::move(f));
  listDownload(d);
  inLabel_ = false;
  // Read before the flag is cleared. A form stored after an 'X' line ends the job at the CR LF of
  // its 's' line; without the 'X' the job stays open for what follows.
  const bool endsJob = storedFormat_;
  storedFormat_ = false;
  if (endsJob) close(here + line.size() + 2, true);
}

void StreamParser::endLabel(uint64_t here) {
  inLabel_ = false;
  const bool differ = labelsDiffer(*st_, label_);
  // Labels that are all alike need one picture that carries the whole quantity: 5 alike give one
  // label of quantity 5. If they differ, there is one of quantity 1 for each, up to the limit of
  // pictures.
  const int count = differ ? std::min(label_.quantity, st_->limits.pictures_per_label) : 1;
  // What the pictures of the quantity may draw together.
  uint64_t work = st_->limits.drawn_bytes;
  int drawn = 0;
  // The first picture is tried even when the allowance is 0; later ones need some of it left.
  for (; drawn < count && (drawn == 0 || work > 0); ++drawn) {
    Label l;
    l.job = job_.number;
    l.number = ++labels_;
    l.offset = label_.offset;
    l.copies = label_.copies;
    l.quantity = differ ? 1 : label_.quantity;
    std::string why;
    // drawn is the label's position in the quantity, counted from 0.
    if (!renderLabel(*st_, label_, drawn, l, work, &why)) {
      note(job_.errors, here, why);
      // Gives the number back, so that the labels handed out are numbered without a gap.
      --labels_;
      break;
    }
    // The report keeps the label without its picture (the callback may take the label).
    kova::Picture picture = std::move(l.picture);
    // The picture is out of l at this moment, so the summary is copied without its pixels; it goes
    // back before the callback.
    Label summary = l;
    l.picture = std::move(picture);
    if (onLabel_) onLabel_(l);
    // Copied again after the callback, so that a file set in l there also reaches the report.
    summary.file = l.file;
    job_.labels.push_back(std::move(summary));
  }
  // Applies only to labels that differ, since one picture stands for a whole quantity of equal
  // ones. When not even the first was drawn, the error noted in the loop is enough.
  if (differ && drawn > 0 && label_.quantity > drawn)
    note(job_.errors, here,
         "only the first " + std::to_string(drawn) + " of " + std::to_string(label_.quantity) +
             " labels of the quantity are drawn");
  // The job ends with its label's end line.
  close(here + 3, true);
}

}  // namespace kova::preview
