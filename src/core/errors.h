// Codes, messages and captions of the driver core: connection, job output, buffers, version.
#pragma once

#include "core/failure.h"

namespace kova::core {

namespace err {
inline constexpr Failure kShortWrite{1000, nullptr};
inline constexpr Failure kSelection{2041, L"The variable for selection is error."};
inline constexpr Failure kCommandBufAlloc{2042, L"Memory for command_buf Allocation Fail."};
inline constexpr Failure kSetBufAlloc{2045, L"Memory for set_buf Allocation Fail."};
inline constexpr Failure kPrintOutVariable{2301, L"Variable is error!"};
inline constexpr Failure kPrintOutMorvellVariable{2321, L"Variable is error!"};
inline constexpr Failure kGraphicTooLarge{2400, nullptr};
inline constexpr Failure kComPortVariable{2601, L"Variable is error!"};
inline constexpr Failure kDebugDialog{2685, L"nEnable is error."};
inline constexpr Failure kMemoryAlloc{3070, L"Memory Alloc Failed."};
inline constexpr Failure kNotOpened{3080, L"The printer is not opened."};
inline constexpr Failure kBufferFull{3081, L"The buffer is full."};
inline constexpr Failure kCodePage{3082, L"The code page is not supported."};
inline constexpr Failure kShowMessage{0, L"The nShowMessage is error."};
// Discovery: silent codes, never shown.
inline constexpr Failure kUsbListEmpty{4001, nullptr};  // no USB list, or no area for it
inline constexpr Failure kUsbPosition{4002, nullptr};   // position outside 1 to usb_count
inline constexpr Failure kNetListEmpty{4003, nullptr};  // no network list, or no area
inline constexpr Failure kNetPosition{4004, nullptr};   // position outside 1 to net_count
// A port that could not be opened; the code is the port library's own.
inline constexpr const wchar_t* kPortOpenFailed = L"Port Open Failed.";
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kCreatePrn = L"K_CreatePrn()";
inline constexpr const wchar_t* kCreatePort = L"K_CreatePort()";
inline constexpr const wchar_t* kSetPrncomportPC = L"K_Set_Prncomport_PC()";
inline constexpr const wchar_t* kSetProcessDlg = L"K_Set_ProcessDlg()";
inline constexpr const wchar_t* kPrintOut = L"K_Print_Out()";
inline constexpr const wchar_t* kPrintOutMorvell = L"K_Print_Out_MORVELL()";
inline constexpr const wchar_t* kFeedLabel = L"K_Feed_Label()";
inline constexpr const wchar_t* kClearMemory = L"K_Clear_Memory()";
inline constexpr const wchar_t* kClearMemoryEx = L"K_Clear_MemoryEx()";
inline constexpr const wchar_t* kSetDebugDialog = L"K_Set_DebugDialog()";
inline constexpr const wchar_t* kSetCodePage = L"K_Set_CodePage()";
inline constexpr const wchar_t* kWriteToBuffer = L"On_WriteToBuffer()";
inline constexpr const wchar_t* kGetDllVersion = L"K_Get_DLL_Version()";
inline constexpr const wchar_t* kGetDllVersionA = L"K_Get_DLL_VersionA()";
inline constexpr const wchar_t* kVersionBox = L"Dynamic Link Library for KOVA";
}  // namespace caption

namespace text {
// The bytes of the job-control and framing commands.
inline constexpr char kOpenQueue[] = "\x02Q\r\n";
inline constexpr char kLabelHead[] = "\x02L\r\n";
inline constexpr char kFeedLabel[] =
    "\x02"
    "F\r\n";
inline constexpr char kClearModuleB[] = "\x02qB\r\n";
inline constexpr char kClearModuleC[] = "\x02qC\r\n";
inline constexpr char kClearModuleA[] = "\x02qA\r\n";
inline constexpr char kCrLf[] = "\r\n";
}  // namespace text

}  // namespace kova::core
