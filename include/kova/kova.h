/*
 * winkova: host library for label printers that speak the KOVA command language.
 *
 * Every call turns its arguments into KOVA bytes that are collected in memory; nothing reaches
 * the printer until a print call writes the whole job through the open port. Functions return
 * 0 on success or a four-digit code (listed with each function). Each printer serves one
 * connection and one label at a time, from one thread at a time (several printers: see
 * K_New_Printer). docs/host-guide.md (installed beside the licence) shows each port kind in C.
 *
 * Wide texts are wchar_t strings (UTF-32 on Linux, UTF-16 on Windows), NUL-terminated. Positions
 * are passed x before y, in the printer's unit (see K_Set_Unit). A value that does not fit its
 * fixed-width field, or a null text where one is required, is refused with the function's
 * parameter code. So is a text, name or symbol data that holds a CR, LF or STX (0x02), which
 * would end a record or start a command: only 2-D symbol data in terminator mode carries line
 * breaks, and the texts of K_Initial_Setting and K_Set_Label_Length_Gap are sent as they are.
 *
 * Codes every function that needs an open connection can return:
 *   3080  the printer is not opened (before the first open, or after K_ClosePrn)
 *   3081  the line or record does not fit the room left in its buffer (nothing is written)
 *   3070  no memory could be had for a growing buffer
 * Functions that draw rendered text, pictures of PNG or JPEG files or 2-D symbols as pictures,
 * and the preview, return 3085 when a library they need (FreeType, fontconfig, zint, libpng,
 * libjpeg: loaded at their first use) cannot be loaded; K_Get_Last_Error names it. Nothing is
 * added to the job then.
 * With K_Set_DebugDialog(1) every refusal is also given to the message handler (or written to
 * standard error as "caption: text" when none is installed).
 *
 * How a label is described:
 *   Units     positions (x, y), line and box sizes and barcode heights go to the printer as
 *             given, in its current unit: hundredths of an inch after K_Set_Unit('n'), tenths
 *             of a millimetre after K_Set_Unit('m'). Pictures, diagonals, ellipses, TrueType
 *             heights, bar and module widths are in printer dots.
 *   Origin    row 0, column 0 is the label's bottom-left corner, y growing upwards; a record's
 *             position is the lower-left corner of its element as it reads.
 *   Rotation  1 to 4: 0, 90, 180, 270 degrees counter-clockwise about that corner.
 *   Fonts     resident fonts of K_Prn_Text: 0 to 8 fixed sizes (0 the smallest), 9 scalable
 *             (size 1 to 99 points; 100 to 999 the soft font of that number), 11 and 12 for
 *             Chinese text (size 0 to 9).
 *   Multipliers  0 to 24 (text) or 25 (bars), sent as one character, 10 and above as "A",
 *             "B", ...: how often a glyph dot is repeated across and up; the width of a bar
 *             or a symbol's module in dots.
 *   D line    dotsA and dotsB of the print calls: the width and height, in printer dots, of one
 *             dot of glyphs, bars, modules and placed pictures ("D11" natural size, "D22"
 *             double); positions are not scaled.
 *   Modules   the printer's memory modules A and B keep downloaded pictures and stored
 *             formats: module 1 is A, 2 is B (the deletions take any other value as B, a
 *             stored format of K_Print_Out_MORVELL 0 as A).
 *   Quantity  the number of labels of a run ("Q"); records with a serial increment (modes A,
 *             B, C, D) change from one label of the run to the next. Copies ("^") print each
 *             label of the run that many times alike: quantity 3, copies 2 make six labels.
 *   Boxes     K_Draw_Box thickness1 is that of the top and bottom sides, thickness2 that of
 *             the left and right sides.
 */
#ifndef KOVA_KOVA_H
#define KOVA_KOVA_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention: on 32-bit Windows every function (and every handler) is __stdcall, the
 * convention of Windows host languages; elsewhere the platform's only one. */
#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#define KOVA_CALL __stdcall
#else
#define KOVA_CALL
#endif

#if defined(_WIN32)
#define KOVA_API KOVA_CALL
#elif defined(__GNUC__)
#define KOVA_API __attribute__((visibility("default")))
#else
#define KOVA_API
#endif

/* ---- Result codes ----------------------------------------------------------------------- */

