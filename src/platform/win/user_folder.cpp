// The per-user folder on Windows: %LOCALAPPDATA%\winkova (the shell's local application-data
// folder, which only its user may write). An existing "winkova" entry is used only when it is
// a real folder, not a link or junction to somewhere else.
#include "platform/user_folder.h"

#include <windows.h>
// After windows.h:
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "platform/win/wide_path.h"

namespace kova::platform {

namespace {

bool isRealFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeFolder(const std::wstring& path) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  return GetLastError() == ERROR_ALREADY_EXISTS && isRealFolder(path);
}

std::wstring userFolderW() {
  wchar_t base[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                       SHGFP_TYPE_CURRENT, base) != S_OK)
    return {};
  const std::wstring folder = std::wstring(base) + L"\\winkova";
  return makeFolder(folder) ? folder : std::wstring();
}

// A name no other call or process uses at the same time: process, thread, clock and a counter
// of tries.
std::wstring uniqueName(const std::wstring& prefix, unsigned attempt) {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId()) + L"-" +
         std::to_wstring(static_cast<unsigned long long>(now.QuadPart)) + L"-" +
         std::to_wstring(attempt);
}

void removeFolder(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      DeleteFileW((path + L"\\" + name).c_str());
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

std::string userFolder() {
  return win::utf8Path(userFolderW());
}

PrivateFolder::PrivateFolder() {
  std::wstring base = userFolderW();
  if (base.empty()) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return;
    base.assign(temp, n);
    while (!base.empty() && base.back() == L'\\') base.pop_back();
  }
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    const std::wstring path = uniqueName(base + L"\\call-", attempt);
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      path_ = win::utf8Path(path);
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return;
  }
}

PrivateFolder::~PrivateFolder() {
  if (!path_.empty()) removeFolder(win::widePath(path_));
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  const std::wstring target = win::widePath(path);
  HANDLE h = INVALID_HANDLE_VALUE;
  std::wstring temp;
  for (unsigned attempt = 0; attempt < 16 && h == INVALID_HANDLE_VALUE; ++attempt) {
    temp = uniqueName(target + L".", attempt);
    h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD n = 0;
    ok = WriteFile(h, bytes.data(), want, &n, nullptr) && n > 0;
    if (ok) bytes.remove_prefix(n);
  }
  ok = CloseHandle(h) && ok;
  if (ok) ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

bool writeUserFileAtomically(std::string_view name, std::string_view bytes) {
  const std::string plain(name);
  if (!isPlainFileName(plain)) return false;
  const std::string folder = userFolder();
  return !folder.empty() && writeFileAtomically(folder + "\\" + plain, bytes);
}

// The same rule as on every system: no separator of either kind, no "..", no NUL; on Windows
// also no drive or stream colon.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name.find("..") == std::string::npos &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

}  // namespace kova::platform
