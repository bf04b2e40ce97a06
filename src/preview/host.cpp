/*
 * Draws job bytes into PNG files and a JSON report, for direct calls and for a port that receives
 * jobs. The direct calls end in previewBytes, which draws on the one printer held in the driver's
 * preview state, so what a job stores there is still present for the next preview. A port opened
 * on a folder has a printer of its own and numbers its jobs by the files already in that folder.
 * Both ways share drawInto for the drawing and writing.
 */
#include "preview/host.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "codes/codes.h"
#include "core/checks.h"
#include "core/job.h"
#include "platform/open_failure.h"
#include "platform/output_file.h"
#include "platform/png_library.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"

namespace kova::preview {

namespace {

std::string utf8(const char16_t* text) {
  return platform::utf16ToUtf8(platform::view16(text));
}

// Draws the bytes on the printer and writes the pictures and the report. Empty, or what failed.
std::string drawInto(Printer& printer, std::string_view bytes, const NamePattern& names,
                     const std::string& report) {
  // The bytes are a whole stream here, so finish() follows at once and its labels and jobs are
  // appended behind those of feed(), which keeps both lists in stream order.
  FeedResult r = printer.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  FeedResult rest = printer.finish();
  for (auto& l : rest.labels) r.labels.push_back(std::move(l));
  for (auto& j : rest.jobs) r.jobs.push_back(std::move(j));
  FileOutput out(names);
  std::string error;
  for (Label& label : r.labels)
    if (!out.write(label, &error)) return error;
  // The reports name the files their labels were written to.
  size_t next = 0;
  // The labels inside the reports are separate copies without pictures. They are matched to the
  // written labels by position alone, so both lists must stay in the same order.
  for (JobReport& job : r.jobs)
    for (Label& l : job.labels)
      if (next < r.labels.size()) l.file = r.labels[next++].file;
  // The report is a JSON array even for a single job; without jobs it is just the two brackets.
  std::string json = "[";
  for (size_t i = 0; i < r.jobs.size(); ++i) json += (i ? ",\n" : "\n") + jobJson(r.jobs[i], true);
  json += "\n]\n";
  if (!platform::writeFileAtomically(report, json)) return "cannot write " + report;
  return {};
}

}  // namespace

Printer& PreviewState::current() {
  // Built on first use from the profile held at that moment. A later change of the profile reaches
  // previews only because setPreviewProfile drops this printer.
  if (!printer) printer = std::make_unique<Printer>(profile);
  return *printer;
}

std::string reportPath(std::string_view pattern) {
  std::string p(pattern);
  const size_t at = p.find("%d");
  if (at != std::string::npos) p.replace(at, 2, "report");
  const size_t slash = p.find_last_of('/');
  const size_t dot = p.find_last_of('.');
  // A dot counts as the start of an extension only after the last slash: "out.d/label-%d" gives
  // "out.d/label-report.json", with the folder name left whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
  return p + ".json";
}

int previewBytes(Driver& d, std::string_view bytes, const char16_t* pattern,
                 const wchar_t* caption) {
  if (int rc = Checks(d, caption).text("pattern", pattern, err::kPreviewNotWritten).result())
    return rc;
  const std::string text = utf8(pattern);
  std::string error;
  const std::optional<NamePattern> names = NamePattern::parse(text, &error);
  if (!names) {
    d.explain("pattern \"" + text + "\": " + error);
    return d.fail(err::kPreviewNotWritten, caption);
  }
  // The pictures are written with libpng.
  if (!d.libraries.get<platform::Png>()) return d.failNoLibrary(platform::Png::kName, caption);
  error = drawInto(state(d).current(), bytes, *names, reportPath(text));
  if (!error.empty()) {
    d.explain(error);
    return d.fail(err::kPreviewNotWritten, caption);
  }
  return 0;
}

int previewOut(Driver& d, const char16_t* pattern, int dotsA, int dotsB, int quantity, int copies) {
  std::string job;
  // A failure to build the job is returned with its own code, and nothing is drawn.
  if (int rc = core::printOutBytes(d, dotsA, dotsB, quantity, copies, caption::kPreviewOut, job))
    return rc;
  return previewBytes(d, job, pattern, caption::kPreviewOut);
}

int previewJob(Driver& d, const unsigned char* bytes, size_t length, const char16_t* pattern) {
  // Null with length 0 is accepted and becomes an empty job.
  if (int rc = Checks(d, caption::kPreviewJob)
                   .that(bytes != nullptr || length == 0, err::kPreviewNotWritten,
                         "bytes is null while length is not 0")
                   .result())
    return rc;
  return previewBytes(d, std::string_view(reinterpret_cast<const char*>(bytes), length), pattern,
                      caption::kPreviewJob);
}

int setPreviewProfile(Driver& d, const char16_t* path) {
  PreviewState& s = state(d);
  // Stays at the defaults when path is null. The file is read into this local first, so a bad one
  // leaves the driver's profile and printer as they were.
  Profile profile;
  if (path) {
    std::string error;
    std::optional<Profile> read = Profile::load(utf8(path), &error);
    if (!read) {
      d.explain(utf8(path) + ": " + error);
      return d.fail(err::kProfileNotValid, caption::kSetPreviewProfile);
    }
    profile = *read;
  }
  s.profile = profile;
  s.printer.reset();
  return 0;
}

namespace {

// The highest N of the job-N.kova files in a folder (0 when none).
int highestJob(const std::string& folder) {
  int highest = 0;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of
  // throwing, and the result is 0.
  for (const auto& e : std::filesystem::directory_iterator(platform::fsPath(folder), ec)) {
    const std::u8string name8 = e.path().filename().u8string();
    const std::string name(name8.begin(), name8.end());
    int n = 0;
    char tail = 0;
    // The last letter is read as a conversion because sscanf does not report whether literal text
    // after the final conversion matched. "job-12.kova" gives 2 conversions with n = 12, while
    // "job-12.json" stops at 1.
    if (std::sscanf(name.c_str(), "job-%d.kov%c", &n, &tail) == 2 && tail == 'a' && n > highest)
      highest = n;
  }
  return highest;
}

class PreviewPort : public platform::Port {
 public:
  // next_ is computed from folder_, which is declared first and so already initialised. A folder
  // whose highest job is job-7.kova starts at 8.
  PreviewPort(std::string folder, const Profile& profile)
      : folder_(std::move(folder)), printer_(profile), next_(highestJob(folder_) + 1) {}