/* Every code a function can return, by name (K_Get_Error_Text gives its text). */
#define KOVA_OK 0
/* The port library: an open returns its code unchanged, shown as "Port Open Failed." */
#define KOVA_E_PORT_UNKNOWN_KIND 1001
#define KOVA_E_PORT_CANNOT_OPEN 1002
#define KOVA_E_PORT_BAD_ADDRESS 1003
#define KOVA_E_PORT_CANNOT_CONNECT 1004
#define KOVA_E_PORT_BAD_NAME 1006
#define KOVA_E_PORT_SERIAL_SETTINGS 1007
#define KOVA_E_PORT_NO_SPOOLER_LIBRARY 1008
/* The driver core: connection, job output, buffers, version, discovery */
#define KOVA_E_SHORT_WRITE 1000
#define KOVA_E_SELECTION 2041
#define KOVA_E_COMMAND_BUF_ALLOC 2042
#define KOVA_E_SET_BUF_ALLOC 2045
#define KOVA_E_PRINT_OUT_VARIABLE 2301
#define KOVA_E_PRINT_OUT_MORVELL_VARIABLE 2321
#define KOVA_E_GRAPHIC_TOO_LARGE 2400
#define KOVA_E_COM_PORT_VARIABLE 2601
#define KOVA_E_DEBUG_DIALOG 2685
#define KOVA_E_MEMORY_ALLOC 3070
#define KOVA_E_NOT_OPENED 3080
#define KOVA_E_BUFFER_FULL 3081
#define KOVA_E_CODE_PAGE 3082
#define KOVA_E_PICTURE_FORMAT 3083
#define KOVA_E_TIMEOUT 3084
#define KOVA_E_NO_LIBRARY 3085
#define KOVA_E_PREVIEW_NOT_WRITTEN 3090
#define KOVA_E_PROFILE_NOT_VALID 3091
/* Discovery: silent codes, never shown */
#define KOVA_E_USB_LIST_EMPTY 4001
#define KOVA_E_USB_POSITION 4002
#define KOVA_E_NET_LIST_EMPTY 4003
#define KOVA_E_NET_POSITION 4004
/* Printer and label settings, stored forms */
/* Label-format settings */
#define KOVA_E_CUTTING 2461
#define KOVA_E_HEAT 2481
#define KOVA_E_MARGIN 2561
#define KOVA_E_SPEED 2641
#define KOVA_E_LOGIC 2689
/* Printer system settings */
#define KOVA_E_BACK 2441
#define KOVA_E_RATE 2501
#define KOVA_E_STATUS 2541
#define KOVA_E_PRNCOMPORT 2581
#define KOVA_E_CONTINUOUS 2621
#define KOVA_E_SENSOR_TYPE 2622
#define KOVA_E_TRANSFER 2661
#define KOVA_E_CUT_PEEL 2662
#define KOVA_E_LENGTH 2663
#define KOVA_E_ZERO 2664
#define KOVA_E_PAUSE 2665
#define KOVA_E_LABEL_WIDTH 2670
#define KOVA_E_UNIT 2681
#define KOVA_E_GAP 2690
/* Stored forms and initial-setting files */
#define KOVA_E_INITIAL_VARIABLE 2221
#define KOVA_E_INITIAL_OPEN 2222
#define KOVA_E_INITIAL_MEMORY 2223
#define KOVA_E_PRINT_FORM_VARIABLE 2281
#define KOVA_E_PRINT_FORM_COMMAS 2282
#define KOVA_E_SET_FORM_VARIABLE 2521
#define KOVA_E_SET_FORM_OPEN 2522
#define KOVA_E_SET_FORM_MEMORY 2523
/* Label elements */
/* Resident-font text */
#define KOVA_E_TEXT_VARIABLE 2381
#define KOVA_E_TEXT_NUMERIC_UP 2382
#define KOVA_E_TEXT_NUMERIC_DOWN 2383
#define KOVA_E_TEXT_MODE 2384
/* Linear barcodes */
#define KOVA_E_BARCODE_VARIABLE 2341
#define KOVA_E_UPC_A_NUMERIC 2342
#define KOVA_E_UPC_A_LENGTH 2343
#define KOVA_E_UPC_E_NUMERIC 2344
#define KOVA_E_UPC_E_LENGTH 2345
#define KOVA_E_I25_D_NUMERIC 2346
#define KOVA_E_EAN13_NUMERIC 2347
#define KOVA_E_EAN13_LENGTH 2348
#define KOVA_E_EAN8_NUMERIC 2349
#define KOVA_E_EAN8_LENGTH 2350
#define KOVA_E_I25_J_NUMERIC 2351
#define KOVA_E_PLESSEY_NUMERIC 2352
#define KOVA_E_PLESSEY_LENGTH 2353
#define KOVA_E_I25_L_NUMERIC 2354
#define KOVA_E_UPC2_NUMERIC 2355
#define KOVA_E_UPC2_LENGTH 2356
#define KOVA_E_UPC5_NUMERIC 2357
#define KOVA_E_UPC5_LENGTH 2358
#define KOVA_E_POSTNET_NUMERIC 2359
#define KOVA_E_UCC128_NUMERIC 2360
#define KOVA_E_UCC128_LENGTH 2361
#define KOVA_E_KMART_NUMERIC 2362
#define KOVA_E_KMART_LENGTH 2363
#define KOVA_E_MATRIX25_NUMERIC 2364
#define KOVA_E_FIM_CHARACTER 2365
#define KOVA_E_FIM_LENGTH 2366
#define KOVA_E_BARCODE_TYPE 2367
#define KOVA_E_BARCODE_NUMERIC_UP 2368
#define KOVA_E_BARCODE_NUMERIC_DOWN 2369
#define KOVA_E_BARCODE_MODE 2370
/* Lines and boxes */
#define KOVA_E_BOX_VARIABLE 2081
#define KOVA_E_BOX_MODE 2082
#define KOVA_E_LINE_VARIABLE 2141
#define KOVA_E_LINE_MODE 2142
/* Diagonals and ellipses drawn as graphics */
#define KOVA_E_DIAGONAL_VARIABLE 2101
#define KOVA_E_ELLIPSE_VARIABLE 2121
#define KOVA_E_PATTERN_THICKNESS 3030
#define KOVA_E_PATTERN_BRUSH 3031
#define KOVA_E_PATTERN_PEN 3032
/* Chinese font files */
#define KOVA_E_CHINESE_FONT_VARIABLE 2261
#define KOVA_E_CHINESE_FONT_OPEN_1 2262
#define KOVA_E_CHINESE_FONT_OPEN_2 2263
#define KOVA_E_CHINESE_FONT_OPEN_3 2264
#define KOVA_E_CHINESE_FONT_OPEN_4 2265
#define KOVA_E_CHINESE_FONT_OPEN_5 2266
#define KOVA_E_CHINESE_FONT_OPEN_6 2267
#define KOVA_E_CHINESE_FONT_OPEN_7 2268
#define KOVA_E_CHINESE_TEXT_VARIABLE 2401
/* Graphics */
/* Rendering context */
#define KOVA_E_NO_CONTEXT 3000
#define KOVA_E_CONTEXT_SET 3002
/* BMP copy */
#define KOVA_E_BMP_SAVE 2687
/* BMP files and bitmaps in memory */
#define KOVA_E_COLOR_BMP_VARIABLE 2181
#define KOVA_E_COLOR_BMP_FORMAT 2182
#define KOVA_E_COLOR_BMP_MEM_VARIABLE 2201
#define KOVA_E_COLOR_BMP_MEM_FORMAT 2202
/* The BMP reader */
#define KOVA_E_BMP_OPEN 3040
#define KOVA_E_BMP_FILE_HEADER 3041
#define KOVA_E_BMP_NOT_BMP 3042
#define KOVA_E_BMP_HEADER_MEMORY 3043
#define KOVA_E_BMP_INFO_HEADER 3044
#define KOVA_E_BMP_OS2 3045
#define KOVA_E_BMP_MEMORY 3046
#define KOVA_E_BMP_COLOUR_TABLE 3047
#define KOVA_E_BMP_SEEK 3048
#define KOVA_E_BMP_ROWS 3049
/* Image files, placement and deletion */
#define KOVA_E_GET_GRAPHIC_VARIABLE 2161
#define KOVA_E_GET_GRAPHIC_OPEN 2162
#define KOVA_E_GET_GRAPHIC_FORMAT 2163
#define KOVA_E_GET_GRAPHIC_MEMORY 2164
#define KOVA_E_LOAD_GRAPHIC_VARIABLE 2241
#define KOVA_E_DEL_GRAPHIC 2061
/* Two-dimensional symbols */
/* QR Code, full and short form */
#define KOVA_E_QR_VARIABLE 2731
#define KOVA_E_QR_M_NUMERIC 2722
#define KOVA_E_QR_M_MODE 2723
#define KOVA_E_QR_A_NUMERIC 2732
#define KOVA_E_QR_A_MODE 2733
/* PDF417 */
#define KOVA_E_PDF417_VARIABLE 2021
#define KOVA_E_PDF417_ROWS 2022
#define KOVA_E_PDF417_NORMAL 2023
#define KOVA_E_PDF417_NUMERIC_UP 2024
#define KOVA_E_PDF417_NUMERIC_DOWN 2025
#define KOVA_E_PDF417_MODE 2026
/* MaxiCode */
#define KOVA_E_MAXI_VARIABLE 2001
#define KOVA_E_MAXI_NUMERIC_UP 2002
#define KOVA_E_MAXI_NUMERIC_DOWN 2003
#define KOVA_E_MAXI_MODE 2004
/* Data Matrix */
#define KOVA_E_DATA_MATRIX_VARIABLE 2005
#define KOVA_E_DATA_MATRIX_NUMERIC 2006
#define KOVA_E_DATA_MATRIX_MODE 2007
/* RSS */
#define KOVA_E_RSS_VARIABLE 2701
/* Symbols drawn as pictures */
#define KOVA_E_MAXI_MVEL_VARIABLE 2018
#define KOVA_E_PDF417_MVEL_VARIABLE 2019
#define KOVA_E_PDF417_MVEL_CELLS 2020
/* Rendered text and soft fonts */
#define KOVA_E_TRUE_TYPE_VARIABLE 2421
#define KOVA_E_SOFT_FONT_PARAMETER 2385
#define KOVA_E_SOFT_FONT_MAKING 2386
#define KOVA_E_SEND_BUF_FULL 2387

