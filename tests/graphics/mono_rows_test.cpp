// Pictures straight to 1-bit rows: the same bits as drawing them on a canvas and reading it
// back, for every kind of pixel that goes straight, every width up to 300, both row kinds (the
// portable one and, where the processor has it, the wide one), sums of colour around 382, and
// large pictures split into runs of rows on threads.
#include "graphics/mono_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "graphics/canvas.h"

namespace kova::test {
namespace {

using graphics::Dib;

// The canvas's bits of one row of the picture: drawn, read back, the row's data bytes.
std::vector<uint8_t> canvasRow(const Dib& dib) {
  graphics::Canvas c(graphics::Context{}, (dib.width + 7) & ~7, 1);
  c.fill(graphics::kWhite);
  c.setDIBits(dib);
  const MonoImage img = c.readBack();
  std::vector<uint8_t> row(img.rows.begin(), img.rows.begin() + (dib.width + 7) / 8);
  // The canvas reads the added columns back white only where they were filled: all of them.
  return row;
}

// Colours whose sums lie around 382, and all kinds of others.
uint8_t channel(std::mt19937& rng, int k) {
  switch (rng() % 3) {
    case 0:
      return static_cast<uint8_t>(127 + k % 2 + (rng() % 3) - 1);
    case 1:
      return static_cast<uint8_t>(rng() & 0xFF);
    default:
      return rng() % 2 ? 0 : 255;
  }
}

TEST(MonoRows, EveryWidthGivesTheCanvasBits) {
  std::mt19937 rng(11);
  using Fn = void (*)(const uint8_t*, int, uint8_t*);
  for (int bits : {24, 32}) {
    std::vector<Fn> kinds = {bits == 24 ? graphics::mono24 : graphics::mono32};
    if (graphics::wideMonoRows())
      kinds.push_back(bits == 24 ? graphics::mono24Wide : graphics::mono32Wide);
    for (int width = 1; width <= 300; ++width) {
      // Exactly the row's pixels, so that the address sanitizer sees any read past them.
      const size_t bytes = static_cast<size_t>(width) * bits / 8;
      auto pixels = std::make_unique<uint8_t[]>(bytes);
      for (size_t i = 0; i < bytes; ++i) pixels[i] = channel(rng, static_cast<int>(i));
      Dib dib;
      dib.width = width;
      dib.height = 1;
      dib.bitCount = bits;
      dib.masks[0] = 0xFF0000;
      dib.masks[1] = 0xFF00;
      dib.masks[2] = 0xFF;
      dib.rows = pixels.get();
      dib.stride = static_cast<uint32_t>(bytes);
      const std::vector<uint8_t> expected = canvasRow(dib);
      for (Fn fn : kinds) {
        std::vector<uint8_t> got(expected.size(), 0x5A);
        fn(pixels.get(), width, got.data());
        ASSERT_EQ(got, expected) << bits << " bits, width " << width;
      }
    }
  }
}

TEST(MonoRows, PalettesGiveTheCanvasBits) {
  std::mt19937 rng(5);
  for (int bits : {1, 4, 8}) {
    // A table shorter than the indices can reach: the others draw black.
    const uint32_t entries = bits == 1 ? 2 : bits == 4 ? 11 : 200;
    std::vector<uint8_t> table(4 * entries);
    for (auto& v : table) v = channel(rng, 0);
    for (int width = 1; width <= 70; ++width) {
      const uint32_t stride = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
      std::vector<uint8_t> rows(stride * 3);
      for (auto& v : rows) v = static_cast<uint8_t>(rng());
      Dib dib;
      dib.width = width;
      dib.height = 3;
      dib.bitCount = bits;
      dib.colours = table.data();
      dib.colourCount = entries;
      dib.rows = rows.data();
      dib.stride = stride;
      ASSERT_TRUE(graphics::straightToMono(dib));
      graphics::Canvas c(graphics::Context{}, (width + 7) & ~7, 3);
      c.fill(graphics::kWhite);
      c.setDIBits(dib);
      const MonoImage expected = c.readBack();
      MonoImage got = expected;
      std::fill(got.rows.begin(), got.rows.end(), 0);
      graphics::monoRows(dib, got);
      ASSERT_EQ(got.rows, expected.rows) << bits << " bits, width " << width;
    }
  }
}

// Large pictures are converted in runs of rows on threads: every split gives the canvas's
// picture, rows stored either way up.
TEST(MonoRows, RunsOfRowsOnThreadsGiveTheCanvasPicture) {
  std::mt19937 rng(3);
  for (int bits : {24, 32}) {
    for (bool topDown : {false, true}) {
      const int width = 77, height = 41;
      const uint32_t stride = (static_cast<uint32_t>(width) * bits / 8 + 3) & ~3u;
      std::vector<uint8_t> rows(size_t{stride} * height);
      for (size_t i = 0; i < rows.size(); ++i) rows[i] = channel(rng, static_cast<int>(i));
      Dib dib;
      dib.width = width;
      dib.height = height;
      dib.bitCount = bits;
      dib.topDown = topDown;
      dib.masks[0] = 0xFF0000;
      dib.masks[1] = 0xFF00;
      dib.masks[2] = 0xFF;
      dib.rows = rows.data();
      dib.stride = stride;
      graphics::Canvas c(graphics::Context{}, (width + 7) & ~7, height);
      c.fill(graphics::kWhite);
      c.setDIBits(dib);
      const MonoImage expected = c.readBack();
      for (unsigned parts : {1u, 2u, 3u, 8u, 41u, 60u}) {
        MonoImage got = expected;
        std::fill(got.rows.begin(), got.rows.end(), 0);
        graphics::monoRows(dib, got, parts);
        ASSERT_EQ(got.rows, expected.rows) << bits << " bits, " << parts << " runs";
      }
    }
  }
}

}  // namespace
}  // namespace kova::test
