// USB discovery against a tree laid out like sysfs: two usblp printers (and a device of the
// same class that is not a printer), their names, device ids and positions, and opening the
// second one by position.
#include "platform/usb_discovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/connection.h"
#include "core/discovery.h"
#include "core/job.h"
#include "support/escape.h"
#include "support/usb_tree.h"

namespace kova {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tree of support/usb_tree.h, one a test.
class UsbTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("kova-usb-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    test::makeUsbTree(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void pointAt(Driver& d) {
    d.ports.discoverySettings().sysfsRoot = (root / "sys").string();
    d.ports.discoverySettings().devRoot = (root / "dev").string();
  }
  std::string node(int n) const { return (root / "dev/usb" / ("lp" + std::to_string(n))).string(); }

  fs::path root;
};

TEST_F(UsbTree, ListsBothPrintersInDeviceOrder) {
  Driver d;
  pointAt(d);
  const std::wstring list = L"ACME L200 (" + fs::path(node(0)).wstring() +
                            L")\nZeta Labels ZL 4 (" + fs::path(node(1)).wstring() + L")";
  EXPECT_EQ(core::getUSBBufferLen(d), static_cast<int>(list.size()));
  EXPECT_EQ(d.usb_count, 2);
  std::wstring area(list.size() + 1, L'#');
  EXPECT_EQ(core::enumUSB(d, area.data()), 0);
  EXPECT_EQ(area, list + L'\0');
  EXPECT_EQ(core::enumUSB(d, nullptr), 4001);
}

TEST_F(UsbTree, InfoTextsByPosition) {
  Driver d;
  pointAt(d);
  core::getUSBBufferLen(d);
  const std::wstring name2 = L"Zeta Labels ZL 4 (" + fs::path(node(1)).wstring() + L")";
  const std::wstring info2 = L"MFG:Zeta Labels;CMD:KOVA;MDL:ZL 4;CLS:PRINTER;";
  wchar_t name[200], info[200];
  int nameSize = 200, infoSize = 200;
  EXPECT_EQ(core::getUSBDeviceInfo(d, 2, name, &nameSize, info, &infoSize), 0);
  EXPECT_EQ(std::wstring(name), name2);
  EXPECT_EQ(nameSize, static_cast<int>(name2.size()));
  EXPECT_EQ(std::wstring(info), info2);
  EXPECT_EQ(infoSize, static_cast<int>(info2.size()));

  int size1 = 200;
  EXPECT_EQ(core::getUSBDeviceInfo(d, 1, name, &size1, nullptr, nullptr), 0);
  EXPECT_EQ(std::wstring(name), L"ACME L200 (" + fs::path(node(0)).wstring() + L")");
  EXPECT_EQ(core::getUSBDeviceInfo(d, 3, name, &size1, nullptr, nullptr), 4002);
  EXPECT_EQ(core::getUSBDeviceInfo(d, 0, name, &size1, nullptr, nullptr), 4002);
}

