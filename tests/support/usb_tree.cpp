/*
 * Writes a small fake device tree for USB discovery, made of ordinary files with fixed contents.
 */
#include "support/usb_tree.h"

#include <fstream>
#include <string>

namespace kova::test {

namespace fs = std::filesystem;

namespace {

void writeTreeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

void makeUsbTree(const fs::path& root) {
  // Deletes everything below root, so root must be a folder that belongs to the test alone.
  fs::remove_all(root);
  const fs::path cls = root / "sys/class/usbmisc";
  writeTreeFile(cls / "lp1/uevent", "MAJOR=180\nMINOR=1\nDEVNAME=usb/lp1\n");
  // This identity uses the short keys MFG and MDL, and the one for lp0 the long MANUFACTURER and
  // MODEL, so a reader has to know both.
  writeTreeFile(cls / "lp1/device/ieee1284_id", "MFG:Zeta Labels;CMD:KOVA;MDL:ZL 4;CLS:PRINTER;\n");
  writeTreeFile(cls / "lp0/uevent", "MAJOR=180\nMINOR=0\nDEVNAME=usb/lp0\n");
  writeTreeFile(cls / "lp0/device/ieee1284_id", "MANUFACTURER:ACME;MODEL:L200;CMD:KOVA;\n");
  writeTreeFile(cls / "hiddev0/uevent", "MAJOR=180\nMINOR=96\nDEVNAME=usb/hiddev0\n");
  writeTreeFile(root / "dev/usb/lp0", "");
  writeTreeFile(root / "dev/usb/lp1", "");
}

}  // namespace kova::test
