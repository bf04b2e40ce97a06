// The sample label: opens a port, prints one label to it and, for a file, shows the job's
// bytes, control characters written as escapes.
//
//   kova_sample [PORT [logo.bmp]]     (default: the file sample-label.kova and the shipped logo)
//
// PORT is a path of a file, or a port such as tcp:HOST[:PORT] (kova print --help lists them).
#include <kova/kova.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "port_text.h"

namespace {

std::wstring widen(const std::string& s) {
  return std::wstring(s.begin(), s.end());
}

// Lines longer than this (downloads of pictures and fonts) are shown cut, with their length.
constexpr size_t kShownLine = 100;

void showLine(const std::string& line, const char* end) {
  if (line.size() <= kShownLine) {
    std::printf("  %s%s\n", line.c_str(), end);
  } else {
    std::printf("  %s... (%zu characters)\n", line.substr(0, kShownLine).c_str(), line.size());
  }
}

// One line of the job a line of output: CR LF ends a line; other control bytes (a lone LF
// too) become escapes.
void show(const std::string& bytes) {
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      showLine(line, "\\r\\n");
      line.clear();
      ++i;
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      line += esc;
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) showLine(line, "");
}

int check(const char* what, int rc) {
  if (rc != 0) {
    std::fprintf(stderr, "kova_sample: %s failed with %d: %ls\n", what, rc, K_Get_Last_Error());
    std::exit(1);
  }
  return rc;
}

const char kUsage[] =
    "usage: kova_sample [PORT [logo.bmp]]\n"
    "  Prints the sample label to PORT (default: the file sample-label.kova) and, for a file,\n"
    "  shows the job's bytes. A PORT without a kind is the path of a file.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s%s", kUsage, kova::tools::kPortHelp);
      return 0;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "kova_sample: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (argc > 3) {
    std::fprintf(stderr, "kova_sample: too many arguments\n%s", kUsage);
    return 2;
  }
  std::string error;
  const auto port = kova::tools::parsePortOrPath(argc > 1 ? argv[1] : "sample-label.kova", &error);
  if (!port) {
    std::fprintf(stderr, "kova_sample: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  K_Set_DebugDialog(1);
  std::printf("%ls\n", K_Get_DLL_Version(0));

  check("K_CreatePrn", K_CreatePrn(port->kind, widen(port->name).c_str()));
  if (port->baudIndex >= 0)
    check("K_Set_Prncomport_PC", K_Set_Prncomport_PC(port->baudIndex, 8, 0, 0, 0, 0, 0));
  const std::string logo = argc > 2 ? argv[2] : KOVA_SAMPLE_LOGO;
  check("K_Set_Darkness", K_Set_Darkness(12));
  check("K_Get_Graphic_ColorBMP", K_Get_Graphic_ColorBMP(400, 20, 1, 'B', widen(logo).c_str()));
  check("K_Prn_Text", K_Prn_Text(10, 20, 1, 2, 0, 1, 1, 'N', 0, L"ABC"));
  check("K_Prn_Barcode", K_Prn_Barcode(100, 50, 1, 'E', 2, 5, 100, 'N', 0, L"12345"));
  check("K_Draw_Box", K_Draw_Box('N', 10, 20, 300, 200, 5, 5));
  check("K_Bar2d_QR_M", K_Bar2d_QR_M(100, 50, 1, 6, 0, 2, 'M', 8, 'A', 'N', 0, L"ABC123"));
  check("K_Bar2d_DataMatrix",
        K_Bar2d_DataMatrix(300, 50, 1, 5, 5, 200, 0, 0, 0, 'N', 0, L"ABC123"));
  KOVA_LOGFONTW font{};
  font.lfHeight = -12;  // 0.12 inch
  font.lfWeight = 700;
  const char16_t face[] = u"DejaVu Sans";
  std::memcpy(font.lfFaceName, face, sizeof face);
  check("K_Make_SoftFont", K_Make_SoftFont(50, 400, 1, 101, 1, 1, 203, font, L"Soft font 0123", 1));
  check("K_Prn_Text_SoftFont", K_Prn_Text_SoftFont(50, 440, 1, 101, 1, 1, L"Same font again"));
  check("K_Prn_Text_TrueType_Uni", K_Prn_Text_TrueType_Uni(50, 480, 40, L"DejaVu Sans", 1, 400, 0,
                                                           0, 0, "TT1", L"TrueType text", 0, 1));
  check("K_Print_Out", K_Print_Out(0, 1, 1, 1, 1));
  K_ClosePrn();

  if (port->kind != kova::tools::kFilePort) {
    std::printf("sent to %s\n", kova::tools::portText(*port).c_str());
    return 0;
  }
  const std::string& path = port->name;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  show(bytes);
  return 0;
}
