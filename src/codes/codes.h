// Every result code of the library in one list: its number, its public name (KOVA_E_ and the
// name, declared in kova/kova.h), the message shown while the debug dialog is on (null: the code
// is returned silently), and a text for hosts where the message does not say what happened.
// The constants that functions report (err::) and the captions of the functions that report
// them (caption::) follow the list.
#pragma once

#include <cstddef>

namespace kova {

// A code that a function reports: its number, its shown message (null for silent codes), and
// its public name.
struct Failure {
  // The number an exported function hands back; guarded(), for example, returns
  // err::kMemoryAlloc.code, which is 3070. No row of the table uses 0, the number of kShowMessage.
  int code;
  // Points at a string literal, so a Failure owns nothing and can be copied freely. Test it for
  // null before showing it: kShortWrite has none.
  const wchar_t* message;
  // Holds the name without its KOVA_E_ prefix, such as "HEAT" for 2481. Null marks a Failure that
  // was written by hand and not made by failure(), as kShowMessage is.
  const char* name = nullptr;
};

// Icons of the message sink, as the host sees them.
enum class MessageStyle : int { Stop = 16, Exclamation = 48, Information = 64 };

// One row of the table. In each row at least one of message and text is set: 2481 has only a
// message, 1000 only a text, and 1001 has both. A reader that wants an explanation can therefore
// take the text and fall back on the message.
struct CodeInfo {
  // Has to be unique in the table, because both lookups stop at the first match and a second row
  // with the same number would never be found.
  int code;
  // Set in every row and stored without the public prefix; failure() copies the pointer, not the
  // characters.
  const char* name;
  // Messages are not unique: "Variable is error!" belongs to many codes, so a failure has to be
  // identified by its number and never by comparing its message.
  const wchar_t* message;
  // What the code means, for hosts; null where the message says it.
  const wchar_t* text;
};

// Rows are grouped by subject, not sorted: 1008 stands before 1000, and 2731 before 2722. A binary
// search would therefore fail on this table. The fields are positional, in the order code, name,
// message, text. A new code needs its row here before a constant in err:: can name it, since
// failure() looks the number up during compilation. Being inline, the array is one object for the
// whole program, so a pointer to a row stays valid everywhere.
inline constexpr CodeInfo kCodes[] = {
    // The port library: an open returns its code unchanged, shown as "Port Open Failed."
    {1001, "PORT_UNKNOWN_KIND", L"Port Open Failed.", L"No port of that kind exists."},
    {1002, "PORT_CANNOT_OPEN", L"Port Open Failed.", L"The file or device could not be opened."},
    {1003, "PORT_BAD_ADDRESS", L"Port Open Failed.", L"The host name or port number is not valid."},
    {1004, "PORT_CANNOT_CONNECT", L"Port Open Failed.",
     L"The printer did not accept the connection."},
    {1006, "PORT_BAD_NAME", L"Port Open Failed.", L"The port name is missing or empty."},
    {1007, "PORT_SERIAL_SETTINGS", L"Port Open Failed.", L"The serial line refused its settings."},
    {1008, "PORT_NO_SPOOLER_LIBRARY", L"Port Open Failed.",
     L"The print spooler's library (libcups.so.2) cannot be loaded."},
    // The driver core: connection, job output, buffers, version, discovery
    {1000, "SHORT_WRITE", nullptr,
     L"The printer took only part of the job; nothing of it counts as printed."},
    {2041, "SELECTION", L"The variable for selection is error.", nullptr},
    {2042, "COMMAND_BUF_ALLOC", L"Memory for command_buf Allocation Fail.", nullptr},
    {2045, "SET_BUF_ALLOC", L"Memory for set_buf Allocation Fail.", nullptr},
    {2301, "PRINT_OUT_VARIABLE", L"Variable is error!", nullptr},
    {2321, "PRINT_OUT_MORVELL_VARIABLE", L"Variable is error!", nullptr},
    {2400, "GRAPHIC_TOO_LARGE", nullptr, L"The graphics of the job are too large."},
    {2601, "COM_PORT_VARIABLE", L"Variable is error!", nullptr},
    {2685, "DEBUG_DIALOG", L"nEnable is error.", nullptr},
    {3070, "MEMORY_ALLOC", L"Memory Alloc Failed.", nullptr},
    {3080, "NOT_OPENED", L"The printer is not opened.", nullptr},
    {3081, "BUFFER_FULL", L"The buffer is full.", nullptr},
    {3082, "CODE_PAGE", L"The code page is not supported.", nullptr},
    {3083, "PICTURE_FORMAT", L"The picture format is not supported.", nullptr},
    {3084, "TIMEOUT", L"The timeout is out of range.", nullptr},
    {3085, "NO_LIBRARY", L"A library cannot be loaded.",
     L"A library that the function needs (FreeType, fontconfig, zint, libpng or libjpeg) cannot "
     L"be loaded; the last error names it."},
    {3090, "PREVIEW_NOT_WRITTEN", L"The preview could not be written.", nullptr},
    {3091, "PROFILE_NOT_VALID", L"The printer profile is not valid.", nullptr},
    // Discovery: silent codes, never shown
    {4001, "USB_LIST_EMPTY", nullptr, L"No USB printer list, or no room for it."},
    {4002, "USB_POSITION", nullptr, L"The USB printer position is outside the list."},
    {4003, "NET_LIST_EMPTY", nullptr, L"No network printer list, or no room for it."},
    {4004, "NET_POSITION", nullptr, L"The network printer position is outside the list."},
    // Printer and label settings, stored forms
    // Label-format settings
    {2461, "CUTTING", L"The variable for cutting is error.", nullptr},
    {2481, "HEAT", L"The variable for heat is error.", nullptr},
    {2561, "MARGIN", L"The variable for margin is error.", nullptr},
    {2641, "SPEED", L"The variable for speed is error.", nullptr},
    {2689, "LOGIC", L"The value is over the range.", nullptr},
    // Printer system settings
    {2441, "BACK", L"The variable for back is error.", nullptr},
    {2501, "RATE", L"The variable for rate is error.", nullptr},
    {2541, "STATUS", L"The variable for status is error.", nullptr},
    {2581, "PRNCOMPORT", L"Variable is error!", nullptr},
    {2621, "CONTINUOUS", L"The variable for continuous is error.", nullptr},
    {2622, "SENSOR_TYPE", L"The variable for type is error.", nullptr},
    {2661, "TRANSFER", L"The variable for transfer is error.", nullptr},
    {2662, "CUT_PEEL", L"The variable for cut_peel is error.", nullptr},
    {2663, "LENGTH", L"The variable for length is error.", nullptr},
    {2664, "ZERO", L"The variable for zero is error.", nullptr},
    {2665, "PAUSE", L"The variable for pause is error.", nullptr},
    {2670, "LABEL_WIDTH", L"The Label width must greater than 0.", nullptr},
    {2681, "UNIT", L"The variable for unit is error.", nullptr},
    {2690, "GAP", L"The gap is over.", nullptr},
    // Stored forms and initial-setting files
    {2221, "INITIAL_VARIABLE", L"Variable is error!", nullptr},
    {2222, "INITIAL_OPEN", L"Cannot open form file.", nullptr},
    {2223, "INITIAL_MEMORY", L"Memory Alloc Failed.", nullptr},
    {2281, "PRINT_FORM_VARIABLE", L"Variable is error!", nullptr},
    {2282, "PRINT_FORM_COMMAS", L"Two ',' of FORM's form_name cann't link together.", nullptr},
    {2521, "SET_FORM_VARIABLE", L"Variable is error!.", nullptr},
    {2522, "SET_FORM_OPEN", L"Cannot open Form file.", nullptr},
    {2523, "SET_FORM_MEMORY", L"Memory Alloc Failed.", nullptr},
    // Label elements
    // Resident-font text
    {2381, "TEXT_VARIABLE", L"Variable is error!", nullptr},
    {2382, "TEXT_NUMERIC_UP", L"The data must be numeric.", nullptr},
    {2383, "TEXT_NUMERIC_DOWN", L"The data must be numeric.", nullptr},
    {2384, "TEXT_MODE", L"The variable for mode is error.", nullptr},
    // Linear barcodes
    {2341, "BARCODE_VARIABLE", L"Variable is error!", nullptr},
    {2342, "UPC_A_NUMERIC", L"The data for UPC-A must be numeric.", nullptr},
    {2343, "UPC_A_LENGTH", L"A string of Barcode UPC-A must be 11 characters in length.", nullptr},
    {2344, "UPC_E_NUMERIC", L"The data for UPC-E must be numeric.", nullptr},
    {2345, "UPC_E_LENGTH", L"A string of Barcode UPC-E must be 6 characters in length.", nullptr},
    {2346, "I25_D_NUMERIC", L"The data for I25 must be numeric.", nullptr},
    {2347, "EAN13_NUMERIC", L"The data for EAN-13 must be numeric.", nullptr},
    {2348, "EAN13_LENGTH", L"A string of Barcode EAN-13 must be 12 characters in length.", nullptr},
    {2349, "EAN8_NUMERIC", L"The data for EAN-8 must be numeric.", nullptr},
    {2350, "EAN8_LENGTH", L"A string of Barcode EAN-8 must be 7 characters in length.", nullptr},
    {2351, "I25_J_NUMERIC", L"The data for I25 must be numeric.", nullptr},
    {2352, "PLESSEY_NUMERIC", L"The data for PLESSEY must be numeric.", nullptr},
    {2353, "PLESSEY_LENGTH", L"A string of Barcode PLESSEY must be 14 characters in length.",
     nullptr},
    {2354, "I25_L_NUMERIC", L"The data for I25 must be numeric.", nullptr},
    {2355, "UPC2_NUMERIC", L"The data for UPC2 must be numeric.", nullptr},
    {2356, "UPC2_LENGTH", L"A string of Barcode UPC2 must be 2 characters in length.", nullptr},
    {2357, "UPC5_NUMERIC", L"The data for UPC5 must be numeric.", nullptr},
    {2358, "UPC5_LENGTH", L"A string of Barcode UPC5 must be 5 characters in length.", nullptr},
    {2359, "POSTNET_NUMERIC", L"The data for POSTNET must be numeric.", nullptr},
    {2360, "UCC128_NUMERIC", L"The data for UCC/EAN Code 128 must be numeric.", nullptr},
    {2361, "UCC128_LENGTH",
     L"A string of Barcode UCC/EAN Code 128 must be 19 characters in length.", nullptr},
    {2362, "KMART_NUMERIC", L"The data for UCC/EAN Code 128 K-MART must be numeric.", nullptr},
    {2363, "KMART_LENGTH",
     L"A string of Barcode UCC/EAN Code 128 K-MART must be 18 characters in length.", nullptr},
    {2364, "MATRIX25_NUMERIC", L"The data for Matrix 2 5 must be numeric.", nullptr},
    {2365, "FIM_CHARACTER", L"The data for FIM must be numeric.", nullptr},
    {2366, "FIM_LENGTH", L"A string of Barcode FIM must be 1 characters in length.", nullptr},
    {2367, "BARCODE_TYPE", L"The variable for type is error.", nullptr},
    {2368, "BARCODE_NUMERIC_UP", L"The data must be numeric.", nullptr},
    {2369, "BARCODE_NUMERIC_DOWN", L"The data must be numeric.", nullptr},
    {2370, "BARCODE_MODE", L"The variable for mode is error.", nullptr},
    // Lines and boxes
    {2081, "BOX_VARIABLE", L"Variable is error!.", nullptr},
    {2082, "BOX_MODE", L"The variable for mode is error!.", nullptr},
    {2141, "LINE_VARIABLE", L"Variable is error!.", nullptr},
    {2142, "LINE_MODE", L"The variable for mode is error!.", nullptr},
    // Diagonals and ellipses drawn as graphics
    {2101, "DIAGONAL_VARIABLE", L"Variable is error!", nullptr},
    {2121, "ELLIPSE_VARIABLE", L"Variable is error!", nullptr},
    {3030, "PATTERN_THICKNESS", L"The nThinkness is error!", nullptr},
    {3031, "PATTERN_BRUSH", L"The brush is created fail!", nullptr},
    {3032, "PATTERN_PEN", L"The pen is created fail!", nullptr},
    // Chinese font files
    {2261, "CHINESE_FONT_VARIABLE", L"Variable is error!", nullptr},
    {2262, "CHINESE_FONT_OPEN_1", L"File open failed.", nullptr},
    {2263, "CHINESE_FONT_OPEN_2", L"File open failed.", nullptr},
    {2264, "CHINESE_FONT_OPEN_3", L"File open failed.", nullptr},
    {2265, "CHINESE_FONT_OPEN_4", L"File open failed.", nullptr},
    {2266, "CHINESE_FONT_OPEN_5", L"File open failed.", nullptr},
    {2267, "CHINESE_FONT_OPEN_6", L"File open failed.", nullptr},
    {2268, "CHINESE_FONT_OPEN_7", L"File open failed.", nullptr},
    {2401, "CHINESE_TEXT_VARIABLE", L"Variable is error!", nullptr},
    // Graphics
    // Rendering context
    {3000, "NO_CONTEXT", L"The default printer DC is created failed.", nullptr},
    {3002, "CONTEXT_SET", nullptr, L"The rendering context could not be set."},
    // BMP copy
    {2687, "BMP_SAVE", L"nSave or pstrBMPFName is error.", nullptr},
    // BMP files and bitmaps in memory
    {2181, "COLOR_BMP_VARIABLE", L"Variable is error!", nullptr},
    {2182, "COLOR_BMP_FORMAT", L"The variable for format is error.", nullptr},
    {2201, "COLOR_BMP_MEM_VARIABLE", L"Variable is error!", nullptr},
    {2202, "COLOR_BMP_MEM_FORMAT", L"The variable for format is error.", nullptr},
    // The BMP reader
    {3040, "BMP_OPEN", L"Error opening file", nullptr},
    {3041, "BMP_FILE_HEADER", L"Error reading file", nullptr},
    {3042, "BMP_NOT_BMP", L"Not a recognised BMP format file", nullptr},
    {3043, "BMP_HEADER_MEMORY", L"Failed to allocate memory for DIB", nullptr},
    {3044, "BMP_INFO_HEADER", L"Error reading file", nullptr},
    {3045, "BMP_OS2", L"OS/2 style BMPs Not Supported", nullptr},
    {3046, "BMP_MEMORY", L"Failed to allocate memory for DIB", nullptr},
    {3047, "BMP_COLOUR_TABLE", L"Error reading file", nullptr},
    {3048, "BMP_SEEK", L"Error reading file", nullptr},
    {3049, "BMP_ROWS", L"Error reading file", nullptr},
    // Image files, placement and deletion
    {2161, "GET_GRAPHIC_VARIABLE", L"Variable is error!", nullptr},
    {2162, "GET_GRAPHIC_OPEN", L"Cannot open %s file.", nullptr},
    {2163, "GET_GRAPHIC_FORMAT", L"The variable for format is error.", nullptr},
    {2164, "GET_GRAPHIC_MEMORY", L"Memory Alloc Failed.", nullptr},
    {2241, "LOAD_GRAPHIC_VARIABLE", L"Variable is error!", nullptr},
    {2061, "DEL_GRAPHIC", L"The variable for graphic is error.", nullptr},
    // Two-dimensional symbols
    // QR Code, full and short form
    {2731, "QR_VARIABLE", L"Variable is error!", nullptr},
    {2722, "QR_M_NUMERIC", L"The data must be numeric.", nullptr},
    {2723, "QR_M_MODE", L"The variable for mode is error.", nullptr},
    {2732, "QR_A_NUMERIC", L"The data must be numeric.", nullptr},
    {2733, "QR_A_MODE", L"The variable for mode is error.", nullptr},
    // PDF417
    {2021, "PDF417_VARIABLE", L"Variable is error!", nullptr},
    {2022, "PDF417_ROWS", L"The variable for row is error.", nullptr},
    {2023, "PDF417_NORMAL", L"The variable for normal is error.", nullptr},
    {2024, "PDF417_NUMERIC_UP", L"The data must be numeric.", nullptr},
    {2025, "PDF417_NUMERIC_DOWN", L"The data must be numeric.", nullptr},
    {2026, "PDF417_MODE", L"The variable for mode is error.", nullptr},
    // MaxiCode
    {2001, "MAXI_VARIABLE", L"Variable is error!", nullptr},
    {2002, "MAXI_NUMERIC_UP", L"The data must be numeric.", nullptr},
    {2003, "MAXI_NUMERIC_DOWN", L"The data must be numeric.", nullptr},
    {2004, "MAXI_MODE", L"The variable for mode is error.", nullptr},
    // Data Matrix
    {2005, "DATA_MATRIX_VARIABLE", L"Variable is error!", nullptr},
    {2006, "DATA_MATRIX_NUMERIC", L"The data must be numeric.", nullptr},
    {2007, "DATA_MATRIX_MODE", L"The variable for mode is error.", nullptr},
    // RSS
    {2701, "RSS_VARIABLE", L"Variable is error!", nullptr},
    // Symbols drawn as pictures
    {2018, "MAXI_MVEL_VARIABLE", L"Variable is error!", nullptr},
    {2019, "PDF417_MVEL_VARIABLE", L"Variable is error!", nullptr},
    {2020, "PDF417_MVEL_CELLS", L"columns or rows is error!", nullptr},
    // Rendered text and soft fonts
    {2421, "TRUE_TYPE_VARIABLE", L"Variable is error!", nullptr},
    {2385, "SOFT_FONT_PARAMETER", L"Parameter Error!!", nullptr},
    {2386, "SOFT_FONT_MAKING", L"DownLoad Font Making False!!", nullptr},
    {2387, "SEND_BUF_FULL", nullptr, L"The job is too large for another soft font."},
};

// The entry of a code; a code missing from the list stops the build where it is named.
constexpr const CodeInfo& codeInfo(int code) {
  // Returns a reference to the row in kCodes itself, so the result never dangles. For 2041 the
  // scan passes the port rows and 1000 and stops at SELECTION, the ninth row.
  for (const CodeInfo& c : kCodes)
    if (c.code == code) return c;
  // A throw cannot be part of a constant expression, so reaching it while a constexpr constant is
  // being initialised is a compile error: failure(1005) would not build. With a number known only
  // at run time the same line really throws, so such numbers belong in findCode(), which answers
  // null.
  throw "a code that is not in the list";
}
// The entry of a code, or null for a code that is not in the list.
const CodeInfo* findCode(int code);

// Takes three of the row's four fields; the text stays behind and is reached through
// findCode(code). failure(2481) gives 2481, "The variable for heat is error." and "HEAT". The
// constants below are constexpr, so their lookups cost nothing at run time.
constexpr Failure failure(int code) {
  return Failure{code, codeInfo(code).message, codeInfo(code).name};
}

namespace err {
// The port library's codes.
inline constexpr Failure kUnknownKind = failure(1001);
// All the port codes from 1001 to 1008 show the same "Port Open Failed.", so the number and the
// text of the row are what tell the causes apart.
inline constexpr Failure kCannotOpen = failure(1002);
// One code covers both a bad host name and a bad port number.
inline constexpr Failure kBadAddress = failure(1003);
// No row has 1005, the number after this one. The numbering has gaps, so a code must not be
// computed by adding to a first one.
inline constexpr Failure kCannotConnect = failure(1004);
// A missing name and an empty name share this code.
inline constexpr Failure kBadName = failure(1006);
inline constexpr Failure kSerialSettings = failure(1007);
// The text of this row names libcups.so.2, so a change of the library that is loaded has to be
// repeated there.
inline constexpr Failure kNoSpoolerLibrary = failure(1008);
// The driver core: connection, job output, buffers, version, discovery
inline constexpr Failure kShortWrite = failure(1000);
inline constexpr Failure kSelection = failure(2041);
// Two codes, 2042 and 2045, keep the two buffers apart when an allocation fails; the general
// out-of-memory code is 3070.
inline constexpr Failure kCommandBufAlloc = failure(2042);
inline constexpr Failure kSetBufAlloc = failure(2045);
inline constexpr Failure kPrintOutVariable = failure(2301);
// Shows the same message as 2301, so only the number and the caption tell the two print-out
// functions apart.
inline constexpr Failure kPrintOutMorvellVariable = failure(2321);
// Silent: with a null message nothing is shown, and the cause is found only through the number or
// the text of its row.
inline constexpr Failure kGraphicTooLarge = failure(2400);
inline constexpr Failure kComPortVariable = failure(2601);
inline constexpr Failure kDebugDialog = failure(2685);
// Also what guarded() returns for any exception that leaves an entry's body. Every exported
// function that runs through guarded() can therefore return 3070, whatever codes its own checks
// use.
inline constexpr Failure kMemoryAlloc = failure(3070);
inline constexpr Failure kNotOpened = failure(3080);
// Unlike the silent kSendBufFull (2387), this one has a message to show.
inline constexpr Failure kBufferFull = failure(3081);
inline constexpr Failure kCodePage = failure(3082);
// PNG and JPEG pictures: a file of neither kind (nor BMP), or a kind of them that cannot be drawn.
inline constexpr Failure kPictureFormat = failure(3083);
// Concerns a timeout value outside its range, not an operation that ran out of time.
inline constexpr Failure kTimeout = failure(3084);
// A library of the system that the function needs cannot be loaded (explained with its name).
inline constexpr Failure kNoLibrary = failure(3085);
// The label preview.
inline constexpr Failure kPreviewNotWritten = failure(3090);
// Separate from 3090, so a bad profile can be told from an output that could not be written.
inline constexpr Failure kProfileNotValid = failure(3091);
// Not a refusal: shown by the version functions for a wrong argument, which still succeed.
inline constexpr Failure kShowMessage{0, L"The nShowMessage is error.", nullptr};
// The four discovery codes come in pairs, list then position: 4001 and 4002 for USB, 4003 and 4004
// for the network. Their messages are null, so they stay silent even with the debug dialog on.
// This code means either no list or too little room for it, and the number does not say which.
inline constexpr Failure kUsbListEmpty = failure(4001);
// Means that the position asked for lies outside the list, whereas 4001 concerns the list itself.
inline constexpr Failure kUsbPosition = failure(4002);
inline constexpr Failure kNetListEmpty = failure(4003);
inline constexpr Failure kNetPosition = failure(4004);
// Printer and label settings, stored forms
// Label-format settings
inline constexpr Failure kCutting = failure(2461);
inline constexpr Failure kHeat = failure(2481);
inline constexpr Failure kMargin = failure(2561);
inline constexpr Failure kSpeed = failure(2641);
// The message speaks only of a value over its range and does not mention the logic setting; the
// caption has to supply that.
inline constexpr Failure kLogic = failure(2689);
// Printer system settings
inline constexpr Failure kBack = failure(2441);
inline constexpr Failure kRate = failure(2501);
// The message names just "status", so the caption K_Set_FlashMemory() is needed to see which
// setting is meant.
inline constexpr Failure kStatus = failure(2541);
// A single code for the serial settings: it does not tell whether baud, parity, data or stop was
// at fault.
inline constexpr Failure kPrncomport = failure(2581);
// K_Set_Sensor_Mode() takes type before continuous, but the codes run the other way: 2621 is
// continuous and 2622 is type.
inline constexpr Failure kContinuous = failure(2621);
inline constexpr Failure kSensorType = failure(2622);
// The codes 2661 to 2665 follow the argument order of K_Set_Syssetting(): transfer, cutPeel,
// length, zero, pause. 2663, for example, points at the third setting.
inline constexpr Failure kTransfer = failure(2661);
inline constexpr Failure kCutPeel = failure(2662);
inline constexpr Failure kLength = failure(2663);
inline constexpr Failure kZero = failure(2664);
inline constexpr Failure kPause = failure(2665);
// Unlike its neighbours, the message states the bound: a width has to be greater than 0, so 0
// itself is already wrong.
inline constexpr Failure kLabelWidth = failure(2670);
inline constexpr Failure kUnit = failure(2681);
inline constexpr Failure kGap = failure(2690);
// Stored forms and initial-setting files
inline constexpr Failure kInitialVariable = failure(2221);
// Initial-setting files and stored forms have parallel triples for a bad argument, a failed open
// and a failed allocation: 2221 to 2223 here and 2521 to 2523 below.
inline constexpr Failure kInitialOpen = failure(2222);
inline constexpr Failure kInitialMemory = failure(2223);
inline constexpr Failure kPrintFormVariable = failure(2281);
// The message is about two adjacent commas in the form names, as in "A,,B", which leave an empty
// name between them.
inline constexpr Failure kPrintFormCommas = failure(2282);
// The message ends in "!." where most of its kind end in "!", one more reason not to compare
// messages.
inline constexpr Failure kSetFormVariable = failure(2521);
inline constexpr Failure kSetFormOpen = failure(2522);
// Shows the same "Memory Alloc Failed." as 2164, 2223 and 3070; the number tells which allocation
// it was.
inline constexpr Failure kSetFormMemory = failure(2523);
// Label elements
// Resident-font text
inline constexpr Failure kTextVariable = failure(2381);
// The Up and Down codes share one message, so only 2382 against 2383 shows which of the two checks
// refused the data.
inline constexpr Failure kTextNumericUp = failure(2382);
inline constexpr Failure kTextNumericDown = failure(2383);
inline constexpr Failure kTextMode = failure(2384);
// Linear barcodes
inline constexpr Failure kBarcodeVariable = failure(2341);
inline constexpr Failure kUpcANumeric = failure(2342);
// Eleven characters leave out the check digit, which is the twelfth digit of a printed UPC-A
// symbol.
inline constexpr Failure kUpcALength = failure(2343);
inline constexpr Failure kUpcENumeric = failure(2344);
// Six characters are the compressed digits alone, without the number system digit and the check
// digit.
inline constexpr Failure kUpcELength = failure(2345);
// Three I25 kinds have codes of their own, 2346, 2351 and 2354, all with the same message. Pick
// the constant by the letter in its name, since a wrong one would not show in the dialog.
inline constexpr Failure kI25DNumeric = failure(2346);
inline constexpr Failure kEan13Numeric = failure(2347);
// Twelve characters, because the thirteenth digit of EAN-13 is the check digit.
inline constexpr Failure kEan13Length = failure(2348);
inline constexpr Failure kEan8Numeric = failure(2349);
// Seven characters, again without the check digit that completes the symbol.
inline constexpr Failure kEan8Length = failure(2350);
inline constexpr Failure kI25JNumeric = failure(2351);
inline constexpr Failure kPlesseyNumeric = failure(2352);
// Numeric and length faults have separate codes for the fixed-length kinds; here the length is 14.
inline constexpr Failure kPlesseyLength = failure(2353);
inline constexpr Failure kI25LNumeric = failure(2354);
inline constexpr Failure kUpc2Numeric = failure(2355);
// Two characters here and five for 2358: these are lengths of the data, not minimums.
inline constexpr Failure kUpc2Length = failure(2356);
inline constexpr Failure kUpc5Numeric = failure(2357);
inline constexpr Failure kUpc5Length = failure(2358);
// POSTNET has a code for its characters but none for its length, as is also the case for I25 and
// Matrix 2 5.
inline constexpr Failure kPostnetNumeric = failure(2359);
inline constexpr Failure kUcc128Numeric = failure(2360);
// The length is 19 here but 18 for the K-MART form in 2363, two limits that are easily swapped
// when one check is copied from the other.
inline constexpr Failure kUcc128Length = failure(2361);
inline constexpr Failure kKmartNumeric = failure(2362);
inline constexpr Failure kKmartLength = failure(2363);
inline constexpr Failure kMatrix25Numeric = failure(2364);
inline constexpr Failure kFimCharacter = failure(2365);
inline constexpr Failure kFimLength = failure(2366);
// Concerns the barcode type as a whole, before the data rules of a particular type come into
// question; 2370 is the one for mode.
inline constexpr Failure kBarcodeType = failure(2367);
inline constexpr Failure kBarcodeNumericUp = failure(2368);
// Same message as 2368; as with resident-font text, the number alone separates Up from Down.
inline constexpr Failure kBarcodeNumericDown = failure(2369);
inline constexpr Failure kBarcodeMode = failure(2370);
// Lines and boxes
inline constexpr Failure kBoxVariable = failure(2081);
// Boxes and lines follow one pattern, a variable code and a mode code: 2081 and 2082 here, 2141
// and 2142 for lines.
inline constexpr Failure kBoxMode = failure(2082);
inline constexpr Failure kLineVariable = failure(2141);
inline constexpr Failure kLineMode = failure(2142);
// Diagonals and ellipses drawn as graphics
inline constexpr Failure kDiagonalVariable = failure(2101);
inline constexpr Failure kEllipseVariable = failure(2121);
// The pattern codes 3030 to 3032 name neither shape, so they do not tell whether a diagonal or an
// ellipse was being drawn.
inline constexpr Failure kPatternThickness = failure(3030);
inline constexpr Failure kPatternBrush = failure(3031);
inline constexpr Failure kPatternPen = failure(3032);
// Chinese font files
inline constexpr Failure kChineseFontVariable = failure(2261);
// One code a font file, in the order the files are opened.
inline constexpr Failure kChineseFontOpen[7] = {failure(2262), failure(2263), failure(2264),
                                                failure(2265), failure(2266), failure(2267),
                                                failure(2268)};
// Belongs to placing the text; opening the font files has 2261 to 2268. In the array above,
// element i holds 2262 + i, so the last, element 6, is 2268.
inline constexpr Failure kChineseTextVariable = failure(2401);
// Graphics
// Rendering context
inline constexpr Failure kNoContext = failure(3000);
// Silent, unlike kNoContext: the row has a text but no message.
inline constexpr Failure kContextSet = failure(3002);
// BMP copy
inline constexpr Failure kBmpSave = failure(2687);
// BMP files and bitmaps in memory
inline constexpr Failure kColorBmpVariable = failure(2181);
inline constexpr Failure kColorBmpFormat = failure(2182);
// Bitmaps from files and from memory have separate numbers but equal messages: 2181 and 2182 for
// files, 2201 and 2202 for memory.
inline constexpr Failure kColorBmpMemVariable = failure(2201);
inline constexpr Failure kColorBmpMemFormat = failure(2202);
// The BMP reader
inline constexpr Failure kBmpOpen = failure(3040);
// Five stages show the same "Error reading file": 3041 the file header, 3044 the info header, 3047
// the colour table, 3048 the seek and 3049 the rows. Returning the right one matters, as nothing
// else tells where a damaged file broke off.
inline constexpr Failure kBmpFileHeader = failure(3041);
inline constexpr Failure kBmpNotBmp = failure(3042);
// Shares its message with 3046; this one is for the header's memory, the other for the bitmap's.
inline constexpr Failure kBmpHeaderMemory = failure(3043);
inline constexpr Failure kBmpInfoHeader = failure(3044);
// An OS/2 bitmap is still a BMP file, so it has a code apart from 3042, which means that the file
// is no recognised BMP at all.
inline constexpr Failure kBmpOs2 = failure(3045);
inline constexpr Failure kBmpMemory = failure(3046);
inline constexpr Failure kBmpColourTable = failure(3047);
inline constexpr Failure kBmpSeek = failure(3048);
inline constexpr Failure kBmpRows = failure(3049);
// Image files, placement and deletion
inline constexpr Failure kGetGraphicVariable = failure(2161);
// The one message in the table with a %s in it. It has to be formatted with an argument before it
// is shown, or the placeholder appears literally.
inline constexpr Failure kGetGraphicOpen = failure(2162);
inline constexpr Failure kGetGraphicFormat = failure(2163);
inline constexpr Failure kGetGraphicMemory = failure(2164);
// Graphic loading has this single code, while getting a graphic has four, 2161 to 2164.
inline constexpr Failure kLoadGraphicVariable = failure(2241);
inline constexpr Failure kDelGraphic = failure(2061);
// Two-dimensional symbols
// QR Code, full and short form
inline constexpr Failure kQrVariable = failure(2731);
// The full and the short QR form share 2731 for a bad argument but have their own numeric and mode
// codes: 2722 and 2723 here, 2732 and 2733 for the short form. With 2731 only the caption tells
// the forms apart.
inline constexpr Failure kQrMNumeric = failure(2722);
inline constexpr Failure kQrMMode = failure(2723);
inline constexpr Failure kQrANumeric = failure(2732);
inline constexpr Failure kQrAMode = failure(2733);
// PDF417
inline constexpr Failure kPdf417Variable = failure(2021);
// Rows have a code of their own, but columns have none in this group.
inline constexpr Failure kPdf417Rows = failure(2022);
inline constexpr Failure kPdf417Normal = failure(2023);
inline constexpr Failure kPdf417NumericUp = failure(2024);
// The same text as 2024 for the opposite direction, so the two constants must not be merged.
inline constexpr Failure kPdf417NumericDown = failure(2025);
inline constexpr Failure kPdf417Mode = failure(2026);
// MaxiCode
inline constexpr Failure kMaxiVariable = failure(2001);
// MaxiCode ends at 2004 and Data Matrix begins at 2005, so a further MaxiCode code cannot simply
// take the next number.
inline constexpr Failure kMaxiNumericUp = failure(2002);
inline constexpr Failure kMaxiNumericDown = failure(2003);
inline constexpr Failure kMaxiMode = failure(2004);
// Data Matrix
inline constexpr Failure kDataMatrixVariable = failure(2005);
// A single numeric code, where PDF417 and MaxiCode have an Up and a Down one.
inline constexpr Failure kDataMatrixNumeric = failure(2006);
inline constexpr Failure kDataMatrixMode = failure(2007);
// RSS
inline constexpr Failure kRssVariable = failure(2701);
// Symbols drawn as pictures
inline constexpr Failure kMaxiMvelVariable = failure(2018);
// Differs from kPdf417Variable (2021), so a symbol drawn as a picture can be told from the
// ordinary one although the message is the same.
inline constexpr Failure kPdf417MvelVariable = failure(2019);
// Columns and rows share this code; the number does not show which of them was wrong.
inline constexpr Failure kPdf417MvelCells = failure(2020);
// Rendered text and soft fonts
inline constexpr Failure kTrueTypeVariable = failure(2421);
// 2385 follows directly on 2384, a code of resident-font text, so the subject of a code cannot be
// read from its numeric range.
inline constexpr Failure kSoftFontParameter = failure(2385);
inline constexpr Failure kSoftFontMaking = failure(2386);
// The job has no room for another soft font. As the message is null, a caller that ignores the
// returned number gets no sign of it from the dialog.
inline constexpr Failure kSendBufFull = failure(2387);
// What the port library's codes are shown as.
inline constexpr const wchar_t* kPortOpenFailed = L"Port Open Failed.";
}  // namespace err

namespace caption {
// The driver core: connection, job output, buffers, version, discovery
inline constexpr const wchar_t* kCreatePrn = L"K_CreatePrn()";
// Captions already contain the parentheses, so code that shows them adds nothing.
inline constexpr const wchar_t* kCreatePort = L"K_CreatePort()";
// Differs from kSetPrncomport by the _PC suffix alone, but names another function.
inline constexpr const wchar_t* kSetPrncomportPC = L"K_Set_Prncomport_PC()";
inline constexpr const wchar_t* kSetProcessDlg = L"K_Set_ProcessDlg()";
inline constexpr const wchar_t* kPrintOut = L"K_Print_Out()";
// Goes with the MORVELL print-out, whose bad-argument code 2321 shows the same message as the
// plain one.
inline constexpr const wchar_t* kPrintOutMorvell = L"K_Print_Out_MORVELL()";
inline constexpr const wchar_t* kFeedLabel = L"K_Feed_Label()";
inline constexpr const wchar_t* kClearMemory = L"K_Clear_Memory()";
inline constexpr const wchar_t* kClearMemoryEx = L"K_Clear_MemoryEx()";
inline constexpr const wchar_t* kSetDebugDialog = L"K_Set_DebugDialog()";
inline constexpr const wchar_t* kSetCodePage = L"K_Set_CodePage()";
inline constexpr const wchar_t* kSetTimeouts = L"K_Set_Timeouts()";
inline constexpr const wchar_t* kDiscardLabel = L"K_Discard_Label()";
inline constexpr const wchar_t* kPreviewOut = L"K_Preview_Out()";
inline constexpr const wchar_t* kPreviewJob = L"K_Preview_Job()";
inline constexpr const wchar_t* kSetPreviewProfile = L"K_Set_Preview_Profile()";
// Names no exported K_ function, so a message under it does not tell which exported call was
// running.
inline constexpr const wchar_t* kWriteToBuffer = L"On_WriteToBuffer()";
inline constexpr const wchar_t* kGetDllVersion = L"K_Get_DLL_Version()";
inline constexpr const wchar_t* kGetDllVersionA = L"K_Get_DLL_VersionA()";
// A window title, not a function name, and therefore without parentheses.
inline constexpr const wchar_t* kVersionBox = L"Dynamic Link Library for KOVA";
// namespace caption
// The bytes of the job-control and framing commands.
// namespace text
// namespace kova::core
// Printer and label settings, stored forms
inline constexpr const wchar_t* kSetDarkness = L"K_Set_Darkness()";
inline constexpr const wchar_t* kSetSpeed = L"K_Set_Speed()";
inline constexpr const wchar_t* kSetMargin = L"K_Set_Margin()";
// K_Set_Mirror() returns no code, so this caption is what ties a shown message to that call.
inline constexpr const wchar_t* kSetMirror = L"K_Set_Mirror()";
// The logic setting has always been reported under this spelling.
inline constexpr const wchar_t* kSetLogic = L"K_Set_Locic()";
inline constexpr const wchar_t* kSetCutting = L"K_Set_Cutting()";
inline constexpr const wchar_t* kSetBackfeed = L"K_Set_Backfeed()";
inline constexpr const wchar_t* kSetFeed = L"K_Set_Feed()";
// Supplies what the message of 2541 leaves out, namely that the status belongs to the flash
// memory.
inline constexpr const wchar_t* kSetFlashMemory = L"K_Set_FlashMemory()";
inline constexpr const wchar_t* kSetSensorMode = L"K_Set_Sensor_Mode()";
inline constexpr const wchar_t* kSetSyssetting = L"K_Set_Syssetting()";
inline constexpr const wchar_t* kSetUnit = L"K_Set_Unit()";
inline constexpr const wchar_t* kSetGap = L"K_Set_Gap()";
// The label width has always been reported under this name.
inline constexpr const wchar_t* kSetLabelVer = L"K_Set_VerCer()";
inline constexpr const wchar_t* kSetLabelLengthGap = L"K_Set_Label_Length_Gap()";
// The serial settings of this call are reported as 2581; the _PC caption above belongs to the
// driver core group.
inline constexpr const wchar_t* kSetPrncomport = L"K_Set_Prncomport()";
inline constexpr const wchar_t* kPrintForm = L"K_Print_Form()";
inline constexpr const wchar_t* kSetForm = L"K_Set_Form()";
inline constexpr const wchar_t* kInitialSetting = L"K_Initial_Setting()";
// namespace caption
// namespace kova::settings
// Label elements
// Resident-font text
inline constexpr const wchar_t* kPrnText = L"K_Prn_Text()";
// The text codes exist only once, without MORVELL versions, so the caption is the sole difference
// between the two text functions in a shown message.
inline constexpr const wchar_t* kPrnTextMorvell = L"K_Prn_Text_MORVELL()";
// Linear barcodes
inline constexpr const wchar_t* kPrnBarcode = L"K_Prn_Barcode()";
// As with text, the MORVELL barcode function has a caption of its own but no codes of its own.
inline constexpr const wchar_t* kPrnBarcodeMorvell = L"K_Prn_Barcode_MORVELL()";
// Lines and boxes
inline constexpr const wchar_t* kDrawLine = L"K_Draw_Line()";
inline constexpr const wchar_t* kDrawBox = L"K_Draw_Box()";
// Diagonals and ellipses
inline constexpr const wchar_t* kDrawDiagonal = L"K_Draw_Diagonal()";
inline constexpr const wchar_t* kDrawEllipse = L"K_Draw_Ellipse()";
// Stands for a step below the exported functions, so it names neither the diagonal nor the ellipse
// call.
inline constexpr const wchar_t* kGetPattern = L"On_Get_Pattern()";
// Chinese font files
inline constexpr const wchar_t* kOpenChineseFont = L"K_Open_ChineseFont()";
inline constexpr const wchar_t* kPrnTextChinese = L"K_Prn_Text_Chinese()";
// namespace caption
// namespace kova::elements
// Graphics
inline constexpr const wchar_t* kCreatePrinterDC = L"On_CreatePrinterDC()";
inline constexpr const wchar_t* kSetBmpSave = L"K_Set_BMPSave()";
// The file reader has its own caption, apart from the exported function that needed the file.
inline constexpr const wchar_t* kReadBmpFile = L"On_ReadBMPFile()";
inline constexpr const wchar_t* kGetGraphicColorBmp = L"K_Get_Graphic_ColorBMP()";
// The _Mem suffix separates the in-memory call from the file call, whose messages have the same
// wording.
inline constexpr const wchar_t* kGetGraphicColorBmpMem = L"K_Get_Graphic_ColorBMP_Mem()";
inline constexpr const wchar_t* kReadImageFile = L"On_ReadImageFile()";
inline constexpr const wchar_t* kGetGraphicImage = L"K_Get_Graphic_Image()";
inline constexpr const wchar_t* kGetGraphicImageMem = L"K_Get_Graphic_Image_Mem()";
inline constexpr const wchar_t* kGetGraphic = L"K_Get_Graphic()";
inline constexpr const wchar_t* kLoadGraphic = L"K_Load_Graphic()";
inline constexpr const wchar_t* kDelGraphic = L"K_Del_Graphic()";
// namespace caption
// namespace kova::graphics
// Two-dimensional symbols
inline constexpr const wchar_t* kQrM = L"On_Bar2d_QR_M()";
// The exported function is K_Bar2d_QR_A(), but the caption begins with On_. Searching the sources
// for the text of a dialog therefore does not lead straight to the entry.
inline constexpr const wchar_t* kQrA = L"On_Bar2d_QR_A()";
// There is no caption for the _Ori entry, so a shown message cannot be expected to tell whether a
// rotation was given.
inline constexpr const wchar_t* kPdf417 = L"On_Bar2d_PDF417()";
// As with PDF417, the list has one caption for MaxiCode and none for the entry with a rotation.
inline constexpr const wchar_t* kMaxi = L"On_Bar2d_Maxi()";
inline constexpr const wchar_t* kDataMatrix = L"K_Bar2d_DataMatrix()";
inline constexpr const wchar_t* kRss = L"K_Bar2d_RSS()";
// The picture forms carry their exported K_ names, so their messages can be told from those
// captioned On_Bar2d_PDF417().
inline constexpr const wchar_t* kBar2dPdf417Mvel = L"K_Bar2d_PDF417_Mvel()";
inline constexpr const wchar_t* kBar2dMaxiMvel = L"K_Bar2d_Maxi_Mvel()";
// namespace caption
// namespace kova::symbols2d
// Rendered text and soft fonts
inline constexpr const wchar_t* kTextTrueType = L"On_Text_TrueType()";
inline constexpr const wchar_t* kMakeSoftFont = L"K_Make_SoftFont()";
// Making a soft font and printing with it have separate captions, which shows at which of the two
// steps a message arose.
inline constexpr const wchar_t* kPrnTextSoftFont = L"K_Prn_Text_SoftFont()";
// namespace caption
// namespace kova::fonts
}  // namespace caption

}  // namespace kova
