"""The library's own functions, with their exact prototypes, for code written against them.

    from winkova import raw
    raw.K_CreatePrn(0, "label.kova")
    raw.K_Prn_Barcode(100, 50, 1, b"E", 2, 5, 100, b"N", 0, "12345")

Wide texts are ``str``, ``char`` arguments one-byte ``bytes`` (or a small int), byte strings
``bytes``, pointers ints or ctypes objects; results are as the library returns them (codes as
int, texts as str). Every function acts on the calling thread's selected printer
(``K_Use_Printer``); see ``winkova.Printer.selected()``. The library is loaded on first use
(see ``winkova.library()`` for where it is looked for). Functions newer than the loaded library
raise :class:`FunctionUnavailableError` when called; ``available(name)`` tells beforehand.
"""

from __future__ import annotations

from typing import Any

from ._native import (
    ALIASES,
    KOVA_BARCODE_DESC,
    KOVA_LOGFONTW,
    OPTIONAL,
    PROTOTYPES,
    FunctionUnavailableError,
    KovaMessageHandler,
    KovaProgressHandler,
    library,
)

__all__ = sorted(
    [
        "KOVA_LOGFONTW",
        "KOVA_BARCODE_DESC",
        "KovaMessageHandler",
        "KovaProgressHandler",
        "FunctionUnavailableError",
        "available",
        "OPTIONAL",
        *PROTOTYPES,
        *ALIASES,
    ]
)


def available(name: str) -> bool:
    """Whether the loaded library has the function name."""
    return library().available(name)


def __getattr__(name: str) -> Any:
    if name in PROTOTYPES or name in ALIASES:
        lib = library()
        # Every function becomes a plain module attribute: later look-ups cost nothing extra.
        for each in (*PROTOTYPES, *ALIASES):
            globals()[each] = getattr(lib, each)
        return globals()[name]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__() -> list[str]:
    return __all__
