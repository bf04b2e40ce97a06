// The preview as the library's own functions offer it to hosts: the label under construction or
// given job bytes drawn into PNG files with a JSON report, a printer profile a driver, and a
// port that keeps and draws every job written to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/driver.h"
#include "platform/port.h"
#include "preview/preview.h"

namespace kova::preview {

// The preview state of a driver: its printer profile and the printer (modules A and B, stored
// forms) that its previews draw on, lasting across previews as a printer's memory does.
struct PreviewState : ComponentState {
  static constexpr ComponentSlot kSlot = ComponentSlot::Preview;
  Profile profile;
  std::unique_ptr<Printer> printer;
  Printer& current();
};

inline PreviewState& state(Driver& d) {
  return d.state<PreviewState>();
}

// The report file beside pictures named by a pattern: "%d" becomes "report" and the extension
// ".json" ("out/label-%d.png" gives "out/label-report.json").
std::string reportPath(std::string_view pattern);

// Draws the labels of the bytes into PNG files named by the pattern (one "%d": the label number
// from 1) and writes the JSON report beside them. 0, or 3090 (the pattern is not valid or a
// file cannot be written), reported under the caption.
int previewBytes(Driver& d, std::string_view bytes, const char16_t* pattern,
                 const wchar_t* caption);
// K_Preview_Out: the label under construction as K_Print_Out(0, dotsA, dotsB, quantity, copies)
// would send it; nothing sent, nothing cleared. 0, 3080, 2301, 3081, 3070, 3090.
int previewOut(Driver& d, const char16_t* pattern, int dotsA, int dotsB, int quantity, int copies);
// K_Preview_Job. 0 or 3090.
int previewJob(Driver& d, const unsigned char* bytes, size_t length, const char16_t* pattern);
// K_Set_Preview_Profile: a profile file, or the default for null. 0, or 3091 with nothing
// changed. A new profile starts a new printer memory.
int setPreviewProfile(Driver& d, const char16_t* path);

// Gives the driver's ports kind 14, drawn with the driver's preview profile.
void addPreviewPort(Driver& d);

// Port kind 14: a folder where every job written is kept (job-N.kova, N counting on from the
// highest already there) and drawn (job-N-label-M.png, job-N.json) with the profile given.
int openPreviewPort(const std::string& folder, const Profile& profile,
                    std::unique_ptr<platform::Port>& port);

}  // namespace kova::preview
