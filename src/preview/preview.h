// The label preview: reads KOVA job bytes (from this library or from anywhere) and draws every
// label they print as a 1-bit picture, with a report of what it drew and what it skipped.
//
// It reads bytes only. What the printer itself decides (its resolution, label size, unit,
// origin, resident glyphs) comes from a printer profile.
//
// Use:
//   preview::Profile profile;                       // or Profile::parse(text, &error)
//   preview::Printer printer(profile);              // modules A and B, stored forms
//   preview::FeedResult r = printer.feed(bytes, n); // labels whose end line has arrived
//   ... more feed() calls: a job may arrive in pieces ...
//   preview::FeedResult rest = printer.finish();    // the end of the byte stream
//   preview::FileOutput out("label-%d.png");        // PNG files, one a label
//   for (auto& label : r.labels) out.write(label);  // fills label.file
//   preview::writeJobJson(r.jobs[0]) ...
//
// A Printer keeps its downloaded graphics, soft fonts and stored forms across jobs and streams
// (a virtual printer keeps it across connections); `stream()` opens a further byte stream (one
// a connection) on the same printer state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"

namespace kova::preview {

enum class Unit { Inch, Metric, Dots };  // 0.01 inch, 0.1 mm, printer dots
enum class Origin { BottomLeft, TopLeft };

// What the job bytes leave to the printer.
struct Profile {
  int dpi = 203;     // 203, 300 or 600
  int width = 400;   // label width, hundredths of an inch
  int length = 600;  // label length, hundredths of an inch, where the job sets none
  Unit unit = Unit::Inch;
  Origin origin = Origin::BottomLeft;
  int codepage = 1252;  // the code page of resident-font text (1252, 1250 to 1258, 932, ...)

  // Reads a profile file: one "key = value" a line; "#" starts a comment; blank lines are
  // ignored. Keys: dpi, width, length, unit (inch, metric, dots), origin (bottom-left,
  // top-left), codepage. An unknown key or a bad value gives nothing and, in *error, the line
  // number and what is wrong.
  static std::optional<Profile> parse(std::string_view text, std::string* error);
  // The same for a file; a file that cannot be read is an error too.
  static std::optional<Profile> load(const std::string& path, std::string* error);
};

// A rectangle of the picture in dots, x to the right and y downwards from the top-left corner.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// One thing drawn on a label.
struct Element {
  std::string kind;     // "text", "barcode", "qr", "pdf417", "maxicode", "datamatrix", "databar",
                        // "line", "box", "graphic"
  std::string type;     // font, symbology or graphic name, as the record gives it
  std::string data;     // what it shows (text and symbol data as bytes)
  Box box;              // where it was drawn
  bool exact = true;    // false: approximated (the printer's own glyphs are not known)
  uint64_t offset = 0;  // byte offset of its record in the stream
};

// Something the preview skipped, could not do, or drew differently, with its byte offset.
struct Note {
  uint64_t offset = 0;
  std::string text;
};

// One distinct label: what its quantity and copy count make of it.
struct Label {
  int job = 0;            // job number in the stream, from 1
  int number = 0;         // label number in the stream, from 1
  int quantityIndex = 0;  // 0-based position in the label's quantity
  int quantity = 1;       // labels this picture stands for in a quantity without changing data
  int copies = 1;         // the "^" count: copies of each label
  int dpi = 203;
  int width = 0, height = 0;  // of the picture, in dots
  uint64_t offset = 0;        // byte offset of the label's start line
  kova::Picture picture;      // top row first, 1 = ink
  std::vector<Element> elements;
  std::vector<Note> warnings;
  std::string file;  // set by FileOutput::write
};

struct Download {
  uint64_t offset = 0;
  std::string kind;  // "graphic", "font", "form"
  char module = 'A';
  std::string name;           // graphic or form name, or the font number
  std::string format;         // "PCX", "BMP", "soft font", ...
  int width = 0, height = 0;  // graphics: size in dots; fonts: glyph count in width
  uint64_t bytes = 0;
};

// The report of one job: from the first byte after the previous job to the end of its label
// ("E" line, or the store line after "X"), or to the end of the stream.
struct JobReport {
  int number = 0;
  uint64_t start = 0, end = 0;  // byte offsets in the stream, end exclusive
  bool complete = true;         // false: the stream ended inside a label or download
  std::vector<Label> labels;    // without their pictures (elements, warnings, file names)
  std::vector<Download> downloads;
  std::vector<Note> commands;  // system commands seen (offset, text)
  std::vector<Note> skipped;   // unknown or malformed bytes
  std::vector<Note> errors;    // downloads cut short, refusals of absurd sizes
  size_t dropped_notes = 0;    // notes (or downloads) beyond the report's limit
};

struct FeedResult {
  std::vector<Label> labels;    // with pictures
  std::vector<JobReport> jobs;  // the jobs that ended
};

// Limits that keep any input within bounded memory and time.
struct Limits {
  uint64_t label_pixels = uint64_t{1} << 26;    // a label picture
  uint64_t element_pixels = uint64_t{1} << 26;  // one element drawn upright
  uint64_t graphic_pixels = uint64_t{1} << 26;  // one stored graphic
  uint64_t stored_bytes = uint64_t{256} << 20;  // all graphics and fonts of the printer
  int pictures_per_label = 1000;                // distinct labels drawn of one quantity
  size_t line_bytes = size_t{4} << 20;          // one line of the job
  uint64_t label_bytes = uint64_t{64} << 20;    // the lines of one label, as kept in memory
  size_t notes = 2000;                          // notes of one job's report, and apart
                                                // from them its downloads
  int form_depth = 8;                           // forms recalling forms
  size_t recalled_items = 10000;                // lines one label draws from recalled forms
  uint64_t drawn_bytes = uint64_t{1} << 30;     // the lines one label reads and the data and
                                                // pictures of the elements it draws, over
                                                // all the pictures of its quantity
  uint64_t feed_pixels = uint64_t{1} << 32;     // the pictures one Printer::feed or finish
                                                // hands back
};

class PrinterState;
class StreamParser;

// One byte stream (a file, a connection) on a printer. Labels and jobs are handed to the
// callbacks as soon as their end line arrives.
class Stream {
 public:
  using LabelFn = std::function<void(Label&)>;
  using JobFn = std::function<void(JobReport&)>;
  Stream(std::shared_ptr<PrinterState> state, LabelFn onLabel, JobFn onJob);
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  void feed(const uint8_t* bytes, size_t length);
  // The end of the stream: a job in progress ends as incomplete (with what was drawn so far
  // and the reason in its errors); bytes after the last job end a job of their own.
  void finish();
  // Bytes fed so far.
  uint64_t offset() const;

