// The exported functions of the shared library, called as a host calls them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kova/kova.h"
#include "support/escape.h"
#include "support/files.h"

namespace kova {
namespace {

using test::escaped;
using test::readFile;

class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = dlopen(KOVA_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
  }
  void TearDown() override {
    if (lib) dlclose(lib);
  }
  template <typename Fn>
  Fn fn(const char* name) {
    void* p = dlsym(lib, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<Fn>(p);
  }
  void* lib = nullptr;
};

TEST_F(SharedLibrary, WorkedExampleThroughTheFilePort) {
  const std::string path = "/tmp/kova-exports-" + std::to_string(getpid()) + ".kova";
  const std::wstring wpath(path.begin(), path.end());
  auto createPrn = fn<int (*)(int, const wchar_t*)>("K_CreatePrn");
  auto setDarkness = fn<int (*)(int)>("K_Set_Darkness");
  auto printOut = fn<int (*)(int, int, int, int, int)>("K_Print_Out");
  auto legacyPrintOut = fn<int (*)(int, int, int, int, int)>("Print_Out");
  auto closePrn = fn<void (*)()>("K_ClosePrn");
  ASSERT_EQ(createPrn(0, wpath.c_str()), 0);
  ASSERT_EQ(setDarkness(12), 0);
  ASSERT_EQ(printOut(7, 1, 1, 1, 1), 0);
  ASSERT_EQ(legacyPrintOut(7, 1, 1, 1, 1), 0);
  closePrn();
  EXPECT_EQ(escaped(readFile(path)), escaped("\x02Q\r\n\x02L\r\nH12\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"
                                             "\x02L\r\nD11\r\n^01\r\nQ0001\r\nE\r\n"));
  unlink(path.c_str());
}

TEST_F(SharedLibrary, LegacyNamesAreTheSameFunctions) {
  const char* pairs[][2] = {{"Bar2d_Maxi", "K_Bar2d_Maxi"},
                            {"Bar2d_PDF417", "K_Bar2d_PDF417"},
                            {"Clear_Memory", "K_Clear_Memory"},
                            {"ClosePrn", "K_ClosePrn"},
                            {"CreatePrn", "K_CreatePrn"},
                            {"Del_Graphic", "K_Del_Graphic"},
                            {"Draw_Box", "K_Draw_Box"},
                            {"Draw_Line", "K_Draw_Line"},
                            {"Feed_Label", "K_Feed_Label"},
                            {"Get_Graphic", "K_Get_Graphic"},
                            {"Get_Graphic_ColorBMP", "K_Get_Graphic_ColorBMP"},
                            {"Load_Graphic", "K_Load_Graphic"},
                            {"Print_Form", "K_Print_Form"},
                            {"Print_Out", "K_Print_Out"},
                            {"Prn_Barcode", "K_Prn_Barcode"},
                            {"Prn_Text", "K_Prn_Text"},
                            {"Prn_Text_TrueType", "K_Prn_Text_TrueType"},
                            {"Set_Backfeed", "K_Set_Backfeed"},
                            {"Set_Cutting", "K_Set_Cutting"},
                            {"Set_Darkness", "K_Set_Darkness"},
                            {"Set_Feed", "K_Set_Feed"},
                            {"Set_Form", "K_Set_Form"},
                            {"Set_Margin", "K_Set_Margin"},
                            {"Set_Sensor_Mode", "K_Set_Sensor_Mode"},
                            {"Set_Speed", "K_Set_Speed"},
                            {"Set_Syssetting", "K_Set_Syssetting"},
                            {"Set_Unit", "K_Set_Unit"},
                            {"Initial_Setting", "K_Initial_Setting"}};
  EXPECT_EQ(std::size(pairs), 28u);
  for (auto& p : pairs) {
    ASSERT_NE(dlsym(lib, p[1]), nullptr) << p[1];
    EXPECT_EQ(dlsym(lib, p[0]), dlsym(lib, p[1])) << p[0];
  }
  EXPECT_EQ(dlsym(lib, "On_WriteToBuffer"), nullptr);
}

TEST_F(SharedLibrary, EveryFunctionBeforeAnOpenAndAfterAClose) {
  auto closePrn = fn<void (*)()>("K_ClosePrn");
  auto createPrn = fn<int (*)(int, const wchar_t*)>("K_CreatePrn");
  struct Call {
    const char* name;
    int (*call)(void* lib);
  };
  static const Call calls[] = {
      {"K_Print_Out",
       [](void* l) {
         return reinterpret_cast<int (*)(int, int, int, int, int)>(dlsym(l, "K_Print_Out"))(0, 1, 1,
                                                                                            1, 1);
       }},
      {"K_Print_Out_MORVELL",
       [](void* l) {
         return reinterpret_cast<int (*)(int, int, int, int, int, int, int, const char*, int)>(
             dlsym(l, "K_Print_Out_MORVELL"))(0, 1, 0, 1, 1, 1, 1, nullptr, 0);
       }},
      {"K_Feed_Label",
       [](void* l) { return reinterpret_cast<int (*)()>(dlsym(l, "K_Feed_Label"))(); }},
      {"K_Clear_Memory",
       [](void* l) { return reinterpret_cast<int (*)()>(dlsym(l, "K_Clear_Memory"))(); }},
      {"K_Clear_MemoryEx",
       [](void* l) { return reinterpret_cast<int (*)(int)>(dlsym(l, "K_Clear_MemoryEx"))(9); }},
      {"K_Set_Prncomport_PC",
       [](void* l) {
         return reinterpret_cast<int (*)(int, int, int, int, int, int, int)>(
             dlsym(l, "K_Set_Prncomport_PC"))(99, 99, 99, 99, 99, 99, 99);
       }},
      {"K_Set_ProcessDlg",
       [](void* l) { return reinterpret_cast<int (*)(int)>(dlsym(l, "K_Set_ProcessDlg"))(1); }},
      {"K_Set_Darkness",
       [](void* l) { return reinterpret_cast<int (*)(int)>(dlsym(l, "K_Set_Darkness"))(5); }},
  };
  closePrn();
  for (const Call& c : calls) EXPECT_EQ(c.call(lib), 3080) << c.name << " before an open";
  ASSERT_EQ(createPrn(0, L"/dev/null"), 0);
  closePrn();
  for (const Call& c : calls) EXPECT_EQ(c.call(lib), 3080) << c.name << " after a close";
  // Null texts are taken without a crash.
  EXPECT_EQ(createPrn(0, nullptr), 1006);
  closePrn();
  auto version = fn<const wchar_t* (*)(int)>("K_Get_DLL_Version");
  EXPECT_EQ(std::wstring(version(0)), L"Version: 4.03 QZ");
  EXPECT_EQ(version(7), nullptr);
}

}  // namespace
}  // namespace kova
