"""The library itself: where it is found, and the prototype of every function it exports.

Every prototype is declared once, in ``PROTOTYPES``; the older unprefixed names share the
prototype of the function they stand for (``ALIASES``). Functions in ``OPTIONAL`` may be
missing from the loaded library: only they become unavailable, and calling one raises
:class:`FunctionUnavailableError`.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
import threading
from ctypes import (
    POINTER,
    Structure,
    c_char,
    c_char_p,
    c_int,
    c_int32,
    c_size_t,
    c_uint8,
    c_uint16,
    c_ulonglong,
    c_void_p,
    c_wchar_p,
)
from pathlib import Path
from typing import Any, Callable, Iterable

__all__ = [
    "KOVA_LOGFONTW",
    "KOVA_BARCODE_DESC",
    "KovaMessageHandler",
    "KovaProgressHandler",
    "PROTOTYPES",
    "ALIASES",
    "OPTIONAL",
    "Library",
    "LibraryNotFoundError",
    "FunctionUnavailableError",
    "library",
    "candidates",
]

SONAME = "libwinkova.so.4"
ENVIRONMENT = "WINKOVA_LIBRARY"
# Build folders of a source checkout, most wanted first. Sanitizer builds are left out: they
# load only into a process started with their runtime.
BUILD_FOLDERS = ("build/release", "build/dev", "build/debug", "build", "build/clang")


class KOVA_LOGFONTW(Structure):
    """A font description of 92 bytes, laid out as the Windows LOGFONTW.

    ``lfFaceName`` holds UTF-16 units; :attr:`face` reads and writes it as text.
    """

    _fields_ = [
        ("lfHeight", c_int32),
        ("lfWidth", c_int32),
        ("lfEscapement", c_int32),
        ("lfOrientation", c_int32),
        ("lfWeight", c_int32),
        ("lfItalic", c_uint8),
        ("lfUnderline", c_uint8),
        ("lfStrikeOut", c_uint8),
        ("lfCharSet", c_uint8),
        ("lfOutPrecision", c_uint8),
        ("lfClipPrecision", c_uint8),
        ("lfQuality", c_uint8),
        ("lfPitchAndFamily", c_uint8),
        ("lfFaceName", c_uint16 * 32),
    ]

    @property
    def face(self) -> str:
        units = list(self.lfFaceName)
        if 0 in units:
            units = units[: units.index(0)]
        return b"".join(u.to_bytes(2, "little") for u in units).decode("utf-16-le", "replace")

    @face.setter
    def face(self, name: str) -> None:
        raw = name.encode("utf-16-le")
        units = [int.from_bytes(raw[i : i + 2], "little") for i in range(0, len(raw), 2)]
        if len(units) > 32 or 0 in units:
            raise ValueError(f"a face name holds at most 32 UTF-16 units and no NUL: {name!r}")
        units += [0] * (32 - len(units))
        self.lfFaceName[:] = units


class KOVA_BARCODE_DESC(Structure):
    """The description of a symbol drawn as a picture: 24 int32 words, 96 bytes."""

    _fields_ = [("words", c_int32 * 24)]


KovaMessageHandler = ctypes.CFUNCTYPE(None, c_wchar_p, c_wchar_p, c_int, c_void_p)
KovaProgressHandler = ctypes.CFUNCTYPE(None, c_ulonglong, c_ulonglong, c_void_p)


class _OrNull:
    """An argument type that takes a callback of one handler type, or None for null."""

    def __init__(self, kind: Any) -> None:
        self.kind = kind

    def __repr__(self) -> str:
        return f"{self.kind.__name__} or None"

    def from_param(self, value: Any) -> Any:
        return None if value is None else self.kind.from_param(value)


I = c_int
CH = c_char
W = c_wchar_p
S = c_char_p
P = c_void_p
IP = POINTER(c_int)
SZ = c_size_t
LOGFONT = KOVA_LOGFONTW
DESC = KOVA_BARCODE_DESC
MESSAGE = _OrNull(KovaMessageHandler)
PROGRESS = _OrNull(KovaProgressHandler)

# name: (result, arguments). A result of None is void.
PROTOTYPES: dict[str, tuple[Any, tuple[Any, ...]]] = {
    # Driver core: connection, job output, version
    "K_ClosePrn": (None, ()),
    "K_CreatePrn": (I, (I, W)),
    "K_CreatePort": (I, (I, I, W)),
    "K_Set_Prncomport_PC": (I, (I, I, I, I, I, I, I)),
    "K_Set_ProcessDlg": (I, (I,)),
    "K_Print_Out": (I, (I, I, I, I, I)),
    "K_Print_Out_MORVELL": (I, (I, I, I, I, I, I, I, S, I)),
    "K_Feed_Label": (I, ()),
    "K_Clear_Memory": (I, ()),
    "K_Clear_MemoryEx": (I, (I,)),
    "K_Set_DebugDialog": (I, (I,)),
    "K_Get_DLL_Version": (W, (I,)),
    "K_Get_DLL_VersionA": (I, (I,)),
    # Handlers and code page
    "K_Set_MessageHandler": (I, (MESSAGE, P)),
    "K_Set_ProgressHandler": (I, (PROGRESS, P)),
    "K_Set_CodePage": (I, (I,)),
    # Printer and label settings, stored forms
    "K_Set_Darkness": (I, (I,)),
    "K_Set_Speed": (I, (CH,)),
    "K_Set_Margin": (I, (I, I)),
    "K_Set_Mirror": (None, ()),
    "K_Set_Logic": (I, (I,)),
    "K_Set_Cutting": (I, (I,)),
    "K_Set_Backfeed": (I, (I,)),
    "K_Set_Feed": (I, (CH,)),
    "K_Set_FlashMemory": (I, (I,)),
    "K_Set_Sensor_Mode": (I, (CH, I)),
    "K_Set_Syssetting": (I, (I, I, I, I, I)),
    "K_Set_Unit": (I, (CH,)),
    "K_Set_Gap": (I, (I,)),
    "K_Set_LabelVer": (I, (I,)),
    "K_Set_Label_Length_Gap": (I, (S,)),
    "K_Set_Prncomport": (I, (I, I, I, I)),
    "K_Print_Form": (I, (I, I, I, I, I, W)),
    "K_Set_Form": (I, (W, W, I)),
    "K_Initial_Setting": (I, (I, W)),
    # Label elements: text, lines and boxes, linear barcodes, Chinese font files
    "K_Prn_Text": (I, (I, I, I, I, I, I, I, CH, I, W)),
    "K_Prn_Text_MORVELL": (I, (I, I, I, I, I, I, I, CH, I, W, I, W, W, I, I)),
    "K_Prn_Barcode": (I, (I, I, I, CH, I, I, I, CH, I, W)),
    "K_Prn_Barcode_MORVELL": (I, (I, I, I, CH, I, I, I, CH, I, W, I, W, W, I, I)),
    "K_Draw_Line": (I, (CH, I, I, I, I)),
    "K_Draw_Box": (I, (CH, I, I, I, I, I, I)),
    "K_Draw_Diagonal": (I, (I, I, I, I, I, I, I, S)),
    "K_Draw_Ellipse": (I, (I, I, I, I, I, I, I, S)),
    "K_Open_ChineseFont": (I, (S,)),
    "K_Prn_Text_Chinese": (I, (I, I, I, W, W, I)),
    # Two-dimensional symbols
    "K_Bar2d_QR_M": (I, (I, I, I, CH, I, I, CH, I, CH, CH, I, W)),
    "K_Bar2d_QR_A": (I, (I, I, I, CH, I, CH, I, W)),
    "K_Bar2d_PDF417": (I, (I, I, I, I, CH, I, I, I, I, CH, I, W)),
    "K_Bar2d_PDF417_Ori": (I, (I, I, I, I, I, CH, I, I, I, I, CH, I, W)),
    "K_Bar2d_Maxi": (I, (I, I, I, I, I, I, CH, I, W)),
    "K_Bar2d_Maxi_Ori": (I, (I, I, I, I, I, I, I, CH, I, W)),
    "K_Bar2d_DataMatrix": (I, (I, I, I, I, I, I, I, I, I, CH, I, W)),
    "K_Bar2d_RSS": (I, (I, I, I, I, I, CH, I, I, W, W)),
    "K_Bar2d_PDF417_Mvel": (I, (I, I, I, DESC, I, I, W, S)),
    "K_Bar2d_Maxi_Mvel": (I, (I, I, I, DESC, I, I, W, S)),
    # Graphics
    "K_Set_PrinterDC": (I, (P,)),
    "K_Create_PrinterDC": (P, (I,)),
    "K_Delete_PrinterDC": (None, (P,)),
    "K_Set_BMPSave": (I, (I, W)),
    "K_Get_Graphic_ColorBMP": (I, (I, I, I, CH, W)),
    "K_Get_Graphic_ColorBMP_Mem": (I, (I, I, I, I, I, CH, S, P)),
    "K_Get_Graphic": (I, (I, I, I, CH, W)),
    "K_Load_Graphic": (I, (I, I, S)),
    "K_Del_Graphic": (I, (I, S)),
    "K_Del_Graphic2": (I, (I, S, I)),
    "K_Get_Graphic_Image": (I, (I, I, I, CH, W, I, I, I)),
    "K_Get_Graphic_Image_Mem": (I, (I, I, I, CH, S, P, SZ, I, I, I)),
    # Several printers, errors for hosts, time limits
    "K_New_Printer": (P, ()),
    "K_Free_Printer": (None, (P,)),
    "K_Use_Printer": (P, (P,)),
    "K_Get_Error_Text": (W, (I,)),
    "K_Get_Last_Error": (W, ()),
    "K_Discard_Label": (I, ()),
    "K_Set_Timeouts": (I, (I, I)),
    # Label preview
    "K_Preview_Out": (I, (W, I, I, I, I)),
    "K_Preview_Job": (I, (P, SZ, W)),
    "K_Set_Preview_Profile": (I, (W,)),
    # Rendered text: TrueType and soft fonts
    "K_Make_SoftFont": (I, (I, I, I, I, I, I, I, LOGFONT, W, I)),
    "K_Prn_Text_SoftFont": (I, (I, I, I, I, I, I, W)),
    "K_Prn_Text_TrueType": (I, (I, I, I, W, I, I, I, I, I, S, W, I)),
    "K_Prn_Text_TrueType_W": (I, (I, I, I, I, W, I, I, I, I, I, S, W, I)),
    "K_Prn_Text_TrueType_Uni": (I, (I, I, I, W, I, I, I, I, I, S, W, I, I)),
    "K_Prn_Text_TrueType_UniB": (I, (I, I, I, W, I, I, I, I, I, S, W, I, I)),
    "K_Prn_Text_TrueType_Mvel": (I, (I, I, I, I, W, I, I, I, I, I, I, S, W, I, I, I, I)),
    "K_Prn_Text_TrueType_Mvel2": (
        I,
        (I, I, I, I, I, I, W, I, I, I, I, I, I, S, W, I, I, I, I),
    ),
    # Discovery
    "K_GetUSBBufferLen": (I, ()),
    "K_EnumUSB": (I, (W,)),
    "K_GetUSBDeviceInfo": (I, (I, W, IP, W, IP)),
    "K_CreateUSBPort": (I, (I,)),
    "K_GetNetPrinterBufferLen": (I, ()),
    "K_EnumNetPrinter": (I, (W,)),
    "K_CreateNetPort": (I, (I,)),
}

# Older names of the same functions.
ALIASES: dict[str, str] = {
    "Bar2d_Maxi": "K_Bar2d_Maxi",
    "Bar2d_PDF417": "K_Bar2d_PDF417",
    "Clear_Memory": "K_Clear_Memory",
    "ClosePrn": "K_ClosePrn",
    "CreatePrn": "K_CreatePrn",
    "Del_Graphic": "K_Del_Graphic",
    "Draw_Box": "K_Draw_Box",
    "Draw_Line": "K_Draw_Line",
    "Feed_Label": "K_Feed_Label",
    "Get_Graphic": "K_Get_Graphic",
    "Get_Graphic_ColorBMP": "K_Get_Graphic_ColorBMP",
    "Load_Graphic": "K_Load_Graphic",
    "Print_Form": "K_Print_Form",
    "Print_Out": "K_Print_Out",
    "Prn_Barcode": "K_Prn_Barcode",
    "Prn_Text": "K_Prn_Text",
    "Prn_Text_TrueType": "K_Prn_Text_TrueType",
    "Set_Backfeed": "K_Set_Backfeed",
    "Set_Cutting": "K_Set_Cutting",
    "Set_Darkness": "K_Set_Darkness",
    "Set_Feed": "K_Set_Feed",
    "Set_Form": "K_Set_Form",
    "Set_Margin": "K_Set_Margin",
    "Set_Sensor_Mode": "K_Set_Sensor_Mode",
    "Set_Speed": "K_Set_Speed",
    "Set_Syssetting": "K_Set_Syssetting",
    "Set_Unit": "K_Set_Unit",
    "Initial_Setting": "K_Initial_Setting",
}

# Functions that a library may lack (newer than the oldest library this package runs on).
OPTIONAL = frozenset(
    {
        "K_Preview_Out",
        "K_Preview_Job",
        "K_Set_Preview_Profile",
        "K_Get_Graphic_Image",
        "K_Get_Graphic_Image_Mem",
    }
)


class LibraryNotFoundError(OSError):
    """No winkova library could be loaded; ``tried`` lists every path with its reason."""

    def __init__(self, tried: list[tuple[str, str]]) -> None:
        self.tried = tried
        lines = "\n".join(f"  {path}: {reason}" for path, reason in tried)
        super().__init__(
            f"the winkova library could not be loaded (set {ENVIRONMENT} to its path); tried:\n"
            + lines
        )


class FunctionUnavailableError(NotImplementedError):
    """The loaded library lacks this function (it is newer than the library)."""

    def __init__(self, name: str, path: str) -> None:
        self.name = name
        self.path = path
        super().__init__(f"{name} is not in the loaded library {path}; a newer library has it")


def _unavailable(name: str, path: str) -> Callable[..., Any]:
    def missing(*args: Any, **kwargs: Any) -> Any:
        raise FunctionUnavailableError(name, path)

    missing.__name__ = name
    missing.__qualname__ = name
    return missing


class Library:
    """A loaded winkova library: every function as an attribute, with its prototype."""

    def __init__(self, dll: ctypes.CDLL, path: str) -> None:
        self.dll = dll
        self.path = path
        self.missing: frozenset[str] = frozenset()
        missing = set()
        for name, (result, arguments) in PROTOTYPES.items():
            try:
                fn = getattr(dll, name)
            except AttributeError:
                if name not in OPTIONAL:
                    raise
                missing.add(name)
                setattr(self, name, _unavailable(name, path))
                continue
            fn.restype = result
            fn.argtypes = list(arguments)
            setattr(self, name, fn)
        for old, name in ALIASES.items():
            fn = getattr(dll, old)
            result, arguments = PROTOTYPES[name]
            fn.restype = result
            fn.argtypes = list(arguments)
            setattr(self, old, fn)
        self.missing = frozenset(missing)

    def available(self, name: str) -> bool:
        """Whether the loaded library has the function ``name``."""
        if name not in PROTOTYPES and name not in ALIASES:
            raise KeyError(f"not a function of the library: {name}")
        return name not in self.missing

    def __repr__(self) -> str:
        return f"<winkova library {self.path}>"


def _package_checkout() -> Path:
    # python/winkova/_native.py in a source checkout: the checkout is two folders up (it has the
    # public header).
    return Path(__file__).resolve().parent.parent.parent


def _shared_names() -> tuple[str, ...]:
    if sys.platform == "win32":
        return ("WINKOVA.dll",)
    if sys.platform == "darwin":
        return ("libwinkova.4.dylib", "libwinkova.dylib")
    return (SONAME, "libwinkova.so")


def candidates() -> list[str]:
    """The paths and names tried, in order, when WINKOVA_LIBRARY is not set."""
    found: list[str] = []
    names = _shared_names()
    found.append(names[0])  # the loader's own search: its path, cache and standard folders
    system = ctypes.util.find_library("winkova")
    if system and system not in found:
        found.append(system)
    root = _package_checkout()
    # Only a source checkout's build folders: never library files beside an installed package.
    if (root / "include" / "kova" / "kova.h").is_file():
        for folder in BUILD_FOLDERS:
            for name in names:
                found.append(str(root / folder / name))
    return found


def _open(path: str) -> ctypes.CDLL:
    if sys.platform == "win32" and ctypes.sizeof(c_void_p) == 4:
        return ctypes.WinDLL(path)  # type: ignore[attr-defined]
    return ctypes.CDLL(path)


def _try(paths: Iterable[str], tried: list[tuple[str, str]]) -> Library | None:
    for path in paths:
        if os.sep in path and not os.path.exists(path):
            tried.append((path, "no such file"))
            continue
        try:
            dll = _open(path)
        except OSError as e:
            tried.append((path, str(e) or "cannot be loaded"))
            continue
        try:
            return Library(dll, getattr(dll, "_name", path))
        except AttributeError as e:
            tried.append((path, f"not a winkova library of this version ({e})"))
    return None


_lock = threading.Lock()
_loaded: Library | None = None


def library() -> Library:
    """The library, loaded on first use.

    Search order: the path in WINKOVA_LIBRARY (only that one when it is set); the installed
    library through the system loader (libwinkova.so.4) and ctypes.util.find_library; then the
    build folders of the source checkout this package sits in. Raises LibraryNotFoundError
    with every path tried and why it failed.
    """
    global _loaded
    if _loaded is not None:
        return _loaded
    with _lock:
        if _loaded is None:
            tried: list[tuple[str, str]] = []
            chosen = os.environ.get(ENVIRONMENT)
            paths = [chosen] if chosen else candidates()
            found = _try(paths, tried)
            if found is None:
                raise LibraryNotFoundError(tried)
            _loaded = found
    return _loaded