/* ---- Extensions: the label preview ------------------------------------------------------
 *
 * The preview draws the labels that job bytes print as 1-bit PNG pictures (white label, the
 * resolution in the pHYs chunk), with a JSON report of every element (kind, data, box in dots,
 * exact or approximated) and of what was skipped, each with its byte offset. What the printer
 * decides itself (resolution, label size, unit, origin, its resident glyphs) comes from the
 * printer profile. Pictures are named by a pattern with exactly one "%d" (the label number from
 * 1, "%%" for a "%"); the report goes beside them, "%d" read as "report" and the extension as
 * ".json" ("out/label-%d.png": out/label-1.png, ..., out/label-report.json). A printer's
 * previews draw on one printer memory, so that graphics and forms stored by an earlier preview
 * are there for a later one, as on a printer. */

/* Draws the label under construction as K_Print_Out(0, dotsA, dotsB, quantity, copies) would
 * send it now (the system commands and downloads queued before it included). Sends nothing and
 * clears nothing. Returns 0, 3080, 2301 (as K_Print_Out), 3081, 3070, or 3090 when the pattern
 * is not valid or a file cannot be written. */
KOVA_API int K_Preview_Out(const wchar_t* pattern, int dotsA, int dotsB, int quantity, int copies);
/* Draws the labels of the given job bytes (from this library or elsewhere). Returns 0, or 3090
 * (pattern not valid, a file that cannot be written, bytes null with a length). */
KOVA_API int K_Preview_Job(const unsigned char* bytes, size_t length, const wchar_t* pattern);
/* Reads a printer profile for this printer's previews and its preview ports; null: the default
 * (203 dpi, 4 x 6 inch label, hundredths of an inch, origin bottom-left). A profile file holds
 * one "key = value" a line ("#" starts a comment): dpi (203, 300, 600), width and length
 * (hundredths of an inch), unit (inch, metric, dots), origin (bottom-left, top-left), codepage.
 * Returns 0, or 3091 (an unknown key or a bad value, with its line number in K_Get_Last_Error)
 * with the profile unchanged. A new profile starts a new printer memory. */
KOVA_API int K_Set_Preview_Profile(const wchar_t* path);

/* ---- Extensions: several printers, errors for hosts, time limits ---------------------------
 *
 * Every K_ function acts on the calling thread's printer: the process printer, unless the thread
 * has selected a printer object with K_Use_Printer. Each printer object holds a whole driver of
 * its own (connection, label under construction, settings, handlers, code page, last error), so
 * different printers can be used from different threads at the same time; one printer is used
 * by one thread at a time. A host that never calls these functions uses the process printer. */

/* A printer object (opaque). */
typedef struct KovaPrinter KovaPrinter;

/* Makes a printer object, not opened; null when no memory could be had. */
KOVA_API KovaPrinter* K_New_Printer(void);
/* Closes and frees a printer object (null: nothing). A thread that had it selected goes back to
 * the process printer; freeing a printer selected by another thread is the host's fault. */
KOVA_API void K_Free_Printer(KovaPrinter* printer);
/* Selects the calling thread's printer for every K_ call that follows (null: the process
 * printer). Returns the printer selected before (null: the process printer). */
KOVA_API KovaPrinter* K_Use_Printer(KovaPrinter* printer);

/* The text of a result code (what it means for a host); "" for a code that is not listed. Never
 * null; the text is static. */
KOVA_API const wchar_t* K_Get_Error_Text(int code);
/* The calling thread's printer's last refusal in full: the function, the code and its name, the
 * message, and what was wrong: the argument by name with its value and its valid values, or the
 * reason from the system with the path or host. "" before the first refusal. Never null; valid
 * until the next call of K_Get_Last_Error on the same printer. Refusals are kept whether or not
 * K_Set_DebugDialog shows them. */
KOVA_API const wchar_t* K_Get_Last_Error(void);
/* Drops everything queued since the last written job: label records, label-format lines,
 * system commands and downloads, the commands queued to follow the label. The connection and
 * the lasting settings stay. Use it after a refusal or a failed print (1000), so that a rebuilt
 * label is not sent twice. Returns 0, or 3080 when the printer is not opened. */
KOVA_API int K_Discard_Label(void);
/* Sets the connect limit (TCP) and the no-progress limit of a write, in milliseconds, each 1 to
 * 600000 (defaults 5000 and 5000). Returns 0, or 3084 for a value out of range. */
KOVA_API int K_Set_Timeouts(int connectMs, int writeMs);

/* Files the library reads from a path it is given (pictures, form and initial-setting files,
 * Chinese font files, font files named by path) must be regular files of at most this many
 * bytes (256 MiB). Anything else, a directory, FIFO, device or larger file, is refused with the
 * function's code for a file that cannot be opened or read. Opening never blocks. */
#define KOVA_MAX_FILE_BYTES 268435456

/* ---- Extensions: handlers and code page -------------------------------------------------- */

/* Receives every message the library shows: text, caption and style (48 exclamation,
 * 64 information, 16 stop). */
typedef void(KOVA_CALL* KovaMessageHandler)(const wchar_t* text, const wchar_t* caption, int style,
                                            void* user);
/* Receives (bytes written, job length) while a job is written. */
typedef void(KOVA_CALL* KovaProgressHandler)(unsigned long long written, unsigned long long total,
                                             void* user);

/* Installs the message handler; null restores the default (standard error). Returns 0. */
KOVA_API int K_Set_MessageHandler(KovaMessageHandler handler, void* user);
/* Installs the progress handler, called during every job; null restores the default (a bar on
 * standard error for jobs above 64 KiB while K_Set_ProcessDlg(1) is in force and standard
 * error is a terminal). Returns 0. */
KOVA_API int K_Set_ProgressHandler(KovaProgressHandler handler, void* user);
/* Selects the code page of text records: 1250 to 1258, 874, 932, 936, 949, 950, or 65001
 * (UTF-8). Default 1252. Characters the page lacks become "?". Returns 0, or 3082 when the
 * code page is not supported. Lasts for the process. */
KOVA_API int K_Set_CodePage(int codePage);

/* ---- Driver core ------------------------------------------------------------------------- */

/* 0 switches messages off, 1 on; lasts for the process. Returns 0, or 2685 for other values. */
KOVA_API int K_Set_DebugDialog(int nEnable);

/* ---- Connection -------------------------------------------------------------------------- */

/* Opens a connection. selection is the port kind:
 *   0       file (name = path; created or emptied now, every job appended); a FIFO or device
 *           is written only while a reader holds it open (else 1002)
 *   1 to 3  serial line (name = device, e.g. /dev/ttyUSB0; 9600 8N1 unless set otherwise)
 *   4 to 6  raw printer device (name = device, e.g. /dev/usb/lp0)
 *   10      raw TCP (name = "host" or "host:port", port 9100 by default)
 *   11      USB printer by its 1-based discovery position (name = decimal text)
 *   12      print-spooler queue (name = queue name)
 *   13      network printer found by discovery (name from discovery)
 *   14      a preview folder (name = an existing folder): every job written is kept there as
 *           job-N.kova and drawn as job-N-label-M.png with its report job-N.json (see
 *           K_Preview_Out); N counts on from the highest job already in the folder
 * On Windows the names are a path (0), "COM5" (1 to 3), "LPT1", "\\.\USB001" or a device
 * path (4 to 6), and a printer name of the spooler (12, each job one RAW document).
 * The connection state is cleared first. STX "Q" is queued for the first job.
 * Returns 0; 2041 bad selection; 2042 or 2045 no memory; or a port code:
 *   1001 unknown kind, 1002 cannot open the file or device, 1003 bad host name or port,
 *   1004 connection refused or timed out, 1006 empty name,
 *   1007 the serial line refused its settings, 1008 the spooler's library (libcups.so.2) is
 *   not installed (kind 12).
 * A TCP connection that breaks is made again at the next job. */