 private:
  std::unique_ptr<StreamParser> parser_;
};

class Printer {
 public:
  explicit Printer(const Profile& profile = Profile{}, const Limits& limits = Limits{});
  ~Printer();

  const Profile& profile() const;
  void setProfile(const Profile& profile);

  // The printer's own stream: feed() and finish() collect what the callbacks of a Stream get.
  // Their labels hold pictures up to the feed limit in all; the labels past it come without a
  // picture, with a warning (a Stream hands each picture over as soon as it is drawn).
  FeedResult feed(const uint8_t* bytes, size_t length);
  FeedResult finish();

  // A further stream on the same printer state (one a connection of a virtual printer).
  std::unique_ptr<Stream> stream(Stream::LabelFn onLabel, Stream::JobFn onJob);

  // Stored graphics, fonts and forms, for reports: "A:LOGO", ...
  std::vector<std::string> stored() const;

 private:
  void keep(Label& label);

  std::shared_ptr<PrinterState> state_;
  FeedResult pending_;
  uint64_t pendingPixels_ = 0;
  std::unique_ptr<Stream> own_;
};

// Writes a 1-bit PNG: white where the picture has no ink, the resolution in its pHYs chunk.
// False (and *error) when the file cannot be written.
bool writePng(const kova::Picture& picture, int dpi, const std::string& path,
              std::string* error = nullptr);
// The same into memory.
bool encodePng(const kova::Picture& picture, int dpi, std::vector<uint8_t>& out);

// File names from a pattern with exactly one "%d" (the number) and "%%" for a "%".
class NamePattern {
 public:
  // Nothing when the pattern has no "%d", more than one, or another "%" conversion.
  static std::optional<NamePattern> parse(std::string_view pattern, std::string* error);
  std::string name(int number) const;

 private:
  std::string before_, after_;
};

// Writes each label as a PNG named by a pattern, numbering from 1 (or the label's number).
class FileOutput {
 public:
  explicit FileOutput(NamePattern pattern) : pattern_(std::move(pattern)) {}
  // Writes the label's picture, sets label.file; false and *error when it cannot.
  bool write(Label& label, std::string* error = nullptr);

 private:
  NamePattern pattern_;
  int next_ = 1;
};

// The JSON report of a job: its labels (size, elements with kind, data, box, exact or
// approximated, warnings), downloads, and what was skipped, each with its byte offset.
std::string jobJson(const JobReport& job, bool pretty = false);
// A JSON string literal of bytes (control and non-ASCII bytes escaped; invalid UTF-8 as
// \u00XX of each byte).
std::string jsonString(std::string_view bytes);

}  // namespace kova::preview
