/*
 * Translates host serial settings into a Windows DCB and port names into device paths. The caller
 * passes a DCB already read from the line, because fields not set here keep their values.
 */
#include "platform/win/serial_dcb.h"

#include <cwctype>
#include <iterator>

namespace kova::platform::win {

bool buildDcb(const SerialSettings& s, DCB& dcb) {
  // Checked before anything is written, so a bad index leaves dcb untouched.
  if (s.baudIndex < 0 || s.baudIndex >= static_cast<int>(std::size(kBaudRates))) return false;
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = static_cast<DWORD>(kBaudRates[s.baudIndex]);
  dcb.fBinary = TRUE;
  // Any other value keeps the line's current size.
  if (s.dataBits == 7 || s.dataBits == 8) dcb.ByteSize = static_cast<BYTE>(s.dataBits);
  dcb.fParity = s.parity == 1 || s.parity == 2;
  dcb.Parity = s.parity == 1 ? ODDPARITY : s.parity == 2 ? EVENPARITY : NOPARITY;
  dcb.StopBits = s.stopBits == 1 ? ONE5STOPBITS : s.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fOutX = dcb.fInX = s.xonXoff ? TRUE : FALSE;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.XonLim = 2048;
  dcb.XoffLim = 512;
  dcb.fOutxCtsFlow = s.rtsCts ? TRUE : FALSE;
  // Without handshaking RTS is held on, as DTR is below, for devices that wait for the signal.
  dcb.fRtsControl = s.rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  dcb.fOutxDsrFlow = s.dtrDsr ? TRUE : FALSE;
  dcb.fDtrControl = s.dtrDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = TRUE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  return true;
}

std::wstring deviceName(const std::wstring& name) {
  auto isPort = [&](const wchar_t* prefix) {
    // Three letters and one to three digits: "COM12" has 5 characters and passes, "COM" has 3 and
    // does not.
    if (name.size() < 4 || name.size() > 6) return false;
    for (size_t i = 0; i < 3; ++i)
      if (std::towupper(name[i]) != static_cast<wint_t>(prefix[i])) return false;
    for (size_t i = 3; i < name.size(); ++i)
      if (name[i] < L'0' || name[i] > L'9') return false;
    return true;
  };
  // Ports from COM10 up open only with this prefix. A name that already has it fails the length or
  // letter test and is not prefixed twice.
  if (isPort(L"COM") || isPort(L"LPT")) return L"\\\\.\\" + name;
  return name;
}

}  // namespace kova::platform::win