KOVA_API int K_CreatePrn(int selection, const wchar_t* name);
/* Opens a connection by port type: 0 file (name), 1 the host's own open descriptor (value,
 * duplicated; on Windows a handle), 2 ChanOpen kind value with name, 3 TCP (name), 4 USB
 * position (name), 5 discovered network printer (name), 6 spooler queue (name); any other type
 * opens nothing.
 * Returns 0, 2042, 2045, or for types 2 to 6 the port code (types 0 and 1 return 0 even when
 * the open failed). */
KOVA_API int K_CreatePort(int type, int value, const wchar_t* name);
/* Closes the port and releases every buffer. Harmless when nothing is open. */
KOVA_API void K_ClosePrn(void);
/* Host-side serial settings: baud index 0 to 15 (110, 300, 600, 1200, 2400, 4800, 9600, 14400,
 * 19200, 38400, 57600, 115200, 128000, 230400, 256000, 460800), data bits (0 keep, 7, 8),
 * parity (0 none, 1 odd, 2 even), stop bits (0 one, 1 one and a half = two, 2 two), XON/XOFF,
 * RTS/CTS, DTR/DSR (0 or 1). Applied to the open serial line and to later serial opens.
 * Returns 0, 2601 out of range, 3080, or 1007 when the line refuses them. */
KOVA_API int K_Set_Prncomport_PC(int baud, int dataBits, int parity, int stopBits, int xonXoff,
                                 int rtsCts, int dtrDsr);
/* Non-zero shows job progress, 0 hides it (see K_Set_ProgressHandler). Returns 0 or 3080. */
KOVA_API int K_Set_ProcessDlg(int show);

/* ---- Job output -------------------------------------------------------------------------- */

/* Writes the label as one job: queued system commands, the label head and settings, the D
 * line (dotsA 1 or 2, dotsB 1 to 3: width and height of a dot in printer dots), the records,
 * "^" copies (1 to 99: each label alike), "Q" quantity (1 to 9999: labels of the run), cut
 * line, "E", and commands queued to follow the label. context is handed to the port.
 * Returns 0; 2301 bad argument; 1000 the port took fewer bytes than the job holds; 3070 the job
 * could not be assembled. After 1000 or 3070 nothing was sent twice: calling again with the
 * same arguments sends the same job once. */
KOVA_API int K_Print_Out(int context, int dotsA, int dotsB, int quantity, int copies);
/* Like K_Print_Out. form 0 prints (keep non-zero: the label is kept and sent again with the
 * next job, until a first label has been printed); form 1 stores the label format under name
 * in module A (module 0) or B (other), the name "READER" keeping the copy and quantity lines.
 * Returns 0; 2321 bad argument (form not 0 or 1, a count below 1, copies above 99, quantity
 * above 9999, null name for form 1); 2400 the graphics of the job exceed 2 MiB; 1000; 3070. */
KOVA_API int K_Print_Out_MORVELL(int context, int form, int keep, int dotsA, int dotsB,
                                 int quantity, int copies, const char* name, int module);
/* Queues STX "F" (feed one label). Returns 0, 3070 or 3080. */
KOVA_API int K_Feed_Label(void);
/* Queues STX "qB" (clear memory module B). Returns 0, 3070 or 3080. */
KOVA_API int K_Clear_Memory(void);
/* Queues STX "qC" (0), "qA" (1) or "qB" (2). Returns 0, 3070, 3080, or the argument itself
 * when it is not 0, 1 or 2. */
KOVA_API int K_Clear_MemoryEx(int module);

/* ---- Version ----------------------------------------------------------------------------- */

/* The version text "Version: 4.03 QZ" (owned by the library, valid for the process); shows it
 * when nShowMessage is 1. Null when nShowMessage is not 0 or 1. */
KOVA_API const wchar_t* K_Get_DLL_Version(int nShowMessage);
/* The version number 403; 0 when nShowMessage is not 0 or 1. */
KOVA_API int K_Get_DLL_VersionA(int nShowMessage);

/* ---- Printer and label settings ---------------------------------------------------------- */

/* Label-format settings. Darkness, speed, the second margin and the mirror line apply to the
 * next label only; logic and cutting last for the process (they need no connection). */
/* "H" and the heat 0 to 20, for the next label. Returns 0, 2481, 3080 or 3081. */
KOVA_API int K_Set_Darkness(int heat);
/* "P" and the speed letter A to W (either case), for the next label. Returns 0, 2641, 3080,
 * 3081. */
KOVA_API int K_Set_Speed(char speed);
/* Queues STX "O" and first (0 to 9999); unless second is -1, "C" and second (0 to 9999) for the
 * next label. Returns 0, 2561, 3070, 3080, 3081 (nothing written on a refusal). */
KOVA_API int K_Set_Margin(int first, int second);
/* Puts the mirror line "M" among the records of the next label. */
KOVA_API void K_Set_Mirror(void);
/* Print-mode line of every later job: 0 none, 1 "A1", 2 "A2". Returns 0 or 2689. */
KOVA_API int K_Set_Logic(int logic);
/* Cut line ":" and count (1 to 9999) after the Q line of every later job; cannot be switched
 * off. Returns 0 or 2461. */
KOVA_API int K_Set_Cutting(int count);

/* Printer system settings, queued ahead of the next label. Each returns 0, its code, 3070 or
 * 3080. */
/* STX "f" and back (220 to 999). 2441. */
KOVA_API int K_Set_Backfeed(int back);
/* STX "S" and rate (A to K, either case). 2501. */
KOVA_API int K_Set_Feed(char rate);
/* status 1 queues STX "qB"; 0 and 2 nothing. 2541. */
KOVA_API int K_Set_FlashMemory(int status);
/* type c (STX "c" and continuous 0 to 9999), e or r, either case. 2621 continuous, 2622 type. */
KOVA_API int K_Set_Sensor_Mode(char type, int continuous);
/* transfer 0 none, 1 thermal transfer, 2 direct thermal; cut_peel 0, 1, 4 (STX "V"), 9 none;
 * length 0 none or 1 to 1200 (STX "M"); zero 0 or 1 ("z" for the next label, may give 3081);
 * pause 0, 1 (STX "J"), 2 (STX "j"). Arguments are taken in this order, each command queued
 * after its own check: a refusal (2661 to 2665) keeps the commands of earlier arguments. */
KOVA_API int K_Set_Syssetting(int transfer, int cut_peel, int length, int zero, int pause);
/* STX "m" (metric: positions and sizes in tenths of a millimetre) or STX "n" (inch: in
 * hundredths of an inch), either case. 2681. */
KOVA_API int K_Set_Unit(char unit);
/* STX "KI5" and gap (0 to 36). 2690. */
KOVA_API int K_Set_Gap(int gap);
/* STX "KW" and the label width (1 to 9999). 2670. */
KOVA_API int K_Set_LabelVer(int width);
/* Queues the bytes of text unchanged, no CR LF added; null or empty queues nothing. */
KOVA_API int K_Set_Label_Length_Gap(const char* text);
/* STX "KI9": baud 0 to 9, parity 0 N / 1 E / 2 O, data 7 or 8, stop 1 or 2. 2581. */
KOVA_API int K_Set_Prncomport(int baud, int parity, int data, int stop);

