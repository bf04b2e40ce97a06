/*
 * winkova: host library for label printers that speak the KOVA command language.
 *
 * Every call turns its arguments into KOVA bytes that are collected in memory; nothing reaches
 * the printer until a print call writes the whole job through the open port. Functions return
 * 0 on success or a four-digit code (listed with each function). The library serves one
 * connection and one label at a time and must be called from one thread at a time.
 *
 * Wide texts are wchar_t strings (UTF-32 on Linux), NUL-terminated. Positions are passed x
 * before y, in the printer's unit (see K_Set_Unit). A value that does not fit its fixed-width
 * field, or a null text where one is required, is refused with the function's parameter code.
 *
 * Codes every function that needs an open connection can return:
 *   3080  the printer is not opened (before the first open, or after K_ClosePrn)
 *   3081  the line or record does not fit the room left in its buffer (nothing is written)
 *   3070  no memory could be had for a growing buffer
 * With K_Set_DebugDialog(1) every refusal is also given to the message handler (or written to
 * standard error as "caption: text" when none is installed).
 */
#ifndef KOVA_KOVA_H
#define KOVA_KOVA_H

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define KOVA_API __attribute__((visibility("default")))
#else
#define KOVA_API
#endif

/* ---- Extensions: handlers and code page -------------------------------------------------- */

/* Receives every message the library shows: text, caption and style (48 exclamation,
 * 64 information, 16 stop). */
typedef void (*KovaMessageHandler)(const wchar_t* text, const wchar_t* caption, int style,
                                   void* user);
/* Receives (bytes written, job length) while a job is written. */
typedef void (*KovaProgressHandler)(unsigned long long written, unsigned long long total,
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
 *   0       file (name = path; created or emptied now, every job appended)
 *   1 to 3  serial line (name = device, e.g. /dev/ttyUSB0; 9600 8N1 unless set otherwise)
 *   4 to 6  raw printer device (name = device, e.g. /dev/usb/lp0)
 *   10      raw TCP (name = "host" or "host:port", port 9100 by default)
 *   11      USB printer by its 1-based discovery position (name = decimal text)
 *   12      print-spooler queue (name = queue name)
 *   13      network printer found by discovery (name from discovery)
 * The connection state is cleared first. STX "Q" is queued for the first job.
 * Returns 0; 2041 bad selection; 2042 or 2045 no memory; or a port code:
 *   1001 unknown kind, 1002 cannot open the file or device, 1003 bad host name or port,
 *   1004 connection refused or timed out, 1005 kind not available, 1006 empty name,
 *   1007 the serial line refused its settings.
 * A TCP connection that breaks is made again at the next job. */
KOVA_API int K_CreatePrn(int selection, const wchar_t* name);
/* Opens a connection by port type: 0 file (name), 1 the host's own open descriptor (value,
 * duplicated), 2 ChanOpen kind value with name, 3 TCP (name), 4 USB position (name),
 * 5 discovered network printer (name), 6 spooler queue (name); any other type opens nothing.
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
 * line (dotsA 1 or 2, dotsB 1 to 3), the records, "^" copies (1 to 99), "Q" quantity (1 to
 * 9999), cut line, "E", and commands queued to follow the label. context is handed to the port.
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

/* "H" and the heat 0 to 20, for the next label. Returns 0, 2481, 3080 or 3081. */
KOVA_API int K_Set_Darkness(int heat);

/* ---- Label elements: text, lines and boxes, linear barcodes, Chinese font files ---------- */

/* Draws a diagonal (direction 0 from top-left to bottom-right, 1 from top-right to bottom-left)
 * width x height pixels (1 to 65535) with a pen of thickness pixels (1 or more), downloads it as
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

/* ---- Discovery --------------------------------------------------------------------------- */

/* ---- Older names of the same functions --------------------------------------------------- */

KOVA_API int Clear_Memory(void);
KOVA_API void ClosePrn(void);
KOVA_API int CreatePrn(int selection, const wchar_t* name);
KOVA_API int Feed_Label(void);
KOVA_API int Print_Out(int context, int dotsA, int dotsB, int quantity, int copies);
KOVA_API int Set_Darkness(int heat);
/* older names: label elements */

/* older names: two-dimensional symbols */

/* older names: graphics */
KOVA_API int Del_Graphic(int module, const char* name);
KOVA_API int Get_Graphic(int x, int y, int module, char format, const wchar_t* file);
KOVA_API int Get_Graphic_ColorBMP(int x, int y, int module, char format, const wchar_t* file);
KOVA_API int Load_Graphic(int x, int y, const char* name);

/* older names: rendered text */

#ifdef __cplusplus
}
#endif

#endif /* KOVA_KOVA_H */
