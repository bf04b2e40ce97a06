// Opening and closing the printer connection.
#pragma once

#include "core/driver.h"

namespace kova::core {

int createPrn(Driver& d, int selection, const char16_t* name);
int createPort(Driver& d, int type, int value, const char16_t* name);
void closePrn(Driver& d);
int setPrncomportPC(Driver& d, int baud, int dataBits, int parity, int stopBits, int xonXoff,
                    int rtsCts, int dtrDsr);
int setProcessDlg(Driver& d, int show);

}  // namespace kova::core
