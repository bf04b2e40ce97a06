// The Windows platform files: serial-line settings, port names, the USB listing over a made-up
// system, code pages without look-alike replacements, the per-user folder, mapped files and the
// host's device-context object.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kova/kova.h"
#include "platform/caller_file.h"
#include "platform/codepage.h"
#include "platform/face_finder.h"
#include "platform/unicode.h"
#include "platform/user_folder.h"
#include "platform/win/serial_dcb.h"
#include "platform/win/usb_printers.h"
#include "platform/win/wide_path.h"

namespace kova {
namespace {

namespace fs = std::filesystem;
using platform::SerialSettings;

// Each row gives seven serial settings and the DCB they must become. The first setting is an index
// into a table of baud rates, not a rate: 0 gives 110, 6 gives 9600 and 15 gives 460800.
TEST(SerialLine, SettingsBecomeTheDcb) {
  struct Case {
    SerialSettings in;
    DWORD baud;
    BYTE size, parity, stop;
    bool xon, cts, dsr;
  } cases[] = {
      {{6, 8, 0, 0, 0, 0, 0}, 9600, 8, NOPARITY, ONESTOPBIT, false, false, false},
      {{0, 7, 1, 1, 1, 0, 0}, 110, 7, ODDPARITY, ONE5STOPBITS, true, false, false},
      {{7, 8, 2, 2, 0, 1, 0}, 14400, 8, EVENPARITY, TWOSTOPBITS, false, true, false},
      {{12, 8, 0, 0, 0, 0, 1}, 128000, 8, NOPARITY, ONESTOPBIT, false, false, true},
      {{15, 0, 0, 0, 0, 1, 1}, 460800, 5, NOPARITY, ONESTOPBIT, false, true, true},
  };
  for (const Case& c : cases) {
    DCB dcb{};
    // A data-bits setting of 0 keeps the size already in the DCB, so it needs a known start: the
    // last row sets 0 and expects this 5, the others overwrite it.
    dcb.ByteSize = 5;  // what the line had
    ASSERT_TRUE(platform::win::buildDcb(c.in, dcb)) << c.baud;
    EXPECT_EQ(dcb.BaudRate, c.baud);
    EXPECT_EQ(dcb.ByteSize, c.size) << c.baud;
    EXPECT_EQ(dcb.Parity, c.parity) << c.baud;
    // The DCB has a parity kind and a separate switch for parity checking; the two must agree.
    EXPECT_EQ(dcb.fParity != 0, c.parity != NOPARITY) << c.baud;
    EXPECT_EQ(dcb.StopBits, c.stop) << c.baud;
    EXPECT_EQ(dcb.fOutX != 0, c.xon) << c.baud;
    EXPECT_EQ(dcb.fInX != 0, c.xon) << c.baud;
    EXPECT_EQ(dcb.fOutxCtsFlow != 0, c.cts) << c.baud;
    // RTS follows the CTS setting: handshaking when CTS flow control is on, otherwise held on,
    // never left disabled. DTR follows DSR in the same way below.
    EXPECT_EQ(dcb.fRtsControl, c.cts ? DWORD{RTS_CONTROL_HANDSHAKE} : DWORD{RTS_CONTROL_ENABLE});
    EXPECT_EQ(dcb.fOutxDsrFlow != 0, c.dsr) << c.baud;
    EXPECT_EQ(dcb.fDtrControl, c.dsr ? DWORD{DTR_CONTROL_HANDSHAKE} : DWORD{DTR_CONTROL_ENABLE});
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_FALSE(dcb.fAbortOnError);
  }
  DCB dcb{};
  // The baud index must lie within 0 to 15. One step outside at either end makes buildDcb return
  // false, so a caller has to test the result before using the DCB.
  EXPECT_FALSE(platform::win::buildDcb({16, 8, 0, 0, 0, 0, 0}, dcb));
  EXPECT_FALSE(platform::win::buildDcb({-1, 8, 0, 0, 0, 0, 0}, dcb));
}

// Only COM or LPT followed by a short number is rewritten: one and two digits get the prefix, four
// digits, a letter or no digit do not. Letter case is kept, and a name that already has the prefix
// passes unchanged, so it is not doubled.
TEST(PortNames, SerialAndParallelPortsTakeTheDevicePrefix) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"COM5", L"\\\\.\\COM5"},
      {L"com12", L"\\\\.\\com12"},
      {L"LPT1", L"\\\\.\\LPT1"},
      {L"\\\\.\\COM5", L"\\\\.\\COM5"},
      {L"\\\\.\\USB001", L"\\\\.\\USB001"},
      {L"COMX", L"COMX"},
      {L"COM", L"COM"},
      {L"COM1234", L"COM1234"},
      {L"C:\\labels\\out.kova", L"C:\\labels\\out.kova"},
  };
  for (const auto& [name, opened] : cases)
    EXPECT_EQ(platform::win::deviceName(name), opened) << std::wstring(name).size();
}

