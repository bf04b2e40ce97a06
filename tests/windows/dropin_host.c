/*
 * A host program that uses the library as a Windows host does: it loads the module by name
 * (WINKOVA.dll beside it; on Linux libwinkova.so by path), finds every published function by
 * name and, on Windows, by ordinal, checks that each older name leads to its K_ function, and
 * prints labels through the ports it is given. The test script runs the Windows and the Linux
 * build of this program and compares what the ports received.
 *
 *   dropin_host LIBRARY LOGO OUT-FOLDER TCP-ADDRESS QUEUE SERIAL
 *
 * OUT-FOLDER gets sample.kova (the sample label through the file port) and text.kova (text in
 * the code pages 932, 936, UTF-8 and 1252); the sample label also goes to TCP-ADDRESS
 * ("host:port"), to the spooler queue QUEUE and to the serial line SERIAL ("-" skips one).
 */
#include <kova/kova.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#ifdef _WIN32
#include <windows.h>
typedef HMODULE Library;
#else
#include <dlfcn.h>
typedef void* Library;
#endif

/* A common type for looked-up functions. C lets a function pointer be stored and compared as
   another function pointer type, but it must be cast back to its true signature before the call;
   the typedefs further down serve that purpose. */
typedef void (*AnyFunction)(void);

static Library library;
static int failures;

/* Counts the failure and carries on, so one run reports as many problems as it can. main turns the
   count into the exit code. */
static void fail(const char* what, const char* detail) {
  fprintf(stderr, "dropin_host: %s: %s\n", what, detail);
  ++failures;
}

/* Returns NULL when the module has no such export. checkExports depends on that to tell a missing
   name from a wrong one. */
static AnyFunction byName(const char* name) {
#ifdef _WIN32
  return (AnyFunction)GetProcAddress(library, name);
#else
  return (AnyFunction)dlsym(library, name);
#endif
}

/* The published exports: the K_ functions take the ordinals 1 to 75 in this order. */
static const char* const kFunctions[75] = {
    "K_Bar2d_Maxi",
    "K_Bar2d_Maxi_Ori",
    "K_Bar2d_PDF417",
    "K_Bar2d_PDF417_Ori",
    "K_Clear_Memory",
    "K_ClosePrn",
    "K_CreatePrn",
    "K_Del_Graphic",
    "K_Draw_Box",
    "K_Draw_Diagonal",
    "K_Draw_Ellipse",
    "K_Draw_Line",
    "K_Feed_Label",
    "K_Get_DLL_Version",
    "K_Get_Graphic",
    "K_Get_Graphic_ColorBMP",
    "K_Get_Graphic_ColorBMP_Mem",
    "K_Initial_Setting",
    "K_Load_Graphic",
    "K_Open_ChineseFont",
    "K_Print_Form",
    "K_Print_Out",
    "K_Print_Out_MORVELL",
    "K_Prn_Barcode",
    "K_Prn_Barcode_MORVELL",
    "K_Prn_Text",
    "K_Prn_Text_MORVELL",
    "K_Prn_Text_Chinese",
    "K_Prn_Text_TrueType",
    "K_Prn_Text_TrueType_Mvel",
    "K_Prn_Text_TrueType_W",
    "K_Set_Backfeed",
    "K_Set_BMPSave",
    "K_Set_Cutting",
    "K_Set_Darkness",
    "K_Set_DebugDialog",
    "K_Set_Feed",
    "K_Set_FlashMemory",
    "K_Set_Form",
    "K_Set_Gap",
    "K_Set_Margin",
    "K_Set_PrinterDC",
    "K_Set_Prncomport",
    "K_Set_Prncomport_PC",
    "K_Set_Sensor_Mode",
    "K_Set_Speed",
    "K_Set_Syssetting",
    "K_Set_Unit",
    "K_Get_DLL_VersionA",
    "K_Set_Logic",
    "K_Bar2d_PDF417_Mvel",
    "K_Set_ProcessDlg",
    "K_Set_LabelVer",
    "K_Bar2d_DataMatrix",
    "K_Prn_Text_SoftFont",
    "K_Make_SoftFont",
    "K_Bar2d_Maxi_Mvel",
    "K_CreatePort",
    "K_GetUSBBufferLen",
    "K_EnumUSB",
    "K_CreateUSBPort",
    "K_Clear_MemoryEx",
    "K_Set_Mirror",
    "K_Bar2d_RSS",
    "K_Bar2d_QR_M",
    "K_Bar2d_QR_A",
    "K_GetNetPrinterBufferLen",
    "K_EnumNetPrinter",
    "K_CreateNetPort",
    "K_Prn_Text_TrueType_Uni",
    "K_Prn_Text_TrueType_UniB",
    "K_GetUSBDeviceInfo",
    "K_Set_Label_Length_Gap",
    "K_Prn_Text_TrueType_Mvel2",
    "K_Del_Graphic2",
};

