"""Pictures: downloads from files, bytes and Pillow images, shapes, rendered text and symbols
drawn as pictures. Small pictures are compared byte for byte with the PCX download the rules
give; larger ones are read back with Pillow (and symbols decoded with zxing-cpp)."""

from __future__ import annotations

import io
import re
import struct

import pytest
from conftest import HEAD, OPEN, TAIL, label, needs

import winkova
from winkova import Module, logfont

Image = pytest.importorskip("PIL.Image")

# The picture 8 x 2: the top row four black then four white pixels, the bottom row black.
TOP, BOTTOM = 0x0F, 0x00
PCX_8X2 = (
    bytes([0x0A, 5, 1, 1]) + struct.pack("<6H", 0, 0, 7, 1, 3, 3) + bytes(48)
    + bytes([0, 1]) + struct.pack("<HH", 4, 1) + bytes(58)
    + bytes([0x0F, 0xC3, 0xFF])  # top row: one byte, then a run of three fill bytes
    + bytes([0x00, 0xC3, 0xFF])  # bottom row
)


def download(name: bytes, picture: bytes, module: bytes = b"A") -> bytes:
    return b"\x02x" + module + b"G" + name + b"\r\n\x02I" + module + b"P" + name + b"\r" + picture


def bmp_8x2() -> bytes:
    """A 1-bit BMP file of the 8 x 2 picture (palette: black, white; rows bottom first)."""
    rows = bytes([BOTTOM, 0xFF, 0xFF, 0xFF, TOP, 0xFF, 0xFF, 0xFF])
    info = struct.pack("<IiiHHIIiiII", 40, 8, 2, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    head = b"BM" + struct.pack("<IHHI", 14 + 40 + 8 + len(rows), 0, 0, 14 + 40 + 8)
    return head + info + palette + rows


def image_8x2(mode: str):
    picture = Image.new("RGBA", (8, 2), (255, 255, 255, 255))
    for x in range(8):
        picture.putpixel((x, 1), (0, 0, 0, 255))
    for x in range(4):
        picture.putpixel((x, 0), (20, 30, 40, 255))  # dark: black after the reduction
    if mode == "RGBA":
        picture.putpixel((5, 0), (0, 0, 0, 0))  # transparent: white
        return picture
    return picture.convert(mode)


def read_pcx(data: bytes):
    """A 1-bit PCX picture (0 black, 1 white) as a Pillow image in mode 1, read by the
    format's rules: a 128-byte header, then every row run-length packed by itself to the
    header's bytes a line. (Pillow's own reader takes the bytes a line from the width, not
    from the header.)"""
    assert data[:4] == bytes([0x0A, 5, 1, 1]) and data[65] == 1
    x0, y0, x1, y1 = struct.unpack_from("<4H", data, 4)
    width, height = x1 - x0 + 1, y1 - y0 + 1
    stride = struct.unpack_from("<H", data, 66)[0]
    at, rows = 128, []
    for _ in range(height):
        row = bytearray()
        while len(row) < stride:
            byte = data[at]
            at += 1
            if byte >= 0xC0:
                row += bytes([data[at]]) * (byte - 0xC0)
                at += 1
            else:
                row.append(byte)
        assert len(row) == stride, "a run continues into the next row"
        rows.append(bytes(row[: (width + 7) // 8]))
    return Image.frombytes("1", (width, height), b"".join(rows))


def downloaded(job: bytes, name: bytes):
    """The picture downloaded under name: a PCX picture by the reader above, another format
    by Pillow."""
    found = re.search(rb"\x02I[AB](.)" + re.escape(name) + rb"\r", job, re.S)
    assert found, f"no download of {name!r}"
    data = job[found.end() :]
    if found.group(1) == b"P":
        return read_pcx(data)
    return Image.open(io.BytesIO(data))


def test_bmp_file_downloads_under_its_name(printed, tmp_path):
    path = tmp_path / "logo.bmp"
    path.write_bytes(bmp_8x2())
    job = printed(lambda p: p.graphic(10, 20, path))
    assert job == OPEN + download(b"logo", PCX_8X2) + HEAD + b"1Y1100000200010logo\r\n" + TAIL


@pytest.mark.parametrize(
    "source",
    [bmp_8x2(), bytearray(bmp_8x2()), "1", "L", "RGB", "RGBA", "P"],
    ids=["bytes", "bytearray", "image 1", "image L", "image RGB", "image RGBA", "image P"],
)
def test_pictures_in_memory(printed, source):
    if isinstance(source, str):
        source = image_8x2(source)
    job = printed(lambda p: p.graphic(10, 20, source, name="pic", module=Module.B))
    assert job == (
        OPEN + download(b"pic", PCX_8X2, b"B") + HEAD + b"1Y1100000200010pic\r\n" + TAIL
    )


def test_bmp_file_under_a_name_of_its_own(printed, tmp_path):
    path = tmp_path / "logo.old.bmp"
    path.write_bytes(bmp_8x2())
    assert printed(lambda p: p.graphic(0, 0, path)) == (
        OPEN + download(b"logo.old", PCX_8X2) + HEAD + b"1Y1100000000000logo.old\r\n" + TAIL
    )
    assert printed(lambda p: p.graphic(0, 0, path, name="other")) == (
        OPEN + download(b"other", PCX_8X2) + HEAD + b"1Y1100000000000other\r\n" + TAIL
    )


def test_scaled_picture(printed):
    # Stretched to 16 x 4: every pixel doubled both ways; one of the sizes keeps proportions.
    for width, height in ((16, 4), (16, 0), (0, 4)):
        job = printed(lambda p: p.graphic(0, 0, bmp_8x2(), name="big", width=width, height=height))
        picture = downloaded(job, b"big").convert("1")
        assert picture.size == (16, 4)
        rows = [[picture.getpixel((x, y)) for x in range(16)] for y in range(4)]
        assert rows[0] == rows[1] == [0] * 8 + [255] * 8
        assert rows[2] == rows[3] == [0] * 16


def test_image_file_sent_as_it_is(printed, tmp_path):
    path = tmp_path / "my.logo.pcx"
    path.write_bytes(b"PCX-BYTES\x00\x02")
    assert printed(lambda p: p.graphic_file(10, 20, path, "P")) == (
        OPEN + b"\x02xAGmy\r\n\x02IAPmy\r" + b"PCX-BYTES\x00\x02" + HEAD
        + b"1Y1100000200010my\r\n" + TAIL
    )


def test_shapes(printed):
    job = printed(lambda p: p.diagonal(100, 200, 50, 30, "D1", thickness=3))
    assert job.startswith(OPEN + b"\x02xAGD1\r\n\x02IAPD1\r")
    assert job.endswith(HEAD + b"1Y1100002000100D1\r\n" + TAIL)
    start = len(OPEN + b"\x02xAGD1\r\n\x02IAPD1\r")
    header = job[start : start + 128]
    # Canvas 56 x 30 (the width raised to a multiple of 8), 8 bytes a line.
    assert struct.unpack_from("<4H", header, 4) == (0, 0, 55, 29)
    assert struct.unpack_from("<H", header, 66) == (8,)
    picture = downloaded(job, b"D1").convert("1")
    assert picture.getpixel((2, 2)) == 0 and picture.getpixel((48, 28)) == 0
    assert picture.getpixel((48, 2)) == 255 and picture.getpixel((2, 28)) == 255
    rising = downloaded(printed(lambda p: p.diagonal(0, 0, 50, 30, "D2", rising=True)), b"D2")
    assert rising.convert("1").getpixel((48, 2)) == 0

    filled = downloaded(printed(lambda p: p.ellipse(0, 0, 64, 32, "E1", fill=True)), b"E1")
    filled = filled.convert("1")
    assert filled.size == (64, 32)
    assert filled.getpixel((32, 16)) == 0 and filled.getpixel((0, 0)) == 255
    ring = downloaded(printed(lambda p: p.ellipse(0, 0, 64, 32, "E2", thickness=2)), b"E2")
    assert ring.convert("1").getpixel((32, 16)) == 255


def test_truetype_text(printed):
    job = printed(lambda p: p.truetype(50, 480, "TrueType text", "TT1", height=40))
    assert job.startswith(OPEN + b"\x02xAGTT1\r\n\x02IAPTT1\r")
    assert job.endswith(HEAD + b"1Y1100004800050TT1\r\n" + TAIL)
    picture = downloaded(job, b"TT1").convert("1")
    width, height = picture.size
    assert 30 <= height <= 60 and width > 4 * height
    assert 0 in picture.getdata()
    inverse = downloaded(printed(lambda p: p.truetype(0, 0, "x", "TT2", inverse=True)), b"TT2")
    assert inverse.convert("1").getpixel((0, 0)) == 0  # white text on black


def test_truetype_text_stretched_and_turned(printed):
    def draw(p):
        p.truetype_box(10, 20, 210, 70, "Stretched", "TB", height=30)
        p.truetype(0, 0, "Turned", "TR", rotation=winkova.Rotation.R90)

    job = printed(draw)
    assert job.endswith(HEAD + b"1Y1100000200010TB\r\n1Y1100000000000TR\r\n" + TAIL)
    assert downloaded(job, b"TB").size == (200, 50)  # the box from x0, y0 to x1, y1
    width, height = downloaded(job, b"TR").size
    assert height > 2 * width  # turned a quarter: the line of text runs upwards


def test_soft_font_download_carries_the_description(printed):
    font = logfont("DejaVu Sans", -12, weight=700)
    job = printed(lambda p: p.soft_font(50, 400, "Soft font 0123", 101, font))
    # The height in hundredths of an inch becomes dots at 203 dots per inch.
    described = struct.pack("<5i8B", -24, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0)
    described += "DejaVu Sans".encode("utf-16-le").ljust(64, b"\x00")
    start = job.index(b"\x1b*c101D\x1b)s122W")
    header = job[start + 14 : start + 14 + 122]
    assert header[26 : 26 + 92] == described
    assert job.endswith(HEAD + b"191110104000050Soft font 0123\r\n" + TAIL)
    assert font.face == "DejaVu Sans"


zxingcpp = pytest.importorskip("zxingcpp")


@pytest.mark.parametrize(
    "draw, kind",
    [
        (lambda p: p.pdf417_picture(10, 20, "PDF417 PICTURE 123", "P1", module_width=3), "PDF417"),
        (
            lambda p: p.maxicode_picture(10, 20, "MAXICODE PICTURE", "P1", mode=4, scale=150),
            "MaxiCode",
        ),
    ],
    ids=["PDF417", "MaxiCode"],
)
def test_symbols_drawn_as_pictures(printed, draw, kind):
    job = printed(draw)
    name = b"MaxiP1" if kind == "MaxiCode" else b"P1"
    assert job.endswith(HEAD + b"1Y1100000200010" + name + b"\r\n" + TAIL)
    picture = downloaded(job, name).convert("L")
    framed = Image.new("L", (picture.width + 40, picture.height + 40), 255)
    framed.paste(picture, (20, 20))
    found = zxingcpp.read_barcodes(framed)
    assert [r.text for r in found] == [
        "PDF417 PICTURE 123" if kind == "PDF417" else "MAXICODE PICTURE"
    ]


@needs("K_Get_Graphic_Image_Mem")
def test_png_bytes_through_the_library(printed):
    out = io.BytesIO()
    image_8x2("RGBA").save(out, format="PNG")
    job = printed(lambda p: p.graphic(10, 20, out.getvalue(), name="png"))
    assert job == OPEN + download(b"png", PCX_8X2) + HEAD + b"1Y1100000200010png\r\n" + TAIL


@needs("K_Get_Graphic_Image")
def test_png_file_through_the_library(printed, tmp_path):
    path = tmp_path / "logo.png"
    image_8x2("RGBA").save(path)
    job = printed(lambda p: p.graphic(10, 20, path))
    assert job == OPEN + download(b"logo", PCX_8X2) + HEAD + b"1Y1100000200010logo\r\n" + TAIL


def test_png_file_without_the_library_picture_reader(printed, tmp_path, monkeypatch):
    # A library without the picture functions: Pillow reads the file, the BMP path draws it.
    path = tmp_path / "logo.png"
    image_8x2("RGBA").save(path)
    lib = winkova.library()
    monkeypatch.setattr(lib, "missing", lib.missing | {"K_Get_Graphic_Image",
                                                       "K_Get_Graphic_Image_Mem"})
    job = printed(lambda p: p.graphic(10, 20, path))
    assert job == OPEN + download(b"logo", PCX_8X2) + HEAD + b"1Y1100000200010logo\r\n" + TAIL
    with pytest.raises(winkova.FunctionUnavailableError, match="K_Get_Graphic_Image_Mem"):
        printed(lambda p: p.graphic(0, 0, path, dither=winkova.Dither.ATKINSON))


def test_label_of_records_only_has_no_downloads(printed):
    assert printed(lambda p: p.place_graphic(0, 0, b"raw")) == label(b"1Y1100000000000raw\r\n")