// A port that cannot be opened says why in the system's words, through the last error.
TEST(OpenFailures, TellTheSystemsReason) {
  // Bit 29 marks codes that applications define, so the system has no message for this one and the
  // text falls back to the number in decimal: 0x20001234 is 536875572.
  EXPECT_EQ(platform::win::errorText(0x20001234u), "error 536875572");
  const std::string missing = platform::win::errorText(ERROR_PATH_NOT_FOUND);
  // ERROR_PATH_NOT_FOUND is 3, so "error 3" would mean that the system's message was not found.
  // The wording itself depends on the system's language and is not compared.
  EXPECT_NE(missing, "error 3");
  // System messages end in a line break, which must be gone before the text is placed inside a
  // longer message.
  EXPECT_EQ(missing.find_first_of("\r\n"), std::string::npos) << missing;
  K_Set_DebugDialog(0);
  ASSERT_EQ(K_CreatePrn(0, L"C:\\no such folder of winkova\\out.kova"), 1002);
  // The test stops at the colon after the path, because what follows is the system's own wording.
  const std::wstring last = K_Get_Last_Error();
  EXPECT_NE(last.find(L"cannot open C:\\no such folder of winkova\\out.kova: "), std::wstring::npos)
      << platform::utf16ToUtf8(platform::wideToUtf16(last));
}

// Stands in for the system's device list, so the USB tests need no printer. The paths are handed
// out exactly as set, order and duplicates included, which leaves sorting and merging to
// listUsbPrinters.
class MadeUpPrinters : public platform::win::UsbPrinterSource {
 public:
  std::vector<std::wstring> paths;
  std::vector<std::pair<std::wstring, std::string>> answers;
  std::vector<std::wstring> interfaces() override { return paths; }
  std::string deviceIdAnswer(const std::wstring& path) override {
    // A path without an entry gives an empty answer, which is how a printer that reports no device
    // id is played.
    for (const auto& [p, a] : answers)
      if (p == path) return a;
    return {};
  }
};

