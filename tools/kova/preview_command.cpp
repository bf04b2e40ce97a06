// kova preview: draws the labels of a job file.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "commands.h"
#include "options.h"
#include "preview/preview.h"

namespace kova::cli {

namespace {

const char kUsage[] =
    "usage: kova preview JOB.kova [-o label-%d.png] [--profile FILE] [--dpi N] [--json FILE]\n"
    "  Draws every label the job bytes print, one PNG a label (%d: the label number from 1).\n"
    "  -o PATTERN      names of the pictures (default label-%d.png)\n"
    "  --profile FILE  printer profile: key = value lines (dpi, width, length, unit, origin,\n"
    "                  codepage)\n"
    "  --dpi N         printer resolution, 203, 300 or 600 (over the profile's)\n"
    "  --json FILE     the report: labels, their elements, what was skipped, with byte offsets\n";

}  // namespace

// Settings are all checked before the job file is opened, so a wrong option ends the command
// before anything is read or drawn. Later failures set rc to 1 but let the rest of the work go on.
int previewCommand(const std::vector<std::string>& args) {
  std::string error;
  auto o = parseOptions(args, {"-o", "--output", "--profile", "--dpi", "--json"}, {}, &error);
  if (!o) return usageError("preview", error, kUsage);
  if (o->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (o->positional.size() != 1)
    return usageError("preview",
                      o->positional.empty() ? "no job file given" : "more than one job file given",
                      kUsage);
  // The order sets the priority: defaults first, then the whole profile from --profile, then --dpi
  // over that profile's resolution alone.
  preview::Profile profile;
  if (o->has("--profile")) {
    auto p = preview::Profile::load(o->value("--profile"), &error);
    if (!p) return usageError("preview", "profile " + o->value("--profile") + ": " + error, kUsage);
    profile = *p;
  }
  if (o->has("--dpi")) {
    const std::string d = o->value("--dpi");
    // Comparing the text itself means std::stoi only sees one of three known numbers and cannot
    // throw; "0300" is refused although its value would be 300.
    if (d != "203" && d != "300" && d != "600")
      return usageError("preview", "--dpi must be 203, 300 or 600, not \"" + d + "\"", kUsage);
    profile.dpi = std::stoi(d);
  }
  // With both spellings given, -o wins over --output.
  const std::string pattern = o->value("-o", o->value("--output", "label-%d.png"));
  auto names = preview::NamePattern::parse(pattern, &error);
  if (!names) return usageError("preview", "-o " + pattern + ": " + error, kUsage);

  std::ifstream in(o->positional[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kova preview: cannot read %s\n", o->positional[0].c_str());
    return 1;
  }
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration. The whole job is held in memory, so one feed call can take it.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());

  // Each label is written as soon as it is drawn: a job of many labels holds one picture at a
  // time. The reports carry the file names the pictures got.
  preview::Printer printer(profile);
  preview::FileOutput out(*names);
  std::vector<preview::JobReport> jobs;
  size_t labels = 0;
  int rc = 0;
  // Both callbacks capture by reference, so everything they use has to be declared before the
  // stream and outlive it.
  auto stream = printer.stream(
      [&](preview::Label& l) {
        // Counted before the write, so a picture that cannot be written does not lead to "no
        // labels" below. The failure sets rc and drawing goes on with the next label.
        ++labels;
        if (!out.write(l, &error)) {
          std::fprintf(stderr, "kova preview: %s\n", error.c_str());
          rc = 1;
          return;
        }
        std::printf("label %d: %s (%d x %d dots at %d dpi%s)\n", l.number, l.file.c_str(), l.width,
                    l.height, l.dpi,
                    l.copies > 1 || l.quantity > 1
                        ? (", " + std::to_string(l.quantity * l.copies) + " printed").c_str()
                        : "");
      },
      [&](preview::JobReport& j) { jobs.push_back(j); });
  stream->feed(bytes.data(), bytes.size());
  // A job still open at the last byte is ended here, so this has to come before the reports in
  // jobs are read.
  stream->finish();

  // Two skipped things and one error count as 3. Errors are also printed one by one with their
  // byte offset; neither kind changes the exit code.
  size_t problems = 0;
  for (const auto& j : jobs) {
    problems += j.skipped.size() + j.errors.size();
    for (const auto& e : j.errors)
      std::fprintf(stderr, "kova preview: job %d, byte %llu: %s\n", j.number,
                   static_cast<unsigned long long>(e.offset), e.text.c_str());
  }
  if (labels == 0) std::printf("no labels in %s\n", o->positional[0].c_str());
  if (problems) std::printf("%zu things skipped or refused: see the report (--json)\n", problems);
  if (o->has("--json")) {
    // The array is put together by hand: a comma goes before each report but the first, and with
    // no jobs it stays a valid empty array.
    std::string json = "{\"jobs\": [\n";
    for (size_t i = 0; i < jobs.size(); ++i)
      json += (i ? ",\n" : "") + preview::jobJson(jobs[i], true);
    json += "\n]}\n";
    std::ofstream js(o->value("--json"), std::ios::binary);
    // A file that could not be opened also makes this insertion fail, so one test covers both
    // cases.
    if (!(js << json)) {
      std::fprintf(stderr, "kova preview: cannot write %s\n", o->value("--json").c_str());
      rc = 1;
    }
  }
  return rc;
}

}  // namespace kova::cli
