"""Discovery through a stand-in for the library's discovery functions (the real network search
sends multicast on the local network, which tests never do)."""

from __future__ import annotations

import pytest

import winkova
from winkova import NetPrinter, Printer, UsbPrinter, discovery, printer


class FakeLibrary:
    """The discovery functions of the library as their header describes them, over fixed lists
    of printers; every call is recorded with the printer selected at the time."""

    def __init__(self, usb: list[tuple[str, str]], net: list[str]) -> None:
        self.usb, self.net = usb, net
        self.calls: list[tuple[str, object]] = []
        self.selected = None
        self.next = 100
        for name in ("K_GetUSBBufferLen", "K_EnumUSB", "K_GetUSBDeviceInfo",
                     "K_GetNetPrinterBufferLen", "K_EnumNetPrinter", "K_CreateNetPort",
                     "K_ClosePrn"):
            getattr(self, name).__func__.__name__ = name

    def _record(self, name: str) -> None:
        self.calls.append((name, self.selected))

    def K_New_Printer(self):
        self.next += 1
        return self.next

    def K_Free_Printer(self, handle):
        self.calls.append(("K_Free_Printer", handle))

    def K_Use_Printer(self, handle):
        before, self.selected = self.selected, handle
        return before

    def K_GetUSBBufferLen(self):
        self._record("K_GetUSBBufferLen")
        return len("\n".join(n for n, _ in self.usb))

    def K_EnumUSB(self, area):
        self._record("K_EnumUSB")
        if not self.usb or area is None:
            return 4001
        area.value = "\n".join(n for n, _ in self.usb)
        return 0

    def K_GetUSBDeviceInfo(self, position, name, name_size, info, info_size):
        self._record("K_GetUSBDeviceInfo")
        if not 1 <= position <= len(self.usb):
            return 4002
        for text, area, size in zip(self.usb[position - 1], (name, info), (name_size, info_size)):
            if size and size.contents.value > len(text):
                area.value = text
                size.contents.value = len(text)
        return 0

    def K_GetNetPrinterBufferLen(self):
        self._record("K_GetNetPrinterBufferLen")
        return len("\n".join(self.net))

    def K_EnumNetPrinter(self, area):
        self._record("K_EnumNetPrinter")
        if not self.net:
            return 4003
        area.value = "\n".join(self.net)
        return 0

    def K_CreateNetPort(self, position):
        self._record(f"K_CreateNetPort {position}")
        return 0

    def K_ClosePrn(self):
        self._record("K_ClosePrn")

    def K_Get_Last_Error(self):
        return ""

    def K_Get_Error_Text(self, code):
        return winkova.error_text(code)


LONG_ID = "MFG:ACME;MDL:L200;CMD:KOVA;" + "X" * 600


@pytest.fixture
def fake(monkeypatch):
    lib = FakeLibrary(
        usb=[("ACME L200 (/dev/usb/lp0)", LONG_ID), ("/dev/usb/lp3", "")],
        net=["Label printer A", "Label printer B"],
    )
    monkeypatch.setattr(discovery, "library", lambda: lib)
    monkeypatch.setattr(printer, "library", lambda: lib)
    return lib


def test_usb_only_never_searches_the_network(fake):
    found = winkova.discover(network=False)
    assert found == [
        UsbPrinter(1, "ACME L200 (/dev/usb/lp0)", LONG_ID),
        UsbPrinter(2, "/dev/usb/lp3", ""),
    ]
    assert not any(name.startswith("K_GetNet") or name.startswith("K_EnumNet")
                   for name, _ in fake.calls)
    # Every search ran on a printer of its own, which was freed, and the selection put back.
    selected = {handle for name, handle in fake.calls if name.startswith("K_") and
                name != "K_Free_Printer"}
    assert selected == {101} and ("K_Free_Printer", 101) in fake.calls
    assert fake.selected is None


def test_usb_and_network(fake):
    assert winkova.discover() == [
        UsbPrinter(1, "ACME L200 (/dev/usb/lp0)", LONG_ID),
        UsbPrinter(2, "/dev/usb/lp3", ""),
        NetPrinter(1, "Label printer A"),
        NetPrinter(2, "Label printer B"),
    ]


def test_nothing_found(fake):
    fake.usb, fake.net = [], []
    assert winkova.discover() == []
    assert [name for name, _ in fake.calls] == [
        "K_GetUSBBufferLen",
        "K_GetNetPrinterBufferLen",
        "K_Free_Printer",
    ]


def test_network_printer_opened_by_its_name(fake):
    opened = winkova.discover(usb=False)[1].open()
    assert isinstance(opened, Printer) and opened.name == "Label printer B"
    assert ("K_CreateNetPort 2", opened._handle) in fake.calls
    opened.close()
    with pytest.raises(winkova.DiscoveryError) as caught:
        Printer.net("Nobody")
    assert caught.value.code == 4004 and "Nobody" in caught.value.detail


def test_real_usb_search_returns_printers():
    # The system's own USB search (no network): whatever it finds is well formed.
    for found in winkova.discover(network=False):
        assert isinstance(found, UsbPrinter) and found.position >= 1 and found.name