// Builds a device id answer as a printer sends it: a two-byte length, high byte first, then the
// id. The length counts its own two bytes, so an id of 12 characters starts with 0x00 0x0E.
std::string answer(const std::string& id) {
  const size_t n = id.size() + 2;
  return std::string{static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + id;
}

TEST(UsbPrinters, ListedByPathWithTheirDeviceIds) {
  MadeUpPrinters system;
  const std::wstring a = L"\\\\?\\usb#vid_1234&pid_0002#B#{28d78fad}";
  const std::wstring b = L"\\\\?\\usb#vid_1234&pid_0001#A#{28d78fad}";
  const std::wstring c = L"\\\\?\\usb#vid_9999&pid_0009#C#{28d78fad}";
  // Out of order and with b twice, so the three results show both that the list is sorted by path
  // (pid_0001 before pid_0002) and that a repeated path is listed once. Path c has no answer, yet
  // it must stay in the list with an empty id.
  system.paths = {a, b, c, b};
  system.answers = {{a, answer("MFG:ACME;MDL:L200;CMD:KOVA;")},
                    {b, answer("MANUFACTURER:Other Co;MODEL:X1;")}};
  const auto printers = platform::win::listUsbPrinters(system);
  ASSERT_EQ(printers.size(), 3u);
  EXPECT_EQ(printers[0].node, "\\\\?\\usb#vid_1234&pid_0001#A#{28d78fad}");
  EXPECT_EQ(printers[0].deviceId, "MANUFACTURER:Other Co;MODEL:X1;");
  // The shown name joins maker and model, accepted under the long keys here as well as the short
  // ones, and adds the node in brackets. Without an id the node alone is the name.
  EXPECT_EQ(platform::usbPrinterName(printers[0]),
            "Other Co X1 (\\\\?\\usb#vid_1234&pid_0001#A#{28d78fad})");
  EXPECT_EQ(printers[1].deviceId, "MFG:ACME;MDL:L200;CMD:KOVA;");
  EXPECT_EQ(printers[2].deviceId, "");
  EXPECT_EQ(platform::usbPrinterName(printers[2]), "\\\\?\\usb#vid_9999&pid_0009#C#{28d78fad}");
}

TEST(UsbPrinters, DeviceIdAnswersAreReadWithinTheirLength) {
  // The answers hold zero bytes, so each string is built with an explicit size; otherwise it would
  // end at the first zero. A stated length of 8 covers the two length bytes and six characters,
  // "MFG:A;". A stated 256 is cut to the 8 bytes present. One byte is no complete length, and a
  // length of 0 leaves no id.
  const struct {
    std::string answer;
    const char* id;
  } cases[] = {
      {std::string("\x00\x0E"
                   "MFG:A;MDL:B;",
                   14),
       "MFG:A;MDL:B;"},
      {std::string("\x00\x08"
                   "MFG:A;MDL:B;",
                   14),
       "MFG:A;"},  // shorter length
      {std::string("\x01\x00"
                   "MFG:A;",
                   8),
       "MFG:A;"},  // longer than the answer
      {std::string("\x00\x02", 2), ""},
      {std::string("\x00", 1), ""},
      {std::string("\x00\x00"
                   "MFG:A;",
                   8),
       ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::win::deviceIdOfAnswer(reinterpret_cast<const uint8_t*>(c.answer.data()),
                                              c.answer.size()),
              c.id);
}

TEST(CodePages, CharactersThePageLacksBecomeAQuestionMarkNotALookAlike) {
  platform::CodePageConverter c;
  const struct {
    int page;
    const char16_t* text;
    const char* bytes;
  } cases[] = {
      {1252, u"\u0101\u2200 \u00E9", "?? \xE9"},  // no best-fit "a"
      {1252, u"e\u0301", "\xE9"},                 // composed
      {1250, u"\u0141\u00DF\u0101", "\xA3\xDF?"},
      {932, u"\u65E5\\~\uFF61", "\x93\xFA\\~\xA1"},
      {936, u"\u4E2D\U00020BB7", "\xD6\xD0?"},  // one "?" for a surrogate pair
      {874, u"\u0E01\u0101", "\xA1?"},
  };
  // One converter serves all rows, so every select must fully replace the page chosen before it.
  for (const auto& k : cases) {
    ASSERT_TRUE(c.select(k.page)) << k.page;
    EXPECT_EQ(c.toAnsi(k.text), k.bytes) << k.page;
  }
  // The loop ended on page 874, so 932 has to be chosen again.
  ASSERT_TRUE(c.select(932));
  // 0x93 0xFA is one double-byte character. 0x81 would start another, but the text ends there, so
  // it becomes U+FFFD instead of being dropped or read past the end.
  EXPECT_EQ(c.fromAnsi("\x93\xFA\x81"), u"\u65E5\uFFFD");  // a cut-off lead byte
}

TEST(UserFolder, IsTheLocalApplicationDataFolder) {
  wchar_t base[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH), 0u);
  const std::string folder = platform::userFolder();
  ASSERT_FALSE(folder.empty());
  // Compared as paths rather than strings, so the kind of separator does not matter.
  EXPECT_EQ(fs::path(folder), fs::path(base) / "winkova");
  EXPECT_TRUE(fs::is_directory(fs::path(folder)));
  ASSERT_TRUE(platform::writeUserFileAtomically("winkova-test.tmp", "first"));
  // The second write meets an existing file and must replace it completely; the read below expects
  // only the later text.
  ASSERT_TRUE(platform::writeUserFileAtomically("winkova-test.tmp", "second"));
  std::ifstream in(fs::path(folder) / "winkova-test.tmp", std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the removal, since Windows does not delete a file that is open without delete
  // sharing.
  in.close();
  EXPECT_EQ(got, "second");
  fs::remove(fs::path(folder) / "winkova-test.tmp");
  // Only a plain file name is accepted. Separators, a drive, a stream suffix, the parent folder
  // and an empty name could all lead somewhere other than a file in the user folder.
  for (const char* bad : {"a\\b", "a/b", "C:x", "x:stream", "..", ""})
    EXPECT_FALSE(platform::writeUserFileAtomically(bad, "x")) << bad;
  std::string made;
  {
    // The folder lives as long as this object. The stream below is a temporary that closes at the
    // end of its statement, so the destructor can remove the folder together with the file in it.
    platform::PrivateFolder call;
    ASSERT_TRUE(call.ok());
    made = call.path();
    std::ofstream(fs::path(made) / "inside.bin") << "x";
  }
  EXPECT_FALSE(fs::exists(fs::path(made)));
}

// Callers' files: read whole and mapped when they are files on a disk, through wide paths;
// folders, devices and missing files refused for what they are.
TEST(CallerFiles, OnlyFilesAreReadAndMapped) {
  // The accented letter makes the test fail if a UTF-8 path is opened as if it were in the ANSI
  // code page.
  const fs::path dir = fs::temp_directory_path() / L"winkova-mapped-\u00e9";
  fs::create_directories(dir);
  std::ofstream(dir / "six.bin", std::ios::binary) << "\x01\x02\x03\x04\x05\x06";
  std::ofstream(dir / "empty.bin", std::ios::binary);
  // Goes through the wide form because path::string() on Windows gives ANSI text, while the
  // functions under test take UTF-8.
  const auto utf8 = [](const fs::path& p) {
    return platform::utf16ToUtf8(platform::wideToUtf16(p.wstring()));
  };
  std::string out;
  EXPECT_EQ(platform::readCallerFile(utf8(dir / "six.bin"), out), platform::FileRefusal::None);
  EXPECT_EQ(out, "\x01\x02\x03\x04\x05\x06");
  {
    // The inner scope ends both mappings before remove_all, because Windows refuses to delete a
    // file that is still mapped.
    platform::MappedCallerFile six, empty;
    ASSERT_EQ(six.open(utf8(dir / "six.bin")), platform::FileRefusal::None);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(six.data()), six.size()),
              "\x01\x02\x03\x04\x05\x06");
    // Windows cannot map a file of zero length, so an empty file needs its own handling: it opens
    // without refusal and has size 0.
    ASSERT_EQ(empty.open(utf8(dir / "empty.bin")), platform::FileRefusal::None);
    EXPECT_EQ(empty.size(), 0u);
  }
  struct Refused {
    std::string path;
    platform::FileRefusal refusal;
  };
  for (const Refused& r : {Refused{utf8(dir), platform::FileRefusal::NotRegular},
                           Refused{utf8(dir / "none.bin"), platform::FileRefusal::CannotOpen},
                           Refused{"", platform::FileRefusal::CannotOpen}}) {
    // The output still holds the six bytes read earlier when the first refusal comes, so the check
    // after this one proves that a refusal clears it.
    EXPECT_EQ(platform::readCallerFile(r.path, out), r.refusal) << r.path;
    EXPECT_TRUE(out.empty());
  }
  // A device is never read (it could block).
  EXPECT_NE(platform::readCallerFile("\\\\.\\NUL", out), platform::FileRefusal::None);
  fs::remove_all(dir);
}

