/* The public header used from C: it compiles as strict C11, and a C program linked to the
 * shared library opens the file port, prints a label and reads the version. */
#include <kova/kova.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  KOVA_LOGFONTW font;
  KOVA_BARCODE_DESC desc;
  memset(&font, 0, sizeof font);
  memset(&desc, 0, sizeof desc);
  if (sizeof font != 92 || sizeof desc != 96) return 1;
  if (argc < 2) return 2;
  wchar_t path[512];
  if (mbstowcs(path, argv[1], 511) == (size_t)-1) return 3;
  path[511] = 0;
  if (K_CreatePrn(0, path) != 0) return 4;
  if (K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC") != 0) return 5;
  if (Print_Out(0, 1, 1, 1, 1) != 0) return 6;
  ClosePrn();
  FILE* f = fopen(argv[1], "rb");
  if (!f) return 7;
  char job[128];
  size_t n = fread(job, 1, sizeof job, f);
  fclose(f);
  static const char expected[] =
      "\x02Q\r\n\x02L\r\nD11\r\n121100000200010ABC\r\n^01\r\nQ0001\r\nE\r\n";
  if (n != sizeof expected - 1 || memcmp(job, expected, n) != 0) return 8;
  return K_Get_DLL_VersionA(0) == 403 ? 0 : 9;
}