/* Stored forms. */
/* Prints a label recalling the stored forms of names (comma-separated, ";," for a comma inside
 * a name of at most 31 characters): dotsA, dotsB 1 or more, copies 1 to 99, quantity 1 to 9999.
 * Returns 0; 2281 bad argument, over-long name or a CR, LF or STX in the list; 2282 two separating
 * commas together; 3081 the recall lines do not fit the label head; 1000, 3070, 3080. Commands
 * queued to follow a label wait for the next K_Print_Out. */
KOVA_API int K_Print_Form(int context, int dotsA, int dotsB, int quantity, int copies,
                          const wchar_t* names);
/* Queues the saved label file at path up to its Q line (or end line) and the store line "sA"
 * (module 1) or "sB" (module 2) with name (1 to 196 characters, no CR, LF or STX). Returns 0; 2521
 * bad name, module or null path; 2522 the file cannot be read; 2523 no memory; 3070; 3080. */
KOVA_API int K_Set_Form(const wchar_t* path, const wchar_t* name, int module);
/* kind 0 queues the text (its characters up to U+00FF, one byte each, ending before the first
 * above); kind 1 queues the bytes of the file at that path. Returns 0; 2221 bad kind or null or
 * empty text; 2222 the file cannot be read; 2223 no memory; 3070; 3080. */
KOVA_API int K_Initial_Setting(int kind, const wchar_t* text);

/* ---- Label elements: text, lines and boxes, linear barcodes, Chinese font files ---------- */

/* Element functions return 0, their codes, 3080, or 3081 when the record does not fit the room
 * left for the label's records. x and y are 0 to 9999. Texts may not hold CR, LF or STX. */
/* Resident-font text: rotation 1 to 4; font 0 to 9, 11, 12; size 0 to 999 (written for font 9;
 * fonts 11 and 12 take 0 to 9; fonts 0 to 8 write "000"); multipliers 0 to 24; mode N, A
 * (+amount), B (>), C (-), D (<) or M (mirrored), either case; amount 0 to 99 in every mode.
 * Over the labels of a run, A adds the amount to the number the data ends in, C subtracts it,
 * B and D step its last character (0-9, A-Z) forwards and backwards; N and M change nothing.
 * Data in the code page of K_Set_CodePage.
 * Returns 2381 bad argument, 2384 bad mode, 2382 / 2383 mode A / C and data not ending in a
 * digit. */
KOVA_API int K_Prn_Text(int x, int y, int rotation, int font, int size, int hmul, int vmul,
                        char mode, int amount, const wchar_t* data);
/* Text with a data kind: 0 the data, 1 a counted field definition (name, text, step) and its
 * reference, 2 a field definition and its reference, 3 and 4 STX "T" and the data, 5 a
 * reference. Name and text are required (characters up to U+00FF). Arguments 8, 9 and 14 are
 * not used. Returns 2381. */
KOVA_API int K_Prn_Text_MORVELL(int x, int y, int rotation, int font, int size, int hmul, int vmul,
                                char unusedMode, int unusedAmount, const wchar_t* data, int kind,
                                const wchar_t* name, const wchar_t* text, int unusedValue,
                                int step);
/* Linear barcode of type letter (A to T, V, either case), narrow and wide bar widths 0 to 25
 * dots, height 0 to 999 in the current unit, mode N, A, B, C, D, amount 0 to 99 (as for
 * K_Prn_Text). Data up to U+00FF, checked by the symbology's rules. Type letters: A Code 39,
 * B UPC-A (11 digits), C UPC-E (6), D Interleaved 2 of 5 (digits), E Code 128, F EAN-13 (12),
 * G EAN-8 (7), H HIBC Code 39, I Codabar, J Interleaved 2 of 5 with a modulo-10 check digit,
 * K Plessey (up to 14 digits), L J with bearer bars, M UPC 2-digit add-on, N UPC 5-digit
 * add-on, O Code 93, P POSTNET (digits), Q GS1-128 (19 digits), R GS1-128 (18 digits),
 * S Matrix 2 of 5 (digits), T Telepen, V FIM (one of A to D). An upper-case letter prints the
 * human-readable line, a lower-case one the bars only (P and V are always sent lower-case);
 * check digits are the printer's to add. Returns 2341 bad argument, 2342 to 2366 data rules,
 * 2367 bad type, 2370 bad mode, 2368 / 2369 mode A / C and data not ending in a digit. */
KOVA_API int K_Prn_Barcode(int x, int y, int rotation, char type, int narrow, int wide, int height,
                           char mode, int amount, const wchar_t* data);
/* Barcode with a data kind as K_Prn_Text_MORVELL; the type is not checked (type E writes the
 * data before the reference or command). Returns 2341. */
KOVA_API int K_Prn_Barcode_MORVELL(int x, int y, int rotation, char type, int narrow, int wide,
                                   int height, char unusedMode, int unusedAmount,
                                   const wchar_t* data, int kind, const wchar_t* name,
                                   const wchar_t* text, int unusedValue, int step);
/* Line: a filled rectangle of width and height (0 to 9999, current unit); mode A adds the
 * print-mode lines "A2" (black over) before and "A1" (exclusive-or) after, N nothing, either
 * case. Returns 2141 bad value, 2142 bad mode. */
KOVA_API int K_Draw_Line(char mode, int x, int y, int width, int height);
/* Box of width, height and two frame thicknesses (0 to 9999, current unit): thickness1 of the
 * top and bottom sides, thickness2 of the left and right sides; modes as K_Draw_Line. Returns
 * 2081 bad value, 2082 bad mode. */
KOVA_API int K_Draw_Box(char mode, int x, int y, int width, int height, int thickness1,
                        int thickness2);
/* Draws a diagonal (direction 0 from top-left to bottom-right, 1 from top-right to bottom-left)
 * width x height pixels (1 to 65535) with a pen of thickness pixels (1 to 65535), downloads it as
 * PCX under name (not empty) into module 1 ("A") or 2 ("B") and places it at x, y (0 to 9999).
 * Returns 0, 2101 bad argument, 3000, 3070, 3080 or 3081. */
KOVA_API int K_Draw_Diagonal(int module, int x, int y, int width, int height, int thickness,
                             int direction, const char* name);
/* The same for the ellipse of the width x height rectangle: an outline thickness pixels wide
 * inside it, filled black when fill is 1. Returns 0, 2121 bad argument, 3000, 3070, 3080, 3081. */
KOVA_API int K_Draw_Ellipse(int module, int x, int y, int width, int height, int thickness,
                            int fill, const char* name);
/* Opens the seven Chinese font files directory/STDFONT1.15 ... SPCFSUPP.24 for the connection,
 * closing those of an earlier call. Returns 0, 2261 (null, empty, longer than 87 bytes),
 * 2262 to 2268 (that file cannot be opened; the files before it stay open), 3080. */
KOVA_API int K_Open_ChineseFont(const char* directory);
/* Downloads the image the last drawing left (diagonal, ellipse, BMP) under name (characters up
 * to U+00FF) into module 1 or 2 and places it at x, y; fontType 0 or 1, text unused.
 * Returns 0, 2401 bad argument, 3070, 3080 or 3081. */
