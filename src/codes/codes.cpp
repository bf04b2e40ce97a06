/*
 * Looks up a code met at run time, giving null when unlisted.
 */
#include "codes/codes.h"

namespace kova {

const CodeInfo* findCode(int code) {
  for (const CodeInfo& c : kCodes)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace kova
