// Label-format settings: lines of set_buf and command_buf that shape the next label, and the
// print-mode and cut settings that every later job carries.
#pragma once

#include "core/driver.h"

namespace kova::settings {

// "H" and the heat 0 to 20 as two digits, for the next label.
int setDarkness(Driver& d, int heat);
// "P" and the speed letter A to W (either case, written upper case), for the next label.
int setSpeed(Driver& d, char speed);
// STX "O" and the first margin (0 to 9999) as four digits, queued in send_buf; unless second is
// -1, "C" and the second margin (0 to 9999) as four digits, for the next label.
int setMargin(Driver& d, int first, int second);
// The mirror line "M" among the records of the next label.
int setMirror(Driver& d);
// The print-mode line of every later job: none (0), "A1" (1), "A2" (2). Needs no connection.
int setLogic(Driver& d, int logic);
// The cut line ":" and the count 1 to 9999 as four digits after the Q line of every later job.
// Needs no connection; lasts for the process.
int setCutting(Driver& d, int count);

}  // namespace kova::settings
