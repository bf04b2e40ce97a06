// The Chinese font files of a connection, and Chinese text sent as the graphic that graph_buf
// holds.
#pragma once

#include "core/driver.h"

namespace kova::elements {

// Opens the seven font files of the directory (closing those of an earlier call first). 0,
// 2261 (null, empty, or longer than 87 bytes), 2262 to 2268 (that file cannot be opened), 3080.
int openChineseFont(Driver& d, const char* directory);
// Downloads the image in graph_buf under `name` into module 1 ("A") or 2 ("B") and places it
// at (x, y). fontType must be 0 or 1; the text is not used. 0, 2401, 3070, 3080, 3081.
int prnTextChinese(Driver& d, int x, int y, int fontType, const char16_t* name, int module);

}  // namespace kova::elements
