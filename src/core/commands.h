// The bytes of every system command the library sends (STX and a letter) and of the lines that
// frame a label. Commands that carry values are the prefixes here, completed by their builders.
#pragma once

namespace kova::cmd {

inline constexpr char kStx = '\x02';
inline constexpr char kCrLf[] = "\r\n";

// Job control: the queue opened at connection, every label's head, feeding a blank label.
inline constexpr char kOpenQueue[] = "\x02Q\r\n";
inline constexpr char kLabelHead[] = "\x02L\r\n";
inline constexpr char kFeedLabel[] =
    "\x02"
    "F\r\n";
// Clearing memory module A, B or C (the default, taken by clear-memory calls).
inline constexpr char kClearModuleA[] = "\x02qA\r\n";
inline constexpr char kClearModuleB[] = "\x02qB\r\n";
inline constexpr char kClearModuleC[] = "\x02qC\r\n";

// Graphics: deleting a stored graphic (module, "G", name), downloading one (module, format,
// name, CR, the image bytes).
inline constexpr char kDeleteGraphic[] = "\x02x";
inline constexpr char kDownloadGraphic[] = "\x02I";
// Soft fonts sent to module B end with this line.
inline constexpr char kSoftFontToModuleB[] = "\x02XB\r\n";

// Printer settings: the start offset of every label (four digits), the printing method for the
// printer and for its ESC command set.
inline constexpr char kStartOffset[] = "\x02O";
inline constexpr char kThermalTransfer[] = "\x02KI70\r\n\x1BKcMTD\r\n";
inline constexpr char kDirectThermal[] = "\x02KI71\r\n\x1BKcMTT\r\n";

// Inside a record: the field command that takes its data from a field defined before it.
inline constexpr char kFieldCommand[] = "\x02T";

// Lines of a label: mirroring the records that follow, and the print-mode lines that a line or
// box record of mode A stands between.
inline constexpr char kMirrorLine[] = "M\r\n";
inline constexpr char kPrintModeA2[] = "A2\r\n";
inline constexpr char kPrintModeA1[] = "A1\r\n";

}  // namespace kova::cmd
