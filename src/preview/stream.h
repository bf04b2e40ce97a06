// The tolerant reader of a job byte stream: system commands, labels and their lines, graphic
// and soft-font downloads, each with its byte offset; labels are drawn when their end line
// arrives. Bytes it does not understand are skipped and reported.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "preview/images.h"
#include "preview/preview.h"
#include "preview/render.h"
#include "preview/state.h"

namespace kova::preview {

class StreamParser {
 public:
  StreamParser(std::shared_ptr<PrinterState> state, Stream::LabelFn onLabel, Stream::JobFn onJob);

  void feed(const uint8_t* bytes, size_t length);
  void finish();
  uint64_t offset() const { return base_ + buf_.size(); }

 private:
  enum class Step { Go, More };
  enum class Pending { None, PcxHeader, Pcx, Bmp, Skip };

  void run();
  Step step();
  Step pending();
  Step stxLine();
  Step escape();
  Step plainLine();
  // Finds the CR of the CR LF that ends the line starting at pos_ (after `terminator` when it is
  // not -1); false when more bytes are needed. `end` is then where the line's bytes stop.
  bool lineEnd(int terminator, size_t& end, size_t& next);
  // The line at pos_ as lineEnd finds it: nothing when it is whole (end and next set), else
  // the step to take. A line longer than the limit is skipped with a note naming it `what`, at
  // once when its end is there, else as its bytes arrive.
  std::optional<Step> wholeLine(int terminator, const char* what, size_t& end, size_t& next);
  void system(std::string_view command, uint64_t at);
  void labelLine(std::string_view line, uint64_t at);
  // Counts a line (or increment) of the label against its limit; false when it is past it.
  bool keepLine(uint64_t bytes, uint64_t at);
  void startDownload(std::string_view header, uint64_t at);
  void finishGraphic(kova::Picture picture, uint64_t bytes);
  void fontHeader(const uint8_t* p, size_t n, uint64_t at);
  void fontGlyph(const uint8_t* p, size_t n, uint64_t at);
  void endLabel(uint64_t at);
  void storeForm(std::string_view line, uint64_t at);
  void open(uint64_t at);
  void close(uint64_t end, bool complete);
  void note(std::vector<Note>& list, uint64_t at, std::string text);
  // Lists a download in the job's report, up to the report's limit.
  void listDownload(const Download& d);
  void unknown(uint64_t at, const std::string& key, const std::string& text);
  void resync();
  uint64_t at() const { return base_ + pos_; }
  size_t avail() const { return buf_.size() - pos_; }

  std::shared_ptr<PrinterState> st_;
  Stream::LabelFn onLabel_;
  Stream::JobFn onJob_;

  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
  uint64_t base_ = 0;
  bool atEnd_ = false;
  size_t scan_ = 0;          // the search for the current line's end goes on from here
  bool skipping_ = false;    // inside a line too long to keep
  int skipTerminator_ = -1;  // the terminator byte before the CR LF that ends it, or -1

  Pending pending_ = Pending::None;
  Download download_;
  PcxReader pcx_;
  uint64_t skipLeft_ = 0;
  bool cutShort_ = false;

  int fontNumber_ = -1;
  int fontCode_ = -1;
  int lastFont_ = -1;

  JobReport job_;
  bool jobOpen_ = false;
  int jobs_ = 0;
  int labels_ = 0;
  std::set<std::string> unknownSeen_;

  bool inLabel_ = false;
  bool storedFormat_ = false;  // "X" ended the label: a store line follows
  LabelProgram label_;
  int terminator_ = -1;
  long lastRecord_ = -1;
};

}  // namespace kova::preview