/* The older names: ordinal, name, the function it leads to. */
static const struct {
  /* Numbers 101 to 129 without 104, which has no name and must stay free. The names are listed
     with their ordinals because of that gap. */
  int ordinal;
  const char* name;
  const char* function;
} kOlderNames[28] = {
    {101, "Bar2d_Maxi", "K_Bar2d_Maxi"},
    {102, "Bar2d_PDF417", "K_Bar2d_PDF417"},
    {103, "Clear_Memory", "K_Clear_Memory"},
    {105, "ClosePrn", "K_ClosePrn"},
    {106, "CreatePrn", "K_CreatePrn"},
    {107, "Del_Graphic", "K_Del_Graphic"},
    {108, "Draw_Box", "K_Draw_Box"},
    {109, "Draw_Line", "K_Draw_Line"},
    {110, "Feed_Label", "K_Feed_Label"},
    {111, "Get_Graphic", "K_Get_Graphic"},
    {112, "Get_Graphic_ColorBMP", "K_Get_Graphic_ColorBMP"},
    {113, "Load_Graphic", "K_Load_Graphic"},
    {114, "Print_Form", "K_Print_Form"},
    {115, "Print_Out", "K_Print_Out"},
    {116, "Prn_Barcode", "K_Prn_Barcode"},
    {117, "Prn_Text", "K_Prn_Text"},
    {118, "Prn_Text_TrueType", "K_Prn_Text_TrueType"},
    {119, "Set_Backfeed", "K_Set_Backfeed"},
    {120, "Set_Cutting", "K_Set_Cutting"},
    {121, "Set_Darkness", "K_Set_Darkness"},
    {122, "Set_Feed", "K_Set_Feed"},
    {123, "Set_Form", "K_Set_Form"},
    {124, "Set_Margin", "K_Set_Margin"},
    {125, "Set_Sensor_Mode", "K_Set_Sensor_Mode"},
    {126, "Set_Speed", "K_Set_Speed"},
    {127, "Set_Syssetting", "K_Set_Syssetting"},
    {128, "Set_Unit", "K_Set_Unit"},
    {129, "Initial_Setting", "K_Initial_Setting"},
};

/* Extensions: 130 onwards in the order they were introduced. */
static const char* const kExtensions[] = {
    "K_Set_MessageHandler", "K_Set_ProgressHandler",   "K_Set_CodePage",   "K_Create_PrinterDC",
    "K_Delete_PrinterDC",   "K_Preview_Out",           "K_Preview_Job",    "K_Set_Preview_Profile",
    "K_Get_Graphic_Image",  "K_Get_Graphic_Image_Mem", "K_New_Printer",    "K_Free_Printer",
    "K_Use_Printer",        "K_Get_Error_Text",        "K_Get_Last_Error", "K_Discard_Label",
    "K_Set_Timeouts",
};
/* Taken from the array, so a name added at its end is checked without further changes. With 17
   names the ordinals run from 130 to 146, and 147 must be unused. */
#define KOVA_EXTENSIONS (sizeof kExtensions / sizeof kExtensions[0])

/* Compares the address found by ordinal with the one found by name. ELF libraries have no
   ordinals, so on Linux the arguments are merely marked as used. */
static void checkOrdinal(const char* name, int ordinal, AnyFunction f) {
#ifdef _WIN32
  /* MAKEINTRESOURCEA packs the number into the pointer argument, which GetProcAddress then takes
     as an ordinal instead of a name. */
  AnyFunction g = (AnyFunction)GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
  if (g != f) {
    char text[64];
    snprintf(text, sizeof text, "ordinal %d is not it", ordinal);
    fail(name, text);
  }
#else
  (void)name;
  (void)ordinal;
  (void)f;
#endif
}

