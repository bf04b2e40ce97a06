// The exported entry points of the graphics and shapes, on the process-wide driver with the
// file port.
#include <gtest/gtest.h>

#include <string>

#include "kova/kova.h"
#include "support/files.h"
#include "support/label_job.h"
#include "support/pictures.h"

namespace kova::test {
namespace {

// Refused calls stand among accepted ones, so the bytes read back also show that a refusal leaves
// no record in the job.
TEST(GraphicsEntries, DrawPlaceAndDeleteThroughTheExports) {
  TempDir dir;
  const std::string job = dir.file("job.kova");
  ASSERT_EQ(K_CreatePrn(0, std::wstring(job.begin(), job.end()).c_str()), 0);
  void* dc = K_Create_PrinterDC(203);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(K_Set_PrinterDC(dc), 1);
  EXPECT_EQ(K_Draw_Ellipse(1, 10, 10, 16, 8, 1, 1, "E"), 0);
  EXPECT_EQ(K_Prn_Text_Chinese(0, 0, 0, L"CN", nullptr, 2), 0);
  EXPECT_EQ(K_Draw_Diagonal(1, 0, 0, 8, 8, 1, 2, "D"), 2101);
  EXPECT_EQ(K_Load_Graphic(5, 5, "E"), 0);
  // The last argument 0 holds the deletion back until the label is out; sent at once, it would
  // remove E before the label's records could place it.
  EXPECT_EQ(K_Del_Graphic2(1, "E", 0), 0);
  EXPECT_EQ(K_Get_Graphic(0, 0, 1, 'P', L"/nonexistent/x.pcx"), 2162);
  EXPECT_EQ(K_Set_BMPSave(2, L"x.bmp"), 2687);
  EXPECT_EQ(K_Open_ChineseFont(""), 2261);
  EXPECT_EQ(K_Print_Out(0, 1, 1, 1, 1), 0);
  // The job is read back only after the port is closed, so the checks see the finished file.
  K_ClosePrn();
  K_Delete_PrinterDC(dc);
  const std::string bytes = readFile(job);
  EXPECT_NE(bytes.find("\x02xAGE\r\n\x02IAPE\r\x0A\x05"), std::string::npos);
  EXPECT_NE(bytes.find("\x02xBGCN\r\n\x02IBPCN\r\x0A\x05"), std::string::npos);
  // Searching for the three records as one string proves that the refused diagonal put nothing
  // between them.
  EXPECT_NE(bytes.find("1Y1100000100010E\r\n1Y1100000000000CN\r\n1Y1100000050005E\r\n"),
            std::string::npos);
  // The deferred deletion follows the label.
  EXPECT_EQ(escaped(bytes.substr(bytes.size() - 10)), escaped("E\r\n\x02xAGE\r\n"));
}

}  // namespace
}  // namespace kova::test
