"""Refusals of the library as exceptions.

Every code a function returns other than 0 raises a :class:`KovaError` subclass that carries
the code, its text (``K_Get_Error_Text``) and the detail of the refusal (``K_Get_Last_Error``:
the function, the code's name, and what was wrong).
"""

from __future__ import annotations

import re

__all__ = [
    "KovaError",
    "ArgumentError",
    "PortError",
    "WriteError",
    "NotOpenedError",
    "BufferFullError",
    "OutOfMemoryError",
    "FileError",
    "FormatError",
    "RenderError",
    "DiscoveryError",
    "PreviewError",
    "MissingDependencyError",
    "error_class",
]


class KovaError(Exception):
    """A code other than 0 returned by a library function.

    Attributes:
        code: the result code (for example 2367).
        message: what the code means (K_Get_Error_Text).
        detail: the library's account of the refusal (K_Get_Last_Error), "" when the
            function records none.
        function: the name of the function that returned the code.
        name: the code's public name without its KOVA_E_ prefix ("BARCODE_TYPE"), when the
            detail gives it.
    """

    def __init__(self, code: int, message: str = "", detail: str = "", function: str = "") -> None:
        self.code = code
        self.message = message
        self.detail = detail
        self.function = function
        found = re.search(r"\(KOVA_E_(\w+)\)", detail)
        self.name: str | None = found.group(1) if found else None
        text = f"{function} returned {code}" if function else f"code {code}"
        if message:
            text += f": {message}"
        if detail:
            text += f" [{detail}]"
        super().__init__(text)


class ArgumentError(KovaError, ValueError):
    """An argument outside its valid values, or data the element cannot take."""


class PortError(KovaError, ConnectionError):
    """The port could not be opened (1001 to 1008)."""


class WriteError(KovaError, ConnectionError):
    """The printer took only part of the job (1000); nothing of it counts as printed."""


class NotOpenedError(KovaError):
    """The printer is not opened (3080)."""


class BufferFullError(KovaError):
    """A record, a download or the job does not fit the room left for it."""


class OutOfMemoryError(KovaError, MemoryError):
    """No memory could be had for a buffer or a file."""


class FileError(KovaError, OSError):
    """A file could not be opened or read."""


class FormatError(KovaError, ValueError):
    """A picture, format letter or file is not of a kind the function takes."""


class RenderError(KovaError):
    """Drawing failed: no rendering context, no pen or brush, a font that cannot be made."""


class DiscoveryError(KovaError, LookupError):
    """No printer list, or a position outside it (4001 to 4004)."""


class PreviewError(KovaError):
    """The preview could not be written, or the printer profile is not valid."""


class MissingDependencyError(KovaError, OSError):
    """A library the function needs (FreeType, fontconfig, zint, libpng or libjpeg) cannot be
    loaded (3085); the detail names it."""


def _codes(*spans: int | tuple[int, int]) -> set[int]:
    out: set[int] = set()
    for span in spans:
        if isinstance(span, tuple):
            out.update(range(span[0], span[1] + 1))
        else:
            out.add(span)
    return out


_CLASSES: dict[int, type[KovaError]] = {}
for _cls, _set in (
    (PortError, _codes((1001, 1008))),
    (WriteError, _codes(1000)),
    (NotOpenedError, _codes(3080)),
    (BufferFullError, _codes(3081, 2387, 2400)),
    (OutOfMemoryError, _codes(3070, 2042, 2045, 2164, 2223, 2523, 3043, 3046)),
    (FileError, _codes(2162, 2222, 2522, (2262, 2268), 3040, 3041, 3044, 3047, 3048, 3049)),
    (FormatError, _codes(2163, 2182, 2202, 3042, 3045, 3083)),
    (RenderError, _codes(3000, 3002, 3031, 3032, 2386)),
    (DiscoveryError, _codes((4001, 4004))),
    (PreviewError, _codes(3090, 3091)),
    (MissingDependencyError, _codes(3085)),
):
    for _code in _set:
        _CLASSES[_code] = _cls


def error_class(code: int) -> type[KovaError]:
    """The exception class of a code; every code not named otherwise is an ArgumentError."""
    return _CLASSES.get(code, ArgumentError)
