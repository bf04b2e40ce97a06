"""How every call reaches the library: with its printer selected on the calling thread, under
the printer's lock, a code other than 0 raised as an exception; and the arguments as the
library takes them."""

from __future__ import annotations

import os
import re
import threading
from typing import Any, Callable, Union

from ._native import Library
from .errors import KovaError, error_class

PathLike = Union[str, "os.PathLike[str]"]

_DETAIL_CODE = re.compile(r" returned (-?\d+)")


def _refusal(lib: Library, code: int, function: str, detail: str | None) -> KovaError:
    """The exception of a code; the detail counts only when it tells of this very code (some
    refusals record none, and the last one recorded may be older)."""
    if detail:
        found = _DETAIL_CODE.search(detail)
        if not found or int(found.group(1)) != code:
            detail = ""
    return error_class(code)(code, lib.K_Get_Error_Text(code) or "", detail or "", function)


def _caller(lib: Library, handle: int, lock: threading.RLock) -> Callable[..., Any]:
    """A function that calls a library function with the printer selected on the calling
    thread (the earlier selection restored after), raising on a code other than 0."""
    use = lib.K_Use_Printer
    last = lib.K_Get_Last_Error
    acquire = lock.acquire
    release = lock.release

    # The hot path of every element: plain acquire and release (a with block costs more).
    def call(fn: Any, *args: Any) -> Any:
        acquire()
        try:
            before = use(handle)
            try:
                rc = fn(*args)
                if rc:
                    detail = last()
            finally:
                use(before)
        finally:
            release()
        if rc:
            raise _refusal(lib, rc, fn.__name__, detail)
        return rc

    return call


def _runner(handle: int, lock: threading.RLock, use: Any) -> Callable[..., Any]:
    """As _caller, for functions whose result is not a code: the result is returned."""

    def run(fn: Any, *args: Any) -> Any:
        with lock:
            before = use(handle)
            try:
                return fn(*args)
            finally:
                use(before)

    return run


def _name(name: str | bytes) -> bytes:
    """A graphic or form name as the byte string the printer gets."""
    raw = name.encode("latin-1") if isinstance(name, str) else bytes(name)
    if b"\0" in raw:
        raise ValueError(f"a name may not hold NUL: {name!r}")
    return raw


def _text(text: str) -> str:
    if "\0" in text:
        raise ValueError(f"a text may not hold NUL (it would end the text there): {text!r}")
    return text


def _path(path: PathLike) -> str:
    return _text(os.fsdecode(os.fspath(path)))


def _letter(value: str | bytes, what: str) -> bytes:
    raw = value.encode("latin-1") if isinstance(value, str) else bytes(value)
    if len(raw) != 1:
        raise ValueError(f"{what} is one letter: {value!r}")
    return raw