// Font enumeration callback: 1 asks for the next font, 0 stops. It stores the first TrueType
// family in the string that the last parameter points to, passing over names with "@", which are
// the variants for vertical writing.
int CALLBACK firstTrueType(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM out) {
  if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(out) = font->lfFaceName;
  return 0;
}

// A TrueType family the system has (under Wine one of the host's fonts) and one it lacks.
TEST(Faces, FamiliesGdiKnowsAreReadBackAsFontFiles) {
  std::wstring family;
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW all{};
  // With this character set and an empty face name, the enumeration covers the families of all
  // character sets.
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &all, firstTrueType, reinterpret_cast<LPARAM>(&family), 0);
  DeleteDC(dc);
  ASSERT_FALSE(family.empty()) << "the system lists no TrueType family";
  const std::string name = platform::utf16ToUtf8(platform::wideToUtf16(family));
  platform::FaceFinder finder{platform::Libraries{}};
  const platform::FaceLocation regular = finder.find(name, 400, false);
  ASSERT_TRUE(regular.bytes) << name;
  // A font file starts with a 12-byte header, the smallest size at which the tag below means
  // anything.
  ASSERT_GE(regular.bytes->size(), 12u);
  // The first tag starts with a zero byte, so it is compared with an explicit length of 4.
  const std::string tag = regular.bytes->substr(0, 4);
  EXPECT_TRUE(tag == std::string("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf")
      << name;
  EXPECT_FALSE(regular.file.empty());
  // Bold italic is found too: drawn from the regular face where the family has no such face.
  EXPECT_TRUE(finder.find(name, 700, true).bytes) << name;
  const platform::FaceLocation none = finder.find("No Such Family Of Winkova", 400, false);
  EXPECT_TRUE(none.file.empty());
  EXPECT_FALSE(none.bytes);
  // GDI face names hold at most 31 characters. A name of 40 must be reported as not found, not cut
  // short and matched to another family.
  EXPECT_TRUE(finder.find(std::string(40, 'x'), 400, false).file.empty());
  EXPECT_TRUE(platform::isFontFilePath("C:\\Windows\\Fonts\\tahoma.ttf"));
  EXPECT_TRUE(platform::isFontFilePath("fonts/a.ttf"));
  EXPECT_FALSE(platform::isFontFilePath("Tahoma"));
  // A font file named by path is left to the fonts, which read it as a caller's file.
  const platform::FaceLocation byPath = finder.file("C:\\no\\such.ttf");
  EXPECT_EQ(byPath.file, "C:\\no\\such.ttf");
  EXPECT_FALSE(byPath.bytes);
}

