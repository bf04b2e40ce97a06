// Opening and closing the printer connection.
#pragma once

#include "core/driver.h"

namespace kova::core {

int createPrn(Driver& d, int selection, const char16_t* name);
int createPort(Driver& d, int type, int value, const char16_t* name);
void closePrn(Driver& d);
// The connect and no-progress limits of the ports: each 1 to kMaxTimeoutMs, else 3084.
inline constexpr int kMaxTimeoutMs = 600000;
int setTimeoutLimits(Driver& d, int connectMs, int writeMs);
int setPrncomportPC(Driver& d, int baud, int dataBits, int parity, int stopBits, int xonXoff,
                    int rtsCts, int dtrDsr);
int setProcessDlg(Driver& d, int show);

}  // namespace kova::core