/* Returns how many of the 75 K_ functions and 28 older names were found, 103 when complete.
   Extensions are checked but not counted. */
static int checkExports(void) {
  int found = 0;
  for (int i = 0; i < 75; ++i) {
    AnyFunction f = byName(kFunctions[i]);
    if (!f) {
      fail(kFunctions[i], "not exported");
      continue;
    }
    ++found;
    /* The position in the array is the contract: index 0 has ordinal 1 and index 74 has 75.
       Inserting or reordering a name would shift the expected ordinals of those after it. */
    checkOrdinal(kFunctions[i], i + 1, f);
  }
  for (int i = 0; i < 28; ++i) {
    AnyFunction f = byName(kOlderNames[i].name);
    if (!f) {
      fail(kOlderNames[i].name, "not exported");
      continue;
    }
    ++found;
    /* Both names must give the same address; a separate wrapper that behaves alike would fail. If
       the K_ function is missing, the lookup gives NULL, which also differs from f. */
    if (f != byName(kOlderNames[i].function)) fail(kOlderNames[i].name, "is another function");
    checkOrdinal(kOlderNames[i].name, kOlderNames[i].ordinal, f);
  }
  for (size_t i = 0; i < KOVA_EXTENSIONS; ++i) {
    AnyFunction f = byName(kExtensions[i]);
    if (!f)
      fail(kExtensions[i], "not exported");
    else
      checkOrdinal(kExtensions[i], 130 + (int)i, f);
  }
#ifdef _WIN32
  /* The ordinals between the groups stay free. */
  for (int ordinal = 76; ordinal <= 104; ordinal = ordinal == 100 ? 104 : ordinal + 1)
    if (GetProcAddress(library, MAKEINTRESOURCEA(ordinal))) fail("a free ordinal", "is used");
  /* Nothing past the last extension. */
  if (GetProcAddress(library, MAKEINTRESOURCEA(130 + KOVA_EXTENSIONS)))
    fail("the ordinal after the extensions", "is used");
#endif
  return found;
}

#ifdef _WIN32
/* The version resource of the module carries the version text the library reports. */
static void checkVersionResource(const wchar_t* text) {
  /* The resource is read from the file of the loaded module, so it belongs to the very library
     that returned the text. */
  wchar_t file[MAX_PATH];
  DWORD ignored = 0;
  if (!GetModuleFileNameW(library, file, MAX_PATH)) {
    fail("the module", "has no file name");
    return;
  }
  /* A size of 0 means that there is no version resource. block then stays NULL and the condition
     below stops before reading anything. */
  DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  void* block = size ? malloc(size) : NULL;
  wchar_t* value = NULL;
  UINT length = 0;
  if (!block || !GetFileVersionInfoW(file, 0, size, block) ||
      !VerQueryValueW(block, L"\\StringFileInfo\\040904b0\\ProductVersion", (void**)&value,
                      &length))
    fail("the version resource", "is missing");
  else if (!text || wcscmp(value, text) != 0)
    fail("the version resource", "does not carry the version text");
  /* VerQueryValueW makes value point into block, so the comparison has to come before this. */
  free(block);
}
#endif

/* The functions the labels use. */
typedef int(KOVA_CALL* IntFn)(int);
/* KOVA_CALL is part of each type because caller and library must agree on the calling convention.
   The parameter lists must match the exported functions exactly: after the cast from AnyFunction
   the compiler can no longer check them. */
typedef void(KOVA_CALL* VoidFn)(void);
typedef int(KOVA_CALL* CreatePrnFn)(int, const wchar_t*);
typedef const wchar_t*(KOVA_CALL* VersionFn)(int);
typedef int(KOVA_CALL* GraphicFn)(int, int, int, char, const wchar_t*);
typedef int(KOVA_CALL* TextFn)(int, int, int, int, int, int, int, char, int, const wchar_t*);
typedef int(KOVA_CALL* BarcodeFn)(int, int, int, char, int, int, int, char, int, const wchar_t*);
typedef int(KOVA_CALL* BoxFn)(char, int, int, int, int, int, int);
typedef int(KOVA_CALL* QrFn)(int, int, int, char, int, int, char, int, char, char, int,
                             const wchar_t*);