// The framework's device-context object as a host holds it: a table pointer, then the handle.
struct HostDeviceContext {
  // The order of the two fields is the layout the library reads: the handle comes second, after
  // one pointer.
  void* table = nullptr;
  HDC handle = nullptr;
};

TEST(HostDeviceContext, OnlyItsHandleIsUsedAndItIsNeverReleased) {
  HostDeviceContext host{};
  // Points at the object itself, which holds no functions, so a call through the table would go
  // astray. The test passes only if the library leaves it alone.
  host.table = &host;
  host.handle = CreateCompatibleDC(nullptr);
  ASSERT_NE(host.handle, nullptr);
  const fs::path file = fs::temp_directory_path() / "winkova-hostdc.kova";
  ASSERT_EQ(K_CreatePrn(0, file.wstring().c_str()), 0);
  EXPECT_EQ(K_Set_PrinterDC(&host), 1);
  EXPECT_EQ(K_Draw_Ellipse(1, 10, 10, 40, 30, 3, 0, "E1"), 0);
  K_Delete_PrinterDC(&host);  // not the library's: left alone
  // Drawing still succeeds after the delete call, so the handle must have stayed usable.
  EXPECT_EQ(K_Draw_Ellipse(1, 10, 10, 40, 30, 3, 0, "E1"), 0);
  K_ClosePrn();
  // A deleted handle would give 0 here. The type shows that the context outlived both the delete
  // call and the closing of the printer.
  EXPECT_EQ(GetObjectType(host.handle), static_cast<DWORD>(OBJ_MEMDC));
  DeleteDC(host.handle);
  fs::remove(file);
}

}  // namespace
}  // namespace kova
