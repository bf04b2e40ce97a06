// The two packers behind On_PackPCXRow: one for every processor, and one for x86-64 processors
// with AVX2, BMI1 and POPCNT, chosen at the call. Both write the same bytes; they are declared
// here so that the tests can hold each against the rules.
#pragma once

#include <cstdint>

namespace kova::graphics {

uint32_t packRowPortable(const uint8_t* row, uint32_t s, uint8_t* out);

// True when this processor runs packRowWide.
bool wideRowPacking();
// Only to be called when wideRowPacking() is true.
uint32_t packRowWide(const uint8_t* row, uint32_t s, uint8_t* out);

}  // namespace kova::graphics
