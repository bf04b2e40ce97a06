#include "platform/serial_settings.h"

#include <termios.h>

namespace kova::platform {

namespace {

// The speed constant for a baud index, or B0 when the system has no such speed.
speed_t speedOf(int baudIndex) {
  switch (baudIndex) {
    case 0:
      return B110;
    case 1:
      return B300;
    case 2:
      return B600;
    case 3:
      return B1200;
    case 4:
      return B2400;
    case 5:
      return B4800;
    case 6:
      return B9600;
    case 8:
      return B19200;
    case 9:
      return B38400;
    case 10:
      return B57600;
    case 11:
      return B115200;
    case 13:
      return B230400;
    case 15:
      return B460800;
    default:
      return B0;  // 14400, 128000 and 256000 are not standard speeds on Linux
  }
}

}  // namespace

bool buildTermios(const SerialSettings& s, termios& t) {
  speed_t speed = speedOf(s.baudIndex);
  if (speed == B0) return false;
  const tcflag_t size = t.c_cflag & CSIZE;
  cfmakeraw(&t);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  if (s.dataBits == 7 || s.dataBits == 8)
    t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
  else
    t.c_cflag |= size;  // 0 keeps what the line has
  t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
  if (s.parity == 1) t.c_cflag |= PARENB | PARODD;
  if (s.parity == 2) t.c_cflag |= PARENB;
  if (s.stopBits == 0)
    t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
  else
    t.c_cflag |= CSTOPB;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (s.xonXoff) t.c_iflag |= IXON | IXOFF;
  // Linux has one hardware handshake; DTR/DSR is taken as the same handshake.
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  if (s.rtsCts || s.dtrDsr) t.c_cflag |= CRTSCTS;
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return true;
}

}  // namespace kova::platform