  uint32_t write(const platform::WriteRequest& request, const platform::Timeouts&,
                 const platform::ProgressFn& progress) override {
    // The number is used up even when the write below fails.
    const std::string stem = folder_ + "/job-" + std::to_string(next_++);
    const std::string_view bytes(reinterpret_cast<const char*>(request.bytes), request.count);
    // The job is kept before it is drawn: a job that cannot be kept counts as not written.
    if (!platform::writeFileAtomically(stem + ".kova", bytes)) return 0;
    std::string error;
    const std::optional<NamePattern> names = NamePattern::parse(stem + "-label-%d.png", &error);
    // The result of the drawing does not change the count returned, since the job itself is
    // already in the folder.
    if (names) drawInto(printer_, bytes, *names, stem + ".json");
    if (progress) progress(request.count, request.count);
    return request.count;
  }

 private:
  std::string folder_;
  Printer printer_;
  int next_;
};

}  // namespace

void addPreviewPort(Driver& d) {
  d.ports.opener().setKindOpener(
      14, [&d](const std::string& folder, std::unique_ptr<platform::Port>& port) {
        return openPreviewPort(folder, state(d).profile, port);
      });
}

int openPreviewPort(const std::string& folder, const Profile& profile,
                    std::unique_ptr<platform::Port>& port) {
  if (folder.empty()) return err::kBadName.code;
  std::error_code ec;
  // The overload with an error code returns false for a path that cannot be examined, so that case
  // is reported like a missing folder.
  if (!std::filesystem::is_directory(platform::fsPath(folder), ec)) {
    platform::noteOpenFailure(folder + " is not a folder");
    return err::kCannotOpen.code;
  }
  port = std::make_unique<PreviewPort>(folder, profile);
  return 0;
}

}  // namespace kova::preview