typedef int(KOVA_CALL* MatrixFn)(int, int, int, int, int, int, int, int, int, char, int,
                                 const wchar_t*);
/* The font structure is passed by value, so host and library must agree on its size and layout as
   well. */
typedef int(KOVA_CALL* MakeSoftFn)(int, int, int, int, int, int, int, KOVA_LOGFONTW, const wchar_t*,
                                   int);
typedef int(KOVA_CALL* SoftTextFn)(int, int, int, int, int, int, const wchar_t*);
typedef int(KOVA_CALL* TrueTypeFn)(int, int, int, const wchar_t*, int, int, int, int, int,
                                   const char*, const wchar_t*, int, int);
typedef int(KOVA_CALL* PrintFn)(int, int, int, int, int);
typedef int(KOVA_CALL* ImageFn)(int, int, int, char, const wchar_t*, int, int, int);
typedef int(KOVA_CALL* PreviewFn)(const wchar_t*, int, int, int, int);

/* Reports any nonzero code as a failure and hands it back, so that a caller can skip the steps
   that need this one. */
static int check(const char* what, int rc) {
  if (rc != 0) {
    char text[32];
    snprintf(text, sizeof text, "returned %d", rc);
    fail(what, text);
  }
  return rc;
}

/* Makes one wide character of each byte, which is right for ASCII and Latin-1 but does not decode
   UTF-8. The caller frees the result. */
static wchar_t* widen(const char* text) {
  size_t n = strlen(text);
  /* One element more than the text; calloc's zeros provide the terminator. */
  wchar_t* wide = calloc(n + 1, sizeof(wchar_t));
  /* Without the cast, a byte above 127 would turn negative where char is signed: E9 must become
     U+00E9. */
  for (size_t i = 0; i < n; ++i) wide[i] = (unsigned char)text[i];
  return wide;
}