TEST_F(UsbTree, SecondPositionOpensSecondNode) {
  Driver d;
  pointAt(d);
  ASSERT_GT(core::getUSBBufferLen(d), 0);
  ASSERT_EQ(core::createUSBPort(d, 2), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  EXPECT_EQ(test::escaped(readFile(node(1))),
            test::escaped("\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  EXPECT_EQ(readFile(node(0)), "");
}

// Kind 11 opened directly, with no search before: the position is looked up for this open,
// and the kept list stays empty.
TEST_F(UsbTree, KindElevenOpensByPositionWithoutAKeptList) {
  Driver d;
  pointAt(d);
  for (const char16_t* bad : {u"0", u"3", u"x", u"2x", u"-1"}) {
    EXPECT_EQ(core::createPrn(d, 11, bad), 1002);
  }
  EXPECT_EQ(core::createPrn(d, 11, u""), 1006);
  ASSERT_EQ(core::createPrn(d, 11, u"2"), 0);
  ASSERT_EQ(core::printOut(d, 0, 1, 1, 1, 1), 0);
  core::closePrn(d);
  EXPECT_EQ(readFile(node(1)), "\x02Q\r\n\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n");
  wchar_t area[8];
  EXPECT_EQ(core::enumUSB(d, area), 4001);
}

TEST_F(UsbTree, NodeComesFromTheDeviceNameOrTheEntry) {
  fs::path cls = root / "sys/class/usbmisc";
  writeFile(cls / "lp10/uevent", "DEVNAME=../../etc/passwd\n");  // not a node name: ignored
  writeFile(cls / "lp2/uevent", "DEVNAME=usblp/printer2\n");
  auto found = platform::findUsbPrinters((root / "sys").string(), "/devroot");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[2].node, "/devroot/usblp/printer2");
  EXPECT_EQ(found[2].deviceId, "");
  EXPECT_EQ(platform::usbPrinterName(found[2]), "/devroot/usblp/printer2");
  EXPECT_EQ(found[3].node, "/devroot/usb/lp10");
}

// The index rules, seen at the port library: positions are 1-based and bounded by the count of
// the last search; the port library gets the position as decimal text for kind 11.
TEST_F(UsbTree, PositionsAreCheckedAgainstTheLastCount) {
  test::RecordingDriver r;
  pointAt(r.d);
  EXPECT_EQ(core::createUSBPort(r.d, 1), 4002);  // no search yet
  EXPECT_TRUE(r.rec->opens.empty());
  core::getUSBBufferLen(r.d);
  EXPECT_EQ(core::createUSBPort(r.d, 3), 4002);
  EXPECT_EQ(core::createUSBPort(r.d, -1), 4002);
  EXPECT_TRUE(r.rec->opens.empty());
  EXPECT_EQ(core::createUSBPort(r.d, 2), 0);
  ASSERT_EQ(r.rec->opens.size(), 1u);
  EXPECT_EQ(r.rec->opens[0], (std::pair<int, std::string>{11, "2"}));
}

TEST_F(UsbTree, InfoFillsOnlyWhenTheSizeIsLarger) {
  Driver d;
  pointAt(d);
  core::getUSBBufferLen(d);
  const std::wstring info1 = L"MANUFACTURER:ACME;MODEL:L200;CMD:KOVA;";
  const int needed = static_cast<int>(info1.size());
  wchar_t area[100] = L"untouched";
  int size = needed;
  EXPECT_EQ(core::getUSBDeviceInfo(d, 1, nullptr, nullptr, area, &size), 0);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(std::wstring(area), L"untouched");
  size = -5;  // compared signed: a negative size is never larger
  EXPECT_EQ(core::getUSBDeviceInfo(d, 1, nullptr, nullptr, area, &size), 0);
  EXPECT_EQ(size, -5);
  size = needed + 1;
  EXPECT_EQ(core::getUSBDeviceInfo(d, 1, nullptr, nullptr, area, &size), 0);
  EXPECT_EQ(size, needed);
  EXPECT_EQ(std::wstring(area), info1);
}

// Texts are cut to the caller's area with a NUL, the full length is still returned, and
// control characters from the device become "?" so that one printer is always one line.
TEST_F(UsbTree, TextsAreCutToTheAreaAndControlCharactersShown) {
  writeFile(root / "sys/class/usbmisc/lp0/device/ieee1284_id", "MFG:AC\nME;MDL:L\t200;\n");
  Driver d;
  pointAt(d);
  core::getUSBBufferLen(d);
  const std::wstring info = L"MFG:AC?ME;MDL:L?200;";
  wchar_t area[8];
  std::fill(std::begin(area), std::end(area), L'#');
  EXPECT_EQ(d.ports.ChanUSBDeviceInfo(0, area, 5), static_cast<int>(info.size()));
  EXPECT_EQ(std::wstring(area, 5), std::wstring(L"MFG:") + L'\0');
  EXPECT_EQ(area[5], L'#');
  EXPECT_EQ(d.ports.ChanUSBDeviceInfo(0, nullptr, 0), static_cast<int>(info.size()));
  std::wstring whole(info.size() + 1, L'#');
  d.ports.ChanUSBDeviceInfo(0, whole.data(), static_cast<int>(whole.size()));
  EXPECT_EQ(whole, info + L'\0');
  EXPECT_EQ(d.ports.ChanUSBDeviceInfo(2, area, 8), 0);  // past the list: an empty text
  EXPECT_EQ(area[0], L'\0');
  EXPECT_EQ(d.ports.ChanUSBDeviceName(-2, nullptr, 0), 0);
}

TEST(UsbDiscovery, NoTreeNoPrinters) {
  Driver d;
  d.ports.discoverySettings().sysfsRoot = "/nonexistent/sys";
  EXPECT_EQ(core::getUSBBufferLen(d), 0);
  EXPECT_EQ(d.usb_count, 0);
  wchar_t area[8];
  EXPECT_EQ(core::enumUSB(d, area), 4001);
  EXPECT_EQ(core::createUSBPort(d, 1), 4002);
}

TEST(DeviceId, Fields) {
  EXPECT_EQ(platform::deviceIdField("MFG:ACME;MDL: L 2 ;", {"MDL", "MODEL"}), "L 2");
  EXPECT_EQ(platform::deviceIdField("MODEL:X;MDL:Y;", {"MDL", "MODEL"}), "Y");
  EXPECT_EQ(platform::deviceIdField("MFG:ACME", {"MFG"}), "ACME");
  EXPECT_EQ(platform::deviceIdField("CMD:KOVA;", {"MFG"}), "");
}

}  // namespace
}  // namespace kova
