/*
 * Opens a file for binary writing, emptying one that exists; null on failure.
 */
#include "platform/output_file.h"

namespace kova::platform {

std::FILE* openForWriting(const std::string& path) {
  return std::fopen(path.c_str(), "wb");
}

}  // namespace kova::platform
