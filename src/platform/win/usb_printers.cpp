/*
 * Lists the USB printers that Windows reports as present, each as a UTF-8 interface path with its
 * device id. findUsbPrinters hands a SetupAPI source to listUsbPrinters, which asks it for the
 * paths, then for one raw answer per path, and unpacks that with deviceIdOfAnswer. System failures
 * are not reported: they show as a missing printer or an empty id.
 */
#include "platform/win/usb_printers.h"

#include <windows.h>
// After windows.h:
#include <setupapi.h>
#include <winioctl.h>

#include <algorithm>

#include "platform/win/wide_path.h"

namespace kova::platform {

namespace win {

namespace {

// The device interfaces of USB printers.
const GUID kUsbPrintInterface = {
    0x28d78fad, 0x5a12, 0x11d1, {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};
// The request of the USB printing class for the IEEE 1284 device id.
constexpr DWORD kGet1284Id = CTL_CODE(FILE_DEVICE_UNKNOWN, 13, METHOD_BUFFERED, FILE_ANY_ACCESS);
// A device id is at most a few hundred bytes; anything beyond this is not read.
constexpr DWORD kMaxAnswer = 4096;

class SetupApiSource : public UsbPrinterSource {
 public:
  std::vector<std::wstring> interfaces() override {
    std::vector<std::wstring> paths;
    HDEVINFO set = SetupDiGetClassDevsW(&kUsbPrintInterface, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA item{};
    item.cbSize = sizeof item;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kUsbPrintInterface, i, &item);
         ++i) {
      DWORD need = 0;
      // This first call passes no buffer, so it is expected to fail and only reports the size
      // needed; the second one fills a block of that size.
      SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &need, nullptr);
      // A failed size query leaves need at 0; skipping it also keeps the write to cbSize inside
      // the block.
      if (need < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
      std::vector<unsigned char> block(need);
      auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(block.data());
      // SetupAPI expects the size of the fixed structure here, not that of the whole block with
      // its path.
      detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
      if (SetupDiGetDeviceInterfaceDetailW(set, &item, detail, need, nullptr, nullptr))
        paths.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
  }

  std::string deviceIdAnswer(const std::wstring& path) override {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string answer(kMaxAnswer, '\0');
    DWORD got = 0;
    if (!DeviceIoControl(h, kGet1284Id, nullptr, 0, answer.data(), kMaxAnswer, &got, nullptr))
      got = 0;
    CloseHandle(h);
    answer.resize(got);
    return answer;
  }
};

}  // namespace

// The bytes 00 06 followed by four characters give a length of 6 and so an id of 4. A stated
// length of 0 or 1 is raised to 2, so that length - 2 cannot wrap around, and the id is empty.
std::string deviceIdOfAnswer(const uint8_t* answer, size_t size) {
  if (!answer || size < 2) return {};
  size_t length = static_cast<size_t>(answer[0]) << 8 | answer[1];
  length = std::min(std::max<size_t>(length, 2), size);
  std::string id(reinterpret_cast<const char*>(answer) + 2, length - 2);
  while (!id.empty() && (id.back() == '\0' || id.back() == '\n' || id.back() == '\r'))
    id.pop_back();
  return id;
}

std::vector<UsbPrinter> listUsbPrinters(UsbPrinterSource& source) {
  std::vector<std::wstring> paths = source.interfaces();
  // The sort must come first, since unique drops only equal neighbours.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<UsbPrinter> printers;
  for (const std::wstring& path : paths) {
    const std::string answer = source.deviceIdAnswer(path);
    printers.push_back(UsbPrinter{
        utf8Path(path),
        deviceIdOfAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size())});
  }
  return printers;
}

std::unique_ptr<UsbPrinterSource> systemUsbPrinters() {
  return std::make_unique<SetupApiSource>();
}

}  // namespace win

// The fixture roots of the POSIX search have no meaning here: Windows is always asked.
std::vector<UsbPrinter> findUsbPrinters(const std::string&, const std::string&) {
  // The temporary source lives until the full expression ends, so it outlasts the listing.
  return win::listUsbPrinters(*win::systemUsbPrinters());
}

}  // namespace kova::platform