KOVA_API int K_Prn_Text_Chinese(int x, int y, int fontType, const wchar_t* name,
                                const wchar_t* text, int module);

/* ---- Two-dimensional symbols ------------------------------------------------------------- */

/* The printer draws these symbols itself. x and y 0 to 9999 (written as row y, column x);
 * rotation 1 to 4; multipliers are the dots a module takes. Modes A, B, C, D add a
 * serial increment of the data over the labels of the job by amount 0 to 99 (A and C need data
 * that ends in a digit), N adds none; T (PDF417, MaxiCode, Data Matrix) is terminator mode: the
 * data may hold CR and LF and is closed by the byte whose code is the amount (0 to 99; 0 closes
 * it with no byte); data that holds that byte is refused with the function's parameter code
 * (2021, 2001, 2005). */

/* QR Code, full form. multiplier: index 0 to 61 into "0"-"9", "A"-"Z", "a"-"z"; size 0 to 999;
 * model 1 or 2 (other values: no model); level H, Q, M, L in either case (other values: no
 * level, mask or input mode); mask 0 to 8 (other values: none); inputMode A, a, M, m (other
 * values: A); incMode A, B, C, D, N (upper case). Data sent as UTF-8.
 * Returns 0, 2731 bad argument, 2723 bad incMode, 2722 data not ending in a digit, 3080, 3081. */
KOVA_API int K_Bar2d_QR_M(int x, int y, int rotation, char multiplier, int size, int model,
                          char level, int mask, char inputMode, char incMode, int amount,
                          const wchar_t* data);
/* QR Code, short form. multiplier: the character "1"-"9", "A"-"Z" or "a"-"z"; size 0 to 999;
 * incMode A, B, C, D, N (upper case). Data sent as UTF-8.
 * Returns 0, 2731 bad argument, 2733 bad incMode, 2732 data not ending in a digit, 3080, 3081. */
KOVA_API int K_Bar2d_QR_A(int x, int y, int rotation, char multiplier, int size, char incMode,
                          int amount, const wchar_t* data);
/* PDF417 with rotation 1. mul1 (vertical) and mul2 (horizontal) 0 to 25; normal F or
 * truncated T; security 0 to 8; ratio 0 to 99; rows 0 or 3 to 90; columns 0 to 30; incMode A,
 * B, C, D, N, T in either case. Data in the code page of K_Set_CodePage.
 * Returns 0, 2021 bad argument, 2022 bad rows, 2023 bad normal, 2024 (mode A) or 2025 (mode C)
 * data not ending in a digit, 2026 bad incMode, 3080, 3081. */
KOVA_API int K_Bar2d_PDF417(int x, int y, int mul1, int mul2, char normal, int security, int ratio,
                            int rows, int columns, char incMode, int amount, const wchar_t* data);
/* PDF417 with rotation 1 to 4; otherwise as K_Bar2d_PDF417. */
KOVA_API int K_Bar2d_PDF417_Ori(int x, int y, int rotation, int mul1, int mul2, char normal,
                                int security, int ratio, int rows, int columns, char incMode,
                                int amount, const wchar_t* data);
/* MaxiCode with rotation 1. Structured carrier header: postal code 0 to 99999, extension 0 to
 * 9999, country 0 to 999, class of service 0 to 999; incMode A, B, C, D, N, T in either case.
 * Data (null: none) in the code page of K_Set_CodePage.
 * Returns 0, 2001 bad argument, 2002 (mode A) or 2003 (mode C) data not ending in a digit,
 * 2004 bad incMode, 3080, 3081. */
KOVA_API int K_Bar2d_Maxi(int x, int y, int postal, int extension, int country, int service,
                          char incMode, int amount, const wchar_t* data);
/* MaxiCode with rotation 1 to 4; otherwise as K_Bar2d_Maxi. */
KOVA_API int K_Bar2d_Maxi_Ori(int x, int y, int rotation, int postal, int extension, int country,
                              int service, char incMode, int amount, const wchar_t* data);
/* Data Matrix ECC 200. mul1 0 to 23, mul2 1 to 24; kind 200 only; format 0 only; rows and
 * columns even, 0 to 144 (0: chosen by the printer); incMode A, B, C, D, N, T in either case.
 * Data in the code page of K_Set_CodePage.
 * Returns 0, 2005 bad argument, 2006 data not ending in a digit, 2007 bad incMode, 3080, 3081. */
KOVA_API int K_Bar2d_DataMatrix(int x, int y, int rotation, int mul1, int mul2, int kind,
                                int format, int rows, int columns, char incMode, int amount,
                                const wchar_t* data);
/* RSS (GS1 DataBar). multiplier 0 to 9; size 0 to 999; type R, L, S, T, D or E (upper case);
 * typeDigit 0 to 9; segments (type E only) even, 0 to 22; second data (null or empty: none)
 * follows the data after "|". Texts in the code page of K_Set_CodePage.
 * Returns 0, 2701 bad argument, 3080, 3081. */
KOVA_API int K_Bar2d_RSS(int x, int y, int rotation, int multiplier, int size, char type,
                         int typeDigit, int segments, const wchar_t* data, const wchar_t* second);

/* Description of a symbol drawn as a picture (K_Bar2d_PDF417_Mvel, K_Bar2d_Maxi_Mvel): 24 int32
 * words, 96 bytes, passed by value. A word left 0 takes its default.
 *   [0]  symbology: 55 PDF417, 57 MaxiCode; 0 the one of the function
 *   [1]  PDF417 module width in dots (default 2)
 *   [2]  PDF417 row height in modules (default 3)
 *   [3]  PDF417 security level plus one: 0 automatic, 1 to 9 for levels 0 to 8
 *   [4]  MaxiCode mode 2 to 6; 0: 2 for a numeric postal code, 3 for another one, else 4
 *   [5]  MaxiCode country code 0 to 999 (modes 2 and 3)
 *   [6]  MaxiCode class of service 0 to 999 (modes 2 and 3)
 *   [7]  MaxiCode scale: 0 (default) draws the symbol at its nominal size, 28.14 x 26.91 mm, for
 *        the resolution of the context of K_Set_PrinterDC (203 dpi without one: 225 x 215
 *        dots); another value s draws it 3 x s dots wide in the same proportions (75: 225)
 *   [8..10]  MaxiCode postal code, up to 12 ASCII bytes, NUL-padded (mode 2: up to 9 digits,
 *        mode 3: up to 6 letters and digits)
 *   [11] quiet zone around the symbol in modules (PDF417; default 2, negative for none)
 *   [12..19] reserved, 0
 *   [20] PDF417 rows 3 to 90 (0 automatic; a request: more are used where the data needs)
 *   [21] PDF417 data columns 1 to 30 (0 automatic; more, up to 927, are taken as 30); rows x
 *        columns must stay below 928
 *   [22..23] reserved, 0 */
typedef struct KOVA_BARCODE_DESC {
  int words[24];
} KOVA_BARCODE_DESC;

/* PDF417 drawn by the library as a picture (see KOVA_BARCODE_DESC), downloaded as a BMP
 * graphic under name into module 1 or 2 and placed at (x, y); width and height are the wanted
 * size in dots (0: natural size). name is code-page text, sent as its bytes; it must be a plain
 * file name (no "/", "\" or ".."). Returns 0; 2019 bad argument, a description word outside
 * its values, or data the symbol cannot hold; 2020 rows x columns of 928 or more; 3070; 3080;
 * 3081. */
