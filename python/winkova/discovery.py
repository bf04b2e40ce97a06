"""Printers found on USB and on the local network."""

from __future__ import annotations

from ctypes import c_int, create_unicode_buffer, pointer
from dataclasses import dataclass
from typing import Union

from ._native import Library, library

__all__ = ["UsbPrinter", "NetPrinter", "discover"]


@dataclass(frozen=True)
class UsbPrinter:
    """A USB printer: its 1-based position, its name ("ACME L200 (/dev/usb/lp0)") and its
    IEEE 1284 device id ("MFG:ACME;MDL:L200;CMD:KOVA;")."""

    position: int
    name: str
    info: str

    def open(self):  # type: ignore[no-untyped-def]
        """Opens it as a Printer."""
        from .printer import Printer

        return Printer.usb(self.position)


@dataclass(frozen=True)
class NetPrinter:
    """A network printer that answered discovery: its position and its service name."""

    position: int
    name: str

    def open(self):  # type: ignore[no-untyped-def]
        """Opens it as a Printer (discovery looks for it again by name)."""
        from .printer import Printer

        return Printer.net(self.name)


Found = Union[UsbPrinter, NetPrinter]


def _lines(length: int, fill) -> list[str]:  # type: ignore[no-untyped-def]
    if length <= 0:
        return []
    area = create_unicode_buffer(length + 1)
    if fill(area) != 0:
        return []
    return area.value.split("\n") if area.value else []


def _text_of(lib: Library, position: int, which: int) -> str:
    """The name (which 0) or the info text (which 1) of a USB printer, in a growing area."""
    size = 256
    while True:
        area = create_unicode_buffer(size)
        wanted = c_int(size)
        args = [position, None, None, None, None]
        args[1 + 2 * which] = area
        args[2 + 2 * which] = pointer(wanted)
        if lib.K_GetUSBDeviceInfo(*args) != 0:
            return ""
        if wanted.value != size:  # filled, and set to its length
            return area.value
        size *= 4
        if size > 1 << 20:
            return ""


def discover(*, usb: bool = True, network: bool = True) -> list[Found]:
    """The printers found: USB printers (the usblp devices of the system) first, then the
    network printers that answer a DNS-SD query on the local network within about one second.

    The network search sends multicast on the local network; pass network=False to look at
    USB only.
    """
    lib = library()
    handle = lib.K_New_Printer()
    if not handle:
        raise MemoryError("no memory for a printer")
    found: list[Found] = []
    try:
        before = lib.K_Use_Printer(handle)
        try:
            if usb:
                names = _lines(lib.K_GetUSBBufferLen(), lib.K_EnumUSB)
                for position, listed in enumerate(names, start=1):
                    name = _text_of(lib, position, 0) or listed
                    found.append(UsbPrinter(position, name, _text_of(lib, position, 1)))
            if network:
                names = _lines(lib.K_GetNetPrinterBufferLen(), lib.K_EnumNetPrinter)
                found.extend(NetPrinter(p, n) for p, n in enumerate(names, start=1))
        finally:
            lib.K_Use_Printer(before)
    finally:
        lib.K_Free_Printer(handle)
    return found
