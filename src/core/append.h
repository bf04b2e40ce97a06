// Appending to the growing buffers.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/driver.h"

namespace kova {

// Makes room for `add` more bytes after the length of a growing buffer: 0, or 3070 when no
// memory could be had (block, length and capacity then stay as they were). The capacity grows
// geometrically; the caller writes at end() and commits.
int On_WriteToBuffer(Driver& d, GrowingBuffer& buf, uint32_t add);

// Append bytes to send_buf or graph_buf: 0, or 3070 with nothing appended.
int AppendToSend(Driver& d, const void* bytes, uint32_t count);
int AppendToGraph(Driver& d, const void* bytes, uint32_t count);
int AppendToSend(Driver& d, std::string_view bytes);
int AppendToGraph(Driver& d, std::string_view bytes);

}  // namespace kova