KOVA_API int K_Bar2d_PDF417_Mvel(int module, int x, int y, KOVA_BARCODE_DESC desc, int width,
                                 int height, const wchar_t* data, const char* name);
/* MaxiCode drawn as a picture, downloaded under "Maxi" and name; width and height are not
 * used. Returns 0; 2018 bad argument, mode, or data; 3070; 3080; 3081. */
KOVA_API int K_Bar2d_Maxi_Mvel(int module, int x, int y, KOVA_BARCODE_DESC desc, int width,
                               int height, const wchar_t* data, const char* name);

/* ---- Graphics ---------------------------------------------------------------------------- */

/* Draws every later graphic on the host's context dc (made by K_Create_PrinterDC); call it after
 * the connection is opened. Returns 1; null returns 0 and the library makes its own context. */
KOVA_API int K_Set_PrinterDC(void* dc);
/* Extension: a rendering context of dpi dots per inch (1 to 9600), or null. */
KOVA_API void* K_Create_PrinterDC(int dpi);
/* Extension: releases a context of K_Create_PrinterDC; a connection using it forgets it. */
KOVA_API void K_Delete_PrinterDC(void* dc);
/* nSave 1 also writes every image drawn on a canvas as a 1-bit BMP file to pstrBMPFName (not
 * empty, also with 0); 0 switches it off. Until the next open. Returns 0 or 2687. */
KOVA_API int K_Set_BMPSave(int nSave, const wchar_t* pstrBMPFName);
/* Reads a BMP file (1, 4, 8, 16, 24, 32 bits; RLE4, RLE8, bit fields; format 'B' or 'b'),
 * reduces it to black and white and downloads it as PCX into module 1 ("A") or 2 ("B") under the
 * name of the file (after the last folder up to the last "."), placed at x, y (0 to 9999).
 * Returns 0, 2181 bad argument, 2182 format, 3040 to 3049 reading the file, 3000, 3070, 3080,
 * 3081. */
KOVA_API int K_Get_Graphic_ColorBMP(int x, int y, int module, char format, const wchar_t* file);
/* The same for a packed bitmap (40-byte header, colour table, rows) in memory, at its own size
 * (width and height 0) or stretched to width x height (1 to 65535), under name (not empty).
 * Returns 0, 2201 bad argument, 2202 format, 3000, 3070, 3080, 3081. */
KOVA_API int K_Get_Graphic_ColorBMP_Mem(int x, int y, int width, int height, int module,
                                        char format, const char* name, const void* dib);
/* Extension: reads a PNG, JPEG or BMP file (told apart by its content, not its name), turns it
 * as its Exif orientation says, composes transparency over white, scales it to width x height
 * dots (0 to 65535; both 0: its own size; one 0: in proportion) with an area filter and reduces
 * it to black and white by dither 0 threshold (black where r + g + b <= 382), 1 Floyd-Steinberg,
 * 2 ordered 8 x 8 or 3 Atkinson (the error diffusions on the stored sRGB grey values). Then as
 * K_Get_Graphic_ColorBMP: format 'B' or 'b', name and placement of the file, PCX download.
 * Returns 0, 2181 bad argument, 2182 format, 3040 cannot open, 3041 or 3049 the picture is cut
 * short or damaged, 3046 too large, 3083 the picture format is not supported, 3042 to 3049 of a
 * BMP file, 3000, 3070, 3080, 3081. */
KOVA_API int K_Get_Graphic_Image(int x, int y, int module, char format, const wchar_t* file,
                                 int width, int height, int dither);
/* Extension: the same for the bytes of a picture in memory (length bytes, not null), under name
 * (not empty). Returns 0, 2201 bad argument, 2202 format, and the codes of the picture as
 * above. */
KOVA_API int K_Get_Graphic_Image_Mem(int x, int y, int module, char format, const char* name,
                                     const unsigned char* bytes, size_t length, int width,
                                     int height, int dither);
/* Sends an image file as it is, with format letter B, I or P (either case), into module 1 or 2
 * under its file name up to the first ".", placed at x, y (0 to 9999). Returns 0, 2161 bad
 * argument, 2162 cannot open, 2163 format, 2164 no memory, 3070, 3080, 3081. */
KOVA_API int K_Get_Graphic(int x, int y, int module, char format, const wchar_t* file);
/* Places the stored graphic name (not empty) at x, y (0 to 9999). Returns 0, 2241, 3080, 3081. */
KOVA_API int K_Load_Graphic(int x, int y, const char* name);
/* Deletes the stored graphic name (not empty) from module A (1) or B (other values) with the next
 * job. Returns 0, 2061, 3070 or 3080. */
KOVA_API int K_Del_Graphic(int module, const char* name);
/* The same; immediate 0 deletes it after the label instead. Returns 0, 2061, 3070, 3080, 3081. */
KOVA_API int K_Del_Graphic2(int module, const char* name, int immediate);

/* ---- Rendered text: TrueType and soft fonts ---------------------------------------------- */

/* A font description of 92 bytes, laid out as the Windows LOGFONTW: height (above 0 the cell
 * height, below 0 the character height), average width (0 keeps proportions), escapement,
 * orientation, weight 100 to 900 (0 means 400); italic, underline, strike-out (0 or 1),
 * character set, output and clip precision, quality, pitch and family; the face name, a
 * family looked up with fontconfig or a font file path when it holds a "/" (NUL-terminated
 * unless all 32 units are used). */
typedef struct KOVA_LOGFONTW {
  int32_t lfHeight;
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char16_t lfFaceName[32];
} KOVA_LOGFONTW;

/* Renders the font (its height in hundredths of an inch, scaled by resolution / 100) for the
 * codes 33 to 126 and the low bytes of the text's units, downloads it as soft font fontNumber
 * (100 to 999) ahead of the label, and prints text with it at x, y (0 to 9999), rotation 1 to
 * 4, multipliers 0 to 24; resolution 203, 300 or 600 dots per inch; module 2 adds STX "XB".
 * The description's weight must be 0 or 100 to 900 and its italic byte 0 or 1.
 * Returns 0; 2385 bad argument or null text; 2386 the face cannot be found or a glyph not
 * made; 2387 more than 153599 bytes already queued; 3080; 3081. */
KOVA_API int K_Make_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                             int resolution, KOVA_LOGFONTW font, const wchar_t* text, int module);
/* Prints text in the soft font fontNumber (100 to 999) downloaded earlier, at x, y (0 to 9999),
 * rotation 1 to 4, multipliers 0 to 24. Returns 0, 2385 (bad argument or null text), 3080 or
 * 3081. */
KOVA_API int K_Prn_Text_SoftFont(int x, int y, int rotation, int fontNumber, int hmul, int vmul,
                                 const wchar_t* text);

/* TrueType text rendered into a 1-bit picture, downloaded as PCX under name (a NUL-terminated
 * byte string, not empty) into module 1 ("A") or 2 ("B") and placed with its top-left corner at
 * x, y (0 to 9999). height: above 0 the cell height, below 0 the character height, in dots;
 * width: average character width (0 keeps proportions); face: a family (fontconfig) or a font
 * file path when it holds a "/"; rotation 1 to 4 (0, 90, 180, 270 degrees counter-clockwise);
 * weight 100 to 900 (0 means 400); italic, underline, strikeout 0 or 1. All return 0; 2421
 * (caption "On_Text_TrueType()") for an argument out of range, a null text or a face not found;
 * 3000; 3070; 3080; 3081. The text of K_Prn_Text_TrueType and _W is converted to the code page
 * first (characters it lacks print as "?"); the others render it as it is. */
