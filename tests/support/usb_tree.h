// A tree laid out like sysfs and /dev for USB discovery: two usblp printers (and a device of the
// same class that is not a printer), <root>/sys/class/usbmisc/{lp0, lp1, hiddev0} and
// <root>/dev/usb/{lp0, lp1}. The nodes are regular files, so that what is written to them can be
// read back.
#pragma once

#include <filesystem>

namespace kova::test {

// Lays the tree out below root (which is emptied first).
void makeUsbTree(const std::filesystem::path& root);

}  // namespace kova::test
