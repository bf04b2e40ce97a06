// Printer system settings: STX commands queued in send_buf ahead of the next label.
#pragma once

#include "core/driver.h"

namespace kova::settings {

// STX "f" and the back-feed distance 220 to 999 as three digits.
int setBackfeed(Driver& d, int back);
// STX "S" and the feed rate letter A to K (either case, written upper case).
int setFeed(Driver& d, char rate);
// Status 1 queues STX "qB"; 0 and 2 queue nothing.
int setFlashMemory(Driver& d, int status);
// Type c (STX "c" and continuous 0 to 9999 as four digits), e (STX "e") or r (STX "r"), either
// case.
int setSensorMode(Driver& d, char type, int continuous);
// Transfer method, cutter or peeler, stop position, zero and pause, each checked just before
// its own command is queued: commands of earlier arguments stay when a later one is refused.
int setSyssetting(Driver& d, int transfer, int cutPeel, int length, int zero, int pause);
// STX "m" (metric) or STX "n" (inch), either case.
int setUnit(Driver& d, char unit);
// STX "KI5" and the gap 0 to 36 as two digits.
int setGap(Driver& d, int gap);
// STX "KW" and the label width 1 to 9999 as four digits.
int setLabelVer(Driver& d, int width);
// Queues the bytes of the text unchanged (no CR LF added); null or empty queues nothing.
int setLabelLengthGap(Driver& d, const char* text);
// STX "KI9", the baud digit 0 to 9, data bits 7 or 8, parity N, E or O (0, 1, 2) and stop bits
// 1 or 2.
int setPrncomport(Driver& d, int baud, int parity, int data, int stop);

}  // namespace kova::settings