KOVA_API int K_Prn_Text_TrueType(int x, int y, int height, const wchar_t* face, int rotation,
                                 int weight, int italic, int underline, int strikeout,
                                 const char* name, const wchar_t* text, int module);
KOVA_API int K_Prn_Text_TrueType_W(int x, int y, int height, int width, const wchar_t* face,
                                   int rotation, int weight, int italic, int underline,
                                   int strikeout, const char* name, const wchar_t* text,
                                   int module);
/* unused is accepted and ignored; _UniB is the same function. */
KOVA_API int K_Prn_Text_TrueType_Uni(int x, int y, int height, const wchar_t* face, int rotation,
                                     int weight, int italic, int underline, int strikeout,
                                     const char* name, const wchar_t* text, int unused, int module);
KOVA_API int K_Prn_Text_TrueType_UniB(int x, int y, int height, const wchar_t* face, int rotation,
                                      int weight, int italic, int underline, int strikeout,
                                      const char* name, const wchar_t* text, int unused,
                                      int module);
/* blackOnWhite 1 black text on white, 0 white text on black; spacing 0 to 9999 extra dots after
 * every character; reserved1 and reserved2 must be 0. */
KOVA_API int K_Prn_Text_TrueType_Mvel(int x, int y, int height, int width, const wchar_t* face,
                                      int rotation, int weight, int italic, int underline,
                                      int strikeout, int blackOnWhite, const char* name,
                                      const wchar_t* text, int module, int spacing, int reserved1,
                                      int reserved2);
/* The same stretched to fill the box from x0, y0 (0 to 9999, also the placement) to x1, y1;
 * x1 - x0 and y1 - y0 must be 1 to 65535 (2421 otherwise). */
KOVA_API int K_Prn_Text_TrueType_Mvel2(int x0, int y0, int x1, int y1, int height, int width,
                                       const wchar_t* face, int rotation, int weight, int italic,
                                       int underline, int strikeout, int blackOnWhite,
                                       const char* name, const wchar_t* text, int module,
                                       int spacing, int reserved1, int reserved2);

/* ---- Discovery --------------------------------------------------------------------------- */

/* USB printers are the usblp devices of the system; network printers are those that answer a
 * DNS-SD query for _pdl-datastream._tcp.local on the local network within about one second.
 * Text areas are wchar_t and their sizes count wchar_t units, the terminating NUL included.
 * The list of all is one name a line, the lines joined by a line feed (no final line feed).
 * A USB printer's name is its manufacturer and model with its device node in parentheses,
 * "ACME L200 (/dev/usb/lp0)" (the node alone when its device id names neither); its info
 * text is its whole IEEE 1284 device id ("MFG:ACME;MDL:L200;CMD:KOVA;"). A network printer's
 * name is its service instance name. Control characters in names become "?". Positions are
 * 1-based, in list order: USB by device number, network by name. None of these functions needs
 * an open connection or shows a message. */

/* Searches for USB printers and keeps the result (the count bounds later positions). Returns
 * the length of the list of all (provide that plus one unit to K_EnumUSB), 0 when none. */
KOVA_API int K_GetUSBBufferLen(void);
/* Fills list with the list of all USB printers of the last search. Returns 0, or 4001 when the
 * list is empty or list is null. */
KOVA_API int K_EnumUSB(wchar_t* list);
/* Name and info text of the USB printer at position (1 to the last count). For each pair whose
 * size pointer is not null: when *size is larger than the text's length, the area is filled
 * and *size set to that length; otherwise both are left alone. Returns 0, or 4002 when the
 * position is out of range. */
KOVA_API int K_GetUSBDeviceInfo(int position, wchar_t* name, int* nameSize, wchar_t* info,
                                int* infoSize);
/* Opens the USB printer at position (1 to the last count) as K_CreatePort type 4. Returns
 * 4002 when the position is out of range, otherwise the result of K_CreatePort. */
KOVA_API int K_CreateUSBPort(int position);
/* Searches the network for printers (about one second) and keeps the result. Returns the
 * length of the list of all (provide that plus one unit to K_EnumNetPrinter), 0 when none. */
KOVA_API int K_GetNetPrinterBufferLen(void);
/* Fills list with the list of all network printers of the last search. Returns 0, or 4003 when
 * the list is empty or list is null. */
KOVA_API int K_EnumNetPrinter(wchar_t* list);
/* Opens a raw TCP connection to the network printer at position (1 to the last count), as
 * K_CreatePort type 5. Returns 4004 when the position is out of range, otherwise the result of
 * K_CreatePort. */
KOVA_API int K_CreateNetPort(int position);

/* ---- Older names of the same functions --------------------------------------------------- */

KOVA_API int Clear_Memory(void);
KOVA_API void ClosePrn(void);
KOVA_API int CreatePrn(int selection, const wchar_t* name);
KOVA_API int Feed_Label(void);
KOVA_API int Print_Out(int context, int dotsA, int dotsB, int quantity, int copies);
KOVA_API int Set_Darkness(int heat);
KOVA_API int Initial_Setting(int kind, const wchar_t* text);
KOVA_API int Print_Form(int context, int dotsA, int dotsB, int quantity, int copies,
                        const wchar_t* names);
KOVA_API int Set_Backfeed(int back);
KOVA_API int Set_Cutting(int count);
KOVA_API int Set_Feed(char rate);
KOVA_API int Set_Form(const wchar_t* path, const wchar_t* name, int module);
KOVA_API int Set_Margin(int first, int second);
KOVA_API int Set_Sensor_Mode(char type, int continuous);
KOVA_API int Set_Speed(char speed);
KOVA_API int Set_Syssetting(int transfer, int cut_peel, int length, int zero, int pause);
KOVA_API int Set_Unit(char unit);
/* older names: label elements */
KOVA_API int Draw_Box(char mode, int x, int y, int width, int height, int thickness1,
                      int thickness2);
KOVA_API int Draw_Line(char mode, int x, int y, int width, int height);
KOVA_API int Prn_Barcode(int x, int y, int rotation, char type, int narrow, int wide, int height,
                         char mode, int amount, const wchar_t* data);
KOVA_API int Prn_Text(int x, int y, int rotation, int font, int size, int hmul, int vmul, char mode,
                      int amount, const wchar_t* data);

/* older names: two-dimensional symbols */
KOVA_API int Bar2d_Maxi(int x, int y, int postal, int extension, int country, int service,
                        char incMode, int amount, const wchar_t* data);
KOVA_API int Bar2d_PDF417(int x, int y, int mul1, int mul2, char normal, int security, int ratio,
                          int rows, int columns, char incMode, int amount, const wchar_t* data);

/* older names: graphics */
KOVA_API int Del_Graphic(int module, const char* name);
KOVA_API int Get_Graphic(int x, int y, int module, char format, const wchar_t* file);
KOVA_API int Get_Graphic_ColorBMP(int x, int y, int module, char format, const wchar_t* file);
KOVA_API int Load_Graphic(int x, int y, const char* name);

/* older names: rendered text */
KOVA_API int Prn_Text_TrueType(int x, int y, int height, const wchar_t* face, int rotation,
                               int weight, int italic, int underline, int strikeout,
                               const char* name, const wchar_t* text, int module);

#ifdef __cplusplus
}
#endif

#endif /* KOVA_KOVA_H */