/* The sample label, through the port of kind `kind` named `name`. */
static void sampleLabel(int kind, const char* name, const char* logo) {
  wchar_t* wideName = widen(name);
  wchar_t* wideLogo = widen(logo);
  /* The records make sense only with an open port, so a failed K_CreatePrn skips the whole label.
     A later failure is counted, but the remaining records and the printing still run. */
  if (check(name, ((CreatePrnFn)byName("K_CreatePrn"))(kind, wideName)) == 0) {
    /* Some calls of this label go through older names (Set_Darkness, Draw_Box, Print_Out,
       ClosePrn), so that these are also called and not just compared by address. The messages use
       the K_ names throughout. */
    check("K_Set_Darkness", ((IntFn)byName("Set_Darkness"))(12));
    check("K_Get_Graphic_ColorBMP",
          ((GraphicFn)byName("K_Get_Graphic_ColorBMP"))(400, 20, 1, 'B', wideLogo));
    check("K_Prn_Text", ((TextFn)byName("K_Prn_Text"))(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC"));
    check("K_Prn_Barcode",
          ((BarcodeFn)byName("K_Prn_Barcode"))(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12345"));
    /* Mode, position, size and line widths are passed through the older name here. */
    check("K_Draw_Box", ((BoxFn)byName("Draw_Box"))('N', 10, 20, 300, 200, 5, 5));
    check("K_Bar2d_QR_M",
          ((QrFn)byName("K_Bar2d_QR_M"))(100, 50, 1, 6, 0, 2, 'M', 8, 'A', 'N', 0, L"ABC123"));
    check("K_Bar2d_DataMatrix", ((MatrixFn)byName("K_Bar2d_DataMatrix"))(300, 50, 1, 5, 5, 200, 0,
                                                                         0, 0, 'N', 0, L"ABC123"));
    KOVA_LOGFONTW font;
    /* Clears the fields that are not set below, since the whole structure is handed over. */
    memset(&font, 0, sizeof font);
    /* In a LOGFONT a negative height asks for the character height instead of the cell height, and
       weight 700 is bold. */
    font.lfHeight = -12;
    font.lfWeight = 700;
    /* The face name is held in UTF-16 units on both systems. A wide literal would not do, because
       wchar_t has four bytes on Linux. sizeof counts the terminator too: 12 units, 24 bytes. */
    static const char16_t face[] = u"DejaVu Sans";
    memcpy(font.lfFaceName, face, sizeof face);
    /* The number 101 is used again by the K_Prn_Text_SoftFont call, which prints with the font
       made here and so has to come second. */
    check("K_Make_SoftFont", ((MakeSoftFn)byName("K_Make_SoftFont"))(50, 400, 1, 101, 1, 1, 203,
                                                                     font, L"Soft font 0123", 1));
    check("K_Prn_Text_SoftFont",
          ((SoftTextFn)byName("K_Prn_Text_SoftFont"))(50, 440, 1, 101, 1, 1, L"Same font again"));
    /* The face and the text are wide strings, while the name TT1 between them is a plain char
       string. */
    check("K_Prn_Text_TrueType_Uni",
          ((TrueTypeFn)byName("K_Prn_Text_TrueType_Uni"))(50, 480, 40, L"DejaVu Sans", 1, 400, 0, 0,
                                                          0, "TT1", L"TrueType text", 0, 1));
    check("K_Print_Out", ((PrintFn)byName("Print_Out"))(0, 1, 1, 1, 1));
    ((VoidFn)byName("ClosePrn"))();
  }
  free(wideName);
  free(wideLogo);
}

/* Text records in the double-byte code pages, UTF-8 and 1252: Japanese with the backslash and
 * tilde that Shift JIS would change, Chinese, a character beyond the BMP (a surrogate pair on
 * Windows), which 936 lacks, and a letter with a combining accent. */
static void codePageLabel(const char* path) {
  /* The two functions are looked up once and called four times each. */
  IntFn setCodePage = (IntFn)byName("K_Set_CodePage");
  TextFn text = (TextFn)byName("K_Prn_Text");
  wchar_t* wide = widen(path);
  if (check(path, ((CreatePrnFn)byName("K_CreatePrn"))(0, wide)) == 0) {
    /* The code page applies to the records added after it, so each call stands before its text.
       One label thus holds four encodings. */
    check("K_Set_CodePage 932", setCodePage(932));
    check("text 932",
          text(10, 10, 1, 2, 0, 1, 1, 'N', 0, L"\x65E5\x672C\x8A9E \x30C6\x30AD\x30B9\x30C8 \\~"));
    check("K_Set_CodePage 936", setCodePage(936));
    /* U+20BB7 is the pair D842 DFB7 on Windows and a single wchar_t on Linux. Both must count as
       one missing character, or the two builds would write different bytes. */
    check("text 936", text(10, 40, 1, 2, 0, 1, 1, 'N', 0, L"\x4E2D\x6587\x6C49\x5B57 \U00020BB7!"));
    check("K_Set_CodePage 65001", setCodePage(65001));
    /* Each character beyond the BMP becomes four bytes, U+20BB7 being F0 A0 AE B7, so a surrogate
       pair must be joined before it is encoded. The accented letter becomes C3 A9. */
    check("text 65001", text(10, 70, 1, 2, 0, 1, 1, 'N', 0, L"\U00020BB7\U0001F600 \x00E9"));
    check("K_Set_CodePage 1252", setCodePage(1252));
    /* The e and the accent U+0301 compose to one letter, the euro sign is 80, and U+0101 has no
       place in 1252. The space after \x0301 also ends the hex escape, which would otherwise take
       in any hex digit that followed. */
    check("text 1252", text(10, 100, 1, 2, 0, 1, 1, 'N', 0, L"Cafe\x0301 \x20AC \x0101"));
    check("K_Print_Out", ((PrintFn)byName("K_Print_Out"))(0, 1, 1, 1, 1));
    ((VoidFn)byName("K_ClosePrn"))();
  }
  free(wide);
}

/* PNG and JPEG pictures, read by the library's own decoders, scaled and dithered each way; the
 * label is also drawn by the preview (its PNG output named by the pattern `preview`). */
static void pictureLabel(const char* path, const char* png, const char* jpeg, const char* preview) {
  ImageFn image = (ImageFn)byName("K_Get_Graphic_Image");
  wchar_t* wide = widen(path);
  wchar_t* widePng = widen(png);
  wchar_t* wideJpeg = widen(jpeg);
  if (check(path, ((CreatePrnFn)byName("K_CreatePrn"))(0, wide)) == 0) {
    /* The last three numbers are the two target sizes and the dithering method, 0 to 3. Two zeros
       keep the picture's own size; 150, 0 and 0, 90 each give one side. The four calls use each
       method once. */
    check("PNG, own size, threshold", image(10, 10, 1, 'B', widePng, 0, 0, 0));
    check("PNG, scaled, Floyd-Steinberg", image(10, 100, 1, 'B', widePng, 150, 0, 1));
    check("JPEG, own size, ordered", image(200, 10, 1, 'B', wideJpeg, 0, 0, 2));
    check("JPEG, scaled, Atkinson", image(200, 100, 1, 'B', wideJpeg, 0, 90, 3));
    wchar_t* widePreview = widen(preview);
    /* Runs before K_Print_Out, and both work on the same four pictures, so a preview must leave
       the label ready to print. */
    check("K_Preview_Out", ((PreviewFn)byName("K_Preview_Out"))(widePreview, 1, 1, 1, 1));
    free(widePreview);
    check("K_Print_Out", ((PrintFn)byName("K_Print_Out"))(0, 1, 1, 1, 1));
    ((VoidFn)byName("K_ClosePrn"))();
  }
  free(wide);
  free(widePng);
  free(wideJpeg);
}

int main(int argc, char** argv) {
  /* Eight arguments after the program name, the last two being the pictures. A wrong count exits
     with 2, which keeps it apart from 1 for a failed load or failed checks. */
  if (argc != 9) {
    fprintf(stderr,
            "usage: dropin_host LIBRARY LOGO OUT-FOLDER TCP-ADDRESS QUEUE SERIAL PNG JPEG\n");
    return 2;
  }
#ifdef _WIN32
  library = LoadLibraryA(argv[1]);
#else
  /* RTLD_NOW resolves the library's symbols at once, so an unresolved one fails here and not in
     the middle of a label. RTLD_LOCAL keeps its names out of the global scope; they are reached
     through the handle. */
  library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
#endif
  if (!library) {
    fprintf(stderr, "dropin_host: %s cannot be loaded\n", argv[1]);
    return 1;
  }
  int found = checkExports();
  VersionFn version = (VersionFn)byName("K_Get_DLL_Version");
  /* A missing version function has already been reported by checkExports, so this line merely
     avoids calling it. */
  const wchar_t* text = version ? version(0) : NULL;
  printf("%d published names found; %ls\n", found, text ? text : L"(no version)");
#ifdef _WIN32
  checkVersionResource(text);
#endif
  ((IntFn)byName("K_Set_DebugDialog"))(0);

  char path[4096];
  /* The separator follows the first character of the folder: /tmp/out gives /tmp/out/sample.kova,
     and C:\out gives C:\out\sample.kova. On Linux the folder must therefore be an absolute path. */
  snprintf(path, sizeof path, "%s%csample.kova", argv[3], argv[3][0] == '/' ? '/' : '\\');
  sampleLabel(0, path, argv[2]);
  snprintf(path, sizeof path, "%s%ctext.kova", argv[3], argv[3][0] == '/' ? '/' : '\\');
  codePageLabel(path);
  snprintf(path, sizeof path, "%s%cpictures.kova", argv[3], argv[3][0] == '/' ? '/' : '\\');
  char preview[4096];
  /* The doubled percent sign leaves a literal %d in the result, preview-%d.png, for the library to
     use as its file name pattern. */
  snprintf(preview, sizeof preview, "%s%cpreview-%%d.png", argv[3], argv[3][0] == '/' ? '/' : '\\');
  pictureLabel(path, argv[7], argv[8], preview);
  /* The same label goes out again through kind 10 for TCP, 12 for the queue and 1 for the serial
     line, so what arrives there can be compared with the file written through kind 0. */
  if (strcmp(argv[4], "-") != 0) sampleLabel(10, argv[4], argv[2]);
  if (strcmp(argv[5], "-") != 0) sampleLabel(12, argv[5], argv[2]);
  if (strcmp(argv[6], "-") != 0) sampleLabel(1, argv[6], argv[2]);
  if (failures) fprintf(stderr, "dropin_host: %d failures\n", failures);
  /* Any number of failures gives 1, so a large count cannot wrap around to an exit status of 0. */
  return failures ? 1 : 0;
}
