// Values beyond what an argument can mean are refused with the function's parameter code
// before anything is drawn, instead of overflowing or being passed on: the pen of a diagonal
// or ellipse, and the weight and italic byte of a soft font's description.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/connection.h"
#include "elements/shapes.h"
#include "fonts/soft_font.h"
#include "support/escape.h"

namespace kova {
namespace {

using test::RecordingDriver;

// A connection of its own for every call: what a refused call leaves is compared whole.
class OutOfRange : public ::testing::Test {
 protected:
  Driver& fresh() {
    t = std::make_unique<RecordingDriver>();
    EXPECT_EQ(core::createPrn(t->d, 0, u"label.kova"), 0);
    return t->d;
  }
  // Nothing but the queue command of the open is in the buffers.
  void expectNothingAppended(const std::string& what) {
    EXPECT_EQ(test::escaped(std::string(t->d.send_buf.view())), "\\x02Q\\r\\n") << what;
    EXPECT_EQ(t->d.command_buf.len(), 0u) << what;
  }
  std::unique_ptr<RecordingDriver> t;
};

TEST_F(OutOfRange, PenOfADiagonalOrEllipse) {
  struct Case {
    int thickness;
    int diagonal, ellipse;
  };
  const Case cases[] = {
      {INT_MAX, 2101, 2121},
      {65536, 2101, 2121},
      {0, 2101, 2121},
      {INT_MIN, 2101, 2121},
      // A pen wider than the shape is drawn: the whole canvas black.
      {65535, 0, 0},
      {1, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string pen = "pen " + std::to_string(c.thickness);
    for (int direction : {0, 1}) {
      EXPECT_EQ(elements::drawDiagonal(fresh(), 1, 0, 0, 16, 8, c.thickness, direction, "D"),
                c.diagonal)
          << pen;
      if (c.diagonal) expectNothingAppended("diagonal, " + pen);
    }
    EXPECT_EQ(elements::drawEllipse(fresh(), 1, 0, 0, 16, 8, c.thickness, 1, "E"), c.ellipse)
        << pen;
    if (c.ellipse) expectNothingAppended("ellipse, " + pen);
  }
}

KOVA_LOGFONTW font(int weight, uint8_t italic) {
  KOVA_LOGFONTW f{};
  f.lfHeight = -10;
  f.lfWeight = weight;
  f.lfItalic = italic;
  const std::u16string face = u"DejaVu Sans";
  face.copy(f.lfFaceName, face.size());
  return f;
}

TEST_F(OutOfRange, WeightAndItalicOfASoftFont) {
  struct Case {
    int weight;
    uint8_t italic;
    int code;
  };
  const Case cases[] = {
      {-1, 0, 2385},
      {INT_MAX, 0, 2385},
      {INT_MIN, 0, 2385},
      {99, 0, 2385},
      {901, 0, 2385},
      {400, 255, 2385},
      {400, 2, 2385},
      // 0 means 400; weights between the hundreds take the nearest stroke.
      {0, 0, 0},
      {100, 1, 0},
      {900, 0, 0},
      {450, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        fonts::makeSoftFont(fresh(), 0, 0, 1, 100, 1, 1, 203, font(c.weight, c.italic), u"a", 1),
        c.code)
        << "weight " << c.weight << " italic " << int{c.italic};
    if (c.code) expectNothingAppended("soft font");
  }
}

}  // namespace
}  // namespace kova
