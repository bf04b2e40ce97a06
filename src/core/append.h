// Appending to the growing buffers.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/driver.h"

namespace kova {

// Makes room for `add` more bytes after `len` in a growing buffer: 0, or 3070 when no memory
// could be had (block, length and capacity then stay as they were). The capacity grows
// geometrically; the length is the caller's to advance.
int On_WriteToBuffer(Driver& d, uint32_t len, uint32_t add, uint32_t& cap, uint8_t*& block);

// Append bytes to send_buf or graph_buf: 0, or 3070 with nothing appended.
int AppendToSend(Driver& d, const void* bytes, uint32_t count);
int AppendToGraph(Driver& d, const void* bytes, uint32_t count);
int AppendToSend(Driver& d, std::string_view bytes);
int AppendToGraph(Driver& d, std::string_view bytes);

}  // namespace kova
