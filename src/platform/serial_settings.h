// Host-side settings of a serial line, and their translation into terminal attributes.
#pragma once

struct termios;

namespace kova::platform {

struct SerialSettings {
  int baudIndex = 6;  // 9600
  int dataBits = 8;   // 0 keeps what the line has
  int parity = 0;     // 0 none, 1 odd, 2 even
  int stopBits = 0;   // 0 one, 1 one and a half (two on Linux), 2 two
  int xonXoff = 0;
  int rtsCts = 0;
  int dtrDsr = 0;
};

// Baud rates of the indexes 0 to 15.
inline constexpr int kBaudRates[16] = {110,   300,   600,   1200,   2400,   4800,   9600,   14400,
                                       19200, 38400, 57600, 115200, 128000, 230400, 256000, 460800};

// Makes the attributes of a raw line with these settings from the line's current attributes
// (POSIX systems). Returns false when the speed is not one the system can set.
bool buildTermios(const SerialSettings& settings, termios& attrs);

}  // namespace kova::platform
