"""Pictures handed to the library in memory: the packed bitmap of BMP file bytes or of a
Pillow image."""

from __future__ import annotations

import struct
from typing import TYPE_CHECKING

if TYPE_CHECKING:
    from PIL.Image import Image as PILImage


def _dib_from_bmp(data: bytes) -> tuple[bytes, int, int]:
    """The packed bitmap (info header, colour table, rows) of BMP file bytes, with its width and
    height."""
    # The library reads as many bytes as the header says the picture has: a header that
    # promises more than the bytes hold is refused here.
    if len(data) < 14 + 40 or data[:2] != b"BM":
        raise ValueError("not a BMP file: it is shorter than its headers or lacks BM")
    offset = struct.unpack_from("<I", data, 10)[0]
    size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    used = struct.unpack_from("<I", data, 14 + 32)[0]
    if size < 40 or width <= 0 or height <= 0 or planes != 1 or bits not in (1, 4, 8, 16, 24, 32):
        raise ValueError(
            f"a BMP picture of {width} x {height} pixels, {planes} planes, {bits} bits a pixel "
            f"and a {size}-byte header is not taken (bottom-up rows, a header of 40 bytes or "
            "more, 1, 4, 8, 16, 24 or 32 bits)"
        )
    entries = used or {1: 2, 4: 16, 8: 256}.get(bits, 0)
    head = data[14 : 14 + size + entries * 4]
    rows = data[offset:] if offset else data[14 + size + entries * 4 :]
    needed = (bits * width + 31) // 32 * 4 * height
    if len(head) < size + entries * 4 or len(rows) < needed:
        raise ValueError(f"the BMP picture is cut short: {len(rows)} of {needed} bytes of rows")
    return head + rows[:needed], width, height


def _dib_from_image(picture: PILImage) -> tuple[bytes, int, int]:
    """The packed bitmap of a Pillow image: 1-bit, grey and colour pictures as they are,
    transparency composed over white."""
    import io

    from PIL import Image

    if picture.mode not in ("1", "L", "RGB"):
        rgba = picture.convert("RGBA")
        white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
        picture = Image.alpha_composite(white, rgba).convert("RGB")
    out = io.BytesIO()
    picture.save(out, format="BMP")
    return _dib_from_bmp(out.getvalue())
