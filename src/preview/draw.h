// Drawing helpers of the preview on the project's 1-bit picture.
#pragma once

#include "picture/picture.h"
#include "preview/preview.h"

namespace kova::preview {

// Every pixel repeated sx times across and sy times down.
kova::Picture scaled(const kova::Picture& p, int sx, int sy);
// The picture mirrored left to right.
kova::Picture mirrored(const kova::Picture& p);
// Draws `src` with its top-left corner at (x, y) of `dst`: ink over what is there, or
// exclusive-or (ink on ink becomes white). What falls outside is cut off.
void compose(kova::Picture& dst, const kova::Picture& src, int x, int y, bool exclusive);
// A frame of one dot with diagonal hatching: what stands for a symbol that cannot be drawn.
kova::Picture hatched(int width, int height);

}  // namespace kova::preview
