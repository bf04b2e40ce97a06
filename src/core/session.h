// Process-lasting settings of the driver: debug messages, handlers, code page.
#pragma once

#include "core/driver.h"

namespace kova::core {

int setDebugDialog(Driver& d, int enable);
int setMessageHandler(Driver& d, KovaMessageHandler handler, void* user);
int setProgressHandler(Driver& d, KovaProgressHandler handler, void* user);
int setCodePage(Driver& d, int codePage);

}  // namespace kova::core
