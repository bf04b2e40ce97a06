// Codes, messages and captions of the printer and label settings and the stored forms.
#pragma once

#include "core/failure.h"

namespace kova::settings {

namespace err {
// Label-format settings
inline constexpr Failure kCutting{2461, L"The variable for cutting is error."};
// Refuses a heat outside 0 to 20 in setDarkness.
inline constexpr Failure kHeat{2481, L"The variable for heat is error."};
// Shared by both margins of setMargin, so the code alone does not tell which one was refused.
inline constexpr Failure kMargin{2561, L"The variable for margin is error."};
inline constexpr Failure kSpeed{2641, L"The variable for speed is error."};
// The only range failure of setLogic, which accepts 0, 1 and 2.
inline constexpr Failure kLogic{2689, L"The value is over the range."};

// Printer system settings
inline constexpr Failure kBack{2441, L"The variable for back is error."};
inline constexpr Failure kRate{2501, L"The variable for rate is error."};
inline constexpr Failure kStatus{2541, L"The variable for status is error."};
// One code for all four port arguments: baud, parity, data and stop.
inline constexpr Failure kPrncomport{2581, L"Variable is error!"};
// Raised only with sensor type c, because the count is ignored for e and r.
inline constexpr Failure kContinuous{2621, L"The variable for continuous is error."};
inline constexpr Failure kSensorType{2622, L"The variable for type is error."};
inline constexpr Failure kTransfer{2661, L"The variable for transfer is error."};
// Raised for values other than 0, 1, 4 and 9; 9 is accepted but queues no command.
inline constexpr Failure kCutPeel{2662, L"The variable for cut_peel is error."};
inline constexpr Failure kLength{2663, L"The variable for length is error."};
inline constexpr Failure kZero{2664, L"The variable for zero is error."};
inline constexpr Failure kPause{2665, L"The variable for pause is error."};
// Also raised for a width above 9999, although the text speaks only of the lower end.
inline constexpr Failure kLabelWidth{2670, L"The Label width must greater than 0."};
inline constexpr Failure kUnit{2681, L"The variable for unit is error."};
inline constexpr Failure kGap{2690, L"The gap is over."};

// Stored forms and initial-setting files
inline constexpr Failure kInitialVariable{2221, L"Variable is error!"};
// Covers a file that opens but then fails while being read, as readWholeFile takes one failure for
// both cases.
inline constexpr Failure kInitialOpen{2222, L"Cannot open form file."};
inline constexpr Failure kInitialMemory{2223, L"Memory Alloc Failed."};
// Covers the two counts, the two dot values, an empty list, a line break in the list and an
// escaped name that is too long.
inline constexpr Failure kPrintFormVariable{2281, L"Variable is error!"};
// Comes from parsing the list, so the plain argument checks have already passed by then.
inline constexpr Failure kPrintFormCommas{2282,
                                          L"Two ',' of FORM's form_name cann't link together."};
inline constexpr Failure kSetFormVariable{2521, L"Variable is error!."};
inline constexpr Failure kSetFormOpen{2522, L"Cannot open Form file."};
// Raised when the string that collects the file cannot grow.
inline constexpr Failure kSetFormMemory{2523, L"Memory Alloc Failed."};
}  // namespace err

namespace caption {
inline constexpr const wchar_t* kSetDarkness = L"K_Set_Darkness()";
inline constexpr const wchar_t* kSetSpeed = L"K_Set_Speed()";
inline constexpr const wchar_t* kSetMargin = L"K_Set_Margin()";
inline constexpr const wchar_t* kSetMirror = L"K_Set_Mirror()";
// The logic setting has always been reported under this spelling.
inline constexpr const wchar_t* kSetLogic = L"K_Set_Locic()";
inline constexpr const wchar_t* kSetCutting = L"K_Set_Cutting()";

inline constexpr const wchar_t* kSetBackfeed = L"K_Set_Backfeed()";
inline constexpr const wchar_t* kSetFeed = L"K_Set_Feed()";
inline constexpr const wchar_t* kSetFlashMemory = L"K_Set_FlashMemory()";
inline constexpr const wchar_t* kSetSensorMode = L"K_Set_Sensor_Mode()";
// Used for all five settings of the call, so the failure code has to tell which one was refused.
inline constexpr const wchar_t* kSetSyssetting = L"K_Set_Syssetting()";
inline constexpr const wchar_t* kSetUnit = L"K_Set_Unit()";
inline constexpr const wchar_t* kSetGap = L"K_Set_Gap()";
// The label width has always been reported under this name.
inline constexpr const wchar_t* kSetLabelVer = L"K_Set_VerCer()";
inline constexpr const wchar_t* kSetLabelLengthGap = L"K_Set_Label_Length_Gap()";
inline constexpr const wchar_t* kSetPrncomport = L"K_Set_Prncomport()";

inline constexpr const wchar_t* kPrintForm = L"K_Print_Form()";
inline constexpr const wchar_t* kSetForm = L"K_Set_Form()";
inline constexpr const wchar_t* kInitialSetting = L"K_Initial_Setting()";
}  // namespace caption

}  // namespace kova::settings
