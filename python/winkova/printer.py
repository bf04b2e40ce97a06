"""The printer: one connection and the label under construction, as a Python object."""

from __future__ import annotations

import contextlib
import os
import struct
import threading
import weakref
from typing import TYPE_CHECKING, Any, Callable, Iterable, Iterator, overload

from ._calls import PathLike, _caller, _letter, _name, _path, _runner, _text
from ._native import (
    KOVA_BARCODE_DESC,
    KOVA_LOGFONTW,
    FunctionUnavailableError,
    KovaMessageHandler,
    KovaProgressHandler,
    library,
)
from ._pictures import _dib_from_bmp, _dib_from_image
from .enums import (
    BarcodeType,
    Dither,
    Font,
    Increment,
    Logic,
    Module,
    Parity,
    PortKind,
    QrLevel,
    Rotation,
    RssType,
    Sensor,
    Transfer,
    Unit,
)
from .errors import DiscoveryError, KovaError
from .preview import Preview, _preview_folder, _read_preview

if TYPE_CHECKING:
    from PIL.Image import Image as PILImage

__all__ = ["Printer", "logfont", "BAUD_RATES"]

# Host serial speeds by their index in K_Set_Prncomport_PC.
BAUD_RATES = (110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200,
              128000, 230400, 256000, 460800)

def _mode(increment: Any) -> bytes:
    """The increment letter of an enum member or of a letter."""
    return increment if increment.__class__ is Increment else _letter(increment, "increment")


def logfont(
    face: str,
    height: int = -12,
    *,
    width: int = 0,
    weight: int = 400,
    italic: bool = False,
    underline: bool = False,
    strikeout: bool = False,
) -> KOVA_LOGFONTW:
    """A soft-font description: face (a family, or a font file path when it holds a "/"),
    height in hundredths of an inch (below 0 the character height, above 0 the cell height),
    average width (0 keeps proportions), weight 100 to 900."""
    font = KOVA_LOGFONTW()
    font.lfHeight = height
    font.lfWidth = width
    font.lfWeight = weight
    font.lfItalic = int(italic)
    font.lfUnderline = int(underline)
    font.lfStrikeOut = int(strikeout)
    font.face = face
    return font


class _OpenerOrMethod:
    """``Printer.preview(folder)`` opens a preview port; ``printer.preview()`` draws the label
    under construction."""

    def __init__(self, opener: Callable[..., Any], method: Callable[..., Any]) -> None:
        self.opener = opener
        self.method = method
        self.__doc__ = (opener.__doc__ or "") + "\n" + (method.__doc__ or "")

    @overload
    def __get__(self, obj: None, cls: type) -> Callable[..., Printer]: ...
    @overload
    def __get__(self, obj: Printer, cls: type) -> Callable[..., Preview]: ...

    def __get__(self, obj: Printer | None, cls: type) -> Callable[..., Any]:
        if obj is None:
            return self.opener.__get__(cls, cls)  # type: ignore[no-any-return]
        return self.method.__get__(obj, cls)  # type: ignore[no-any-return]


class Printer:
    """One printer connection with its own driver (K_New_Printer).

    Every call is made with this printer selected on the calling thread (K_Use_Printer), the
    earlier selection restored after, under a lock of its own: one Printer may be shared by
    threads, and different Printers work in parallel. Used as a context manager it closes the
    port at the end; when the block raises, the label queued so far is dropped first
    (K_Discard_Label). A code other than 0 raises a :class:`~winkova.KovaError` subclass.

    Open one with the class methods: :meth:`file`, :meth:`tcp`, :meth:`serial`,
    :meth:`device`, :meth:`usb`, :meth:`queue`, :meth:`net`, ``Printer.preview(folder)``.
    """

    def __init__(
        self,
        kind: PortKind | int,
        name: str,
        *,
        timeouts: tuple[int, int] | None = None,
        code_page: int | None = None,
    ) -> None:
        """Opens the port ``kind`` (K_CreatePrn) with ``name``; ``timeouts`` are the connect
        and write limits in milliseconds, set before the port is opened."""
        lib = library()
        handle = lib.K_New_Printer()
        if not handle:
            raise MemoryError("no memory for a printer")
        self._lib = lib
        self._handle: int = handle
        self._lock = threading.RLock()
        self._call = _caller(lib, handle, self._lock)
        self._run = _runner(handle, self._lock, lib.K_Use_Printer)
        self._free = weakref.finalize(self, lib.K_Free_Printer, handle)
        self._callbacks: dict[str, Any] = {}
        self.kind = kind
        self.name = name
        self.closed = False
        try:
            if timeouts is not None:
                self.timeouts(*timeouts)
            if code_page is not None:
                self.code_page(code_page)
            self._open(kind, name)
        except BaseException:
            self._free()
            raise

    def _open(self, kind: int, name: str) -> None:
        self._call(self._lib.K_CreatePrn, int(kind), _text(name))

    # ---- Opening ---------------------------------------------------------------------------

    @classmethod
    def file(cls, path: PathLike) -> Printer:
        """A file: created or emptied now, every job appended."""
        return cls(PortKind.FILE, _path(path))

    @classmethod
    def tcp(
        cls,
        host: str,
        port: int = 9100,
        *,
        connect_timeout: int | None = None,
        write_timeout: int | None = None,
    ) -> Printer:
        """Raw TCP to host (a name, an IPv4 or IPv6 address) and port; the limits are in
        milliseconds (5000 each unless given)."""
        if not 0 < port < 65536:
            raise ValueError(f"port is 1 to 65535: {port}")
        if ":" in host and not host.startswith("["):
            host = f"[{host}]"
        timeouts = None
        if connect_timeout is not None or write_timeout is not None:
            timeouts = (connect_timeout or 5000, write_timeout or 5000)
        return cls(PortKind.TCP, f"{host}:{port}", timeouts=timeouts)

    @classmethod
    def serial(
        cls,
        device: PathLike,
        baud: int = 9600,
        *,
        data_bits: int = 8,
        parity: Parity = Parity.NONE,
        stop_bits: float = 1,
        xon_xoff: bool = False,
        rts_cts: bool = False,
        dtr_dsr: bool = False,
    ) -> Printer:
        """A serial line (e.g. /dev/ttyUSB0) at baud (one of BAUD_RATES), data bits 7 or 8,
        stop bits 1, 1.5 (taken as 2) or 2, and the flow controls."""
        if baud not in BAUD_RATES:
            raise ValueError(f"baud is one of {', '.join(map(str, BAUD_RATES))}: {baud}")
        stops = {1: 0, 1.5: 1, 2: 2}
        if stop_bits not in stops:
            raise ValueError(f"stop bits are 1, 1.5 or 2: {stop_bits}")
        printer = cls(PortKind.SERIAL, _path(device))
        try:
            printer._call(
                printer._lib.K_Set_Prncomport_PC,
                BAUD_RATES.index(baud),
                data_bits,
                int(parity),
                stops[stop_bits],
                int(xon_xoff),
                int(rts_cts),
                int(dtr_dsr),
            )
        except BaseException:
            printer.close()
            raise
        return printer

    @classmethod
    def device(cls, path: PathLike) -> Printer:
        """A raw printer device (e.g. /dev/usb/lp0), written as it is."""
        return cls(PortKind.DEVICE, _path(path))

    @classmethod
    def usb(cls, position: int) -> Printer:
        """The USB printer at this 1-based position of discovery (see winkova.discover)."""
        return cls(PortKind.USB, str(int(position)))

    @classmethod
    def queue(cls, name: str) -> Printer:
        """A print-spooler (CUPS) queue; jobs are sent raw."""
        return cls(PortKind.QUEUE, name)

    @classmethod
    def net(cls, name: str) -> Printer:
        """The network printer of this name, as discovery lists it (a search of about one
        second on the local network is made to find its address)."""
        return _NetPrinter(name)

    @classmethod
    def _open_preview(cls, folder: PathLike) -> Printer:
        """Printer.preview(folder): a preview port; every job is kept in the folder
        (job-N.kova) and drawn (job-N-label-M.png, job-N.json). No printer is needed."""
        return cls(PortKind.PREVIEW, _path(folder))

    # ---- Lifetime --------------------------------------------------------------------------

    def close(self) -> None:
        """Closes the port and releases the buffers (K_ClosePrn). Calls after it raise
        NotOpenedError."""
        if not self._free.alive:
            return
        self._run(self._lib.K_ClosePrn)
        self.closed = True

    def __enter__(self) -> Printer:
        return self

    def __exit__(self, kind: Any, value: Any, tb: Any) -> None:
        try:
            if kind is not None and not self.closed:
                with contextlib.suppress(KovaError):
                    self.discard()
        finally:
            self.close()

    def __repr__(self) -> str:
        state = "closed" if self.closed else "open"
        kind = PortKind(self.kind).name if self.kind in PortKind._value2member_map_ else self.kind
        return f"<winkova.Printer {kind} {self.name!r} {state}>"

    # ---- Raw calls with this printer -------------------------------------------------------

    def call(self, function: str, *args: Any) -> Any:
        """Calls the library function of that name with this printer selected; a code other
        than 0 raises. For the functions the methods do not cover (K_Prn_Text_MORVELL, ...)."""
        return self._call(getattr(self._lib, function), *args)

    @contextlib.contextmanager
    def selected(self) -> Iterator[None]:
        """Selects this printer on the calling thread for the block (under its lock), so that
        functions of winkova.raw act on it."""
        with self._lock:
            before = self._lib.K_Use_Printer(self._handle)
            try:
                yield
            finally:
                self._lib.K_Use_Printer(before)

    # ---- Handlers and driver settings ------------------------------------------------------

    def on_message(self, handler: Callable[[str, str, int], None] | None) -> None:
        """Receives every message the library shows (text, caption, style 16, 48 or 64) while
        debug_dialog is on; None restores the default (standard error)."""
        if handler is None:
            self._call(self._lib.K_Set_MessageHandler, None, None)
            self._callbacks.pop("message", None)
            return
        callback = KovaMessageHandler(
            lambda text, caption, style, user: handler(text, caption, style)
        )
        self._call(self._lib.K_Set_MessageHandler, callback, None)
        self._callbacks["message"] = callback

    def on_progress(self, handler: Callable[[int, int], None] | None) -> None:
        """Receives (bytes written, job length) while a job is written; None: the default."""
        if handler is None:
            self._call(self._lib.K_Set_ProgressHandler, None, None)
            self._callbacks.pop("progress", None)
            return
        callback = KovaProgressHandler(lambda written, total, user: handler(written, total))
        self._call(self._lib.K_Set_ProgressHandler, callback, None)
        self._callbacks["progress"] = callback

    def debug_dialog(self, on: bool) -> None:
        """Shows every refusal through the message handler (K_Set_DebugDialog)."""
        self._call(self._lib.K_Set_DebugDialog, int(on))

    def show_progress(self, on: bool) -> None:
        """Shows job progress (K_Set_ProcessDlg)."""
        self._call(self._lib.K_Set_ProcessDlg, int(on))

    def code_page(self, code_page: int) -> None:
        """The code page of text records: 1250 to 1258, 874, 932, 936, 949, 950 or 65001."""
        self._call(self._lib.K_Set_CodePage, code_page)

    def timeouts(self, connect_ms: int, write_ms: int) -> None:
        """Connect limit (TCP) and no-progress limit of a write, 1 to 600000 ms each."""
        self._call(self._lib.K_Set_Timeouts, connect_ms, write_ms)

    def bmp_save(self, path: PathLike | None) -> None:
        """Writes every picture drawn on a canvas also as a 1-bit BMP file at path; None stops."""
        if path is None:
            self._call(self._lib.K_Set_BMPSave, 0, "-")
        else:
            self._call(self._lib.K_Set_BMPSave, 1, _path(path))

    # ---- Label-format settings (the next label) --------------------------------------------

    def darkness(self, heat: int) -> None:
        """Heat 0 to 20 for the next label ("H")."""
        self._call(self._lib.K_Set_Darkness, heat)

    def speed(self, speed: str) -> None:
        """Print speed letter A to W for the next label ("P")."""
        self._call(self._lib.K_Set_Speed, _letter(speed, "speed"))

    def margin(self, first: int, second: int | None = None) -> None:
        """STX "O" and first (0 to 9999); with second (0 to 9999) also "C" for the next label."""
        self._call(self._lib.K_Set_Margin, first, -1 if second is None else second)

    def mirror(self) -> None:
        """Mirrors the records that follow ("M")."""
        self._call(self._lib.K_Set_Mirror)

    def logic(self, logic: Logic) -> None:
        """Print mode of every later label."""
        self._call(self._lib.K_Set_Logic, int(logic))

    def cutting(self, count: int) -> None:
        """Cut line after every count labels (1 to 9999) in every later job."""
        self._call(self._lib.K_Set_Cutting, count)

    # ---- Printer system settings (queued ahead of the next label) --------------------------

    def backfeed(self, back: int) -> None:
        """STX "f" and back (220 to 999)."""
        self._call(self._lib.K_Set_Backfeed, back)

    def feed_rate(self, rate: str) -> None:
        """STX "S" and the rate letter A to K."""
        self._call(self._lib.K_Set_Feed, _letter(rate, "rate"))

    def flash_memory(self, status: int) -> None:
        """Status 1 clears module B (STX "qB"); 0 and 2 queue nothing."""
        self._call(self._lib.K_Set_FlashMemory, status)

    def sensor(self, sensor: Sensor | str, length: int = 0) -> None:
        """Media sensing; Sensor.C takes the continuous length 0 to 9999."""
        self._call(self._lib.K_Set_Sensor_Mode, _letter(sensor, "sensor").lower(), length)

    def system(
        self,
        *,
        transfer: Transfer = Transfer.KEEP,
        cut_peel: int | None = None,
        length: int = 0,
        zero: bool = False,
        pause: int = 0,
    ) -> None:
        """K_Set_Syssetting: transfer, cut_peel 0, 1 or 4 (STX "V"; None: nothing), label
        length 1 to 1200 (STX "M"; 0: nothing), zero ("z" for the next label), pause 1
        (STX "J") or 2 (STX "j"). On a refusal the commands of the earlier arguments stay."""
        self._call(
            self._lib.K_Set_Syssetting,
            int(transfer),
            9 if cut_peel is None else cut_peel,
            length,
            int(zero),
            pause,
        )

    def unit(self, unit: Unit | str) -> None:
        """The printer's unit: Unit.METRIC (0.1 mm) or Unit.INCH (0.01 inch)."""
        self._call(self._lib.K_Set_Unit, _letter(unit, "unit").lower())

    def gap(self, gap: int) -> None:
        """STX "KI5" and the gap 0 to 36."""
        self._call(self._lib.K_Set_Gap, gap)

    def label_width(self, width: int) -> None:
        """STX "KW" and the label width 1 to 9999."""
        self._call(self._lib.K_Set_LabelVer, width)

    def raw_commands(self, commands: bytes) -> None:
        """Queues these bytes unchanged ahead of the next label (K_Set_Label_Length_Gap)."""
        raw = bytes(commands)
        if b"\0" in raw:
            raise ValueError("the commands may not hold NUL")
        self._call(self._lib.K_Set_Label_Length_Gap, raw)

    def printer_serial(
        self, baud: int, parity: Parity = Parity.NONE, data_bits: int = 8, stop_bits: int = 1
    ) -> None:
        """The printer's own serial settings (STX "KI9"): baud index 0 to 9, parity, data bits
        7 or 8, stop bits 1 or 2."""
        letters = {Parity.NONE: 0, Parity.EVEN: 1, Parity.ODD: 2}
        self._call(self._lib.K_Set_Prncomport, baud, letters[Parity(parity)], data_bits, stop_bits)

    # ---- Stored forms and initial settings -------------------------------------------------

    def store_form(self, path: PathLike, name: str, module: Module = Module.A) -> None:
        """Stores the saved label file at path as the form name (K_Set_Form)."""
        self._call(self._lib.K_Set_Form, _path(path), _text(name), int(module))

    def save_form(
        self,
        name: str | bytes,
        module: Module = Module.A,
        *,
        quantity: int = 1,
        copies: int = 1,
        dots: tuple[int, int] = (1, 1),
        context: int = 0,
    ) -> None:
        """Stores the label under construction in the printer as the form name instead of
        printing it (K_Print_Out_MORVELL, form 1)."""
        self._call(
            self._lib.K_Print_Out_MORVELL,
            context,
            1,
            0,
            dots[0],
            dots[1],
            quantity,
            copies,
            _name(name),
            0 if Module(module) == Module.A else 1,
        )

    def print_form(
        self,
        names: str | Iterable[str],
        quantity: int = 1,
        copies: int = 1,
        *,
        dots: tuple[int, int] = (1, 1),
        context: int = 0,
    ) -> None:
        """Prints a label recalling the stored forms (a list of names, or one text of names
        separated by commas with ";," for a comma inside a name)."""
        if not isinstance(names, str):
            parts = []
            for name in names:
                if name.endswith(";") or not name:
                    raise ValueError(f"a form name may not be empty or end in ';': {name!r}")
                parts.append(name.replace(",", ";,"))
            names = ",".join(parts)
        self._call(
            self._lib.K_Print_Form, context, dots[0], dots[1], quantity, copies, _text(names)
        )

    def initial_setting(self, text: str) -> None:
        """Queues the text (characters up to U+00FF, one byte each) ahead of the next label."""
        self._call(self._lib.K_Initial_Setting, 0, _text(text))

    def initial_setting_file(self, path: PathLike) -> None:
        """Queues the bytes of the file at path ahead of the next label."""
        self._call(self._lib.K_Initial_Setting, 1, _path(path))

    # ---- Elements --------------------------------------------------------------------------

    def text(
        self,
        x: int,
        y: int,
        data: str,
        font: Font | int = Font.F2,
        *,
        size: int = 0,
        rotation: Rotation | int = Rotation.R0,
        hmul: int = 1,
        vmul: int = 1,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
        mirror: bool = False,
    ) -> None:
        """Text in a resident font (K_Prn_Text). size is written for fonts 9, 11 and 12;
        multipliers 0 to 24; increment and step (0 to 99) change the data over the labels of
        the job; mirror mirrors this record only."""
        if "\0" in data:
            _text(data)
        self._call(
            self._lib.K_Prn_Text,
            x,
            y,
            rotation,
            font,
            size,
            hmul,
            vmul,
            b"M" if mirror else increment if increment.__class__ is Increment else _mode(increment),
            step,
            data,
        )

    def barcode(
        self,
        x: int,
        y: int,
        data: str,
        type: BarcodeType | str = BarcodeType.CODE128,
        *,
        narrow: int = 2,
        wide: int = 5,
        height: int = 100,
        rotation: Rotation | int = Rotation.R0,
        readable: bool = True,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
    ) -> None:
        """A linear barcode (K_Prn_Barcode): bar widths 0 to 25, height 0 to 999; readable
        False prints the bars without the human-readable line (the lower-case type letter)."""
        if "\0" in data:
            _text(data)
        self._call(
            self._lib.K_Prn_Barcode,
            x,
            y,
            rotation,
            (type if type.__class__ is BarcodeType else _letter(type, "type"))
            if readable
            else (type if type.__class__ is BarcodeType else _letter(type, "type")).lower(),
            narrow,
            wide,
            height,
            increment if increment.__class__ is Increment else _mode(increment),
            step,
            data,
        )

    def line(self, x: int, y: int, width: int, height: int, *, overwrite: bool = False) -> None:
        """A filled line of width x height (K_Draw_Line); overwrite puts it between the print
        mode lines "A2" and "A1"."""
        self._call(self._lib.K_Draw_Line, b"A" if overwrite else b"N", x, y, width, height)

    def box(
        self,
        x: int,
        y: int,
        width: int,
        height: int,
        thickness: int = 1,
        side_thickness: int | None = None,
        *,
        overwrite: bool = False,
    ) -> None:
        """A box (K_Draw_Box): thickness of the top and bottom sides, side_thickness of the left
        and right sides (the same unless given)."""
        sides = thickness if side_thickness is None else side_thickness
        self._call(
            self._lib.K_Draw_Box, b"A" if overwrite else b"N", x, y, width, height, thickness, sides
        )

    def diagonal(
        self,
        x: int,
        y: int,
        width: int,
        height: int,
        name: str | bytes,
        *,
        thickness: int = 1,
        rising: bool = False,
        module: Module = Module.A,
    ) -> None:
        """A diagonal of width x height dots drawn as a picture and downloaded under name
        (K_Draw_Diagonal): from the top-left to the bottom-right corner, or from the bottom-left
        to the top-right one when rising."""
        self._call(
            self._lib.K_Draw_Diagonal,
            int(module),
            x,
            y,
            width,
            height,
            thickness,
            int(rising),
            _name(name),
        )

    def ellipse(
        self,
        x: int,
        y: int,
        width: int,
        height: int,
        name: str | bytes,
        *,
        thickness: int = 1,
        fill: bool = False,
        module: Module = Module.A,
    ) -> None:
        """The ellipse of a width x height rectangle drawn as a picture and downloaded under
        name (K_Draw_Ellipse): its outline thickness dots wide, or filled black."""
        self._call(
            self._lib.K_Draw_Ellipse,
            int(module),
            x,
            y,
            width,
            height,
            thickness,
            int(fill),
            _name(name),
        )

    def qr(
        self,
        x: int,
        y: int,
        data: str,
        *,
        multiplier: int = 6,
        size: int = 0,
        model: int | None = 2,
        level: QrLevel | str | None = QrLevel.M,
        mask: int | None = None,
        input_mode: str = "A",
        rotation: Rotation | int = Rotation.R0,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
    ) -> None:
        """A QR Code (K_Bar2d_QR_M): multiplier 0 to 61 (dots a module), size 0 to 999, model
        1 or 2 (None: none written), level L, M, Q, H (None: no level, mask or input mode),
        mask 0 to 8 (None: none), input mode A or M (either case). Data sent as UTF-8."""
        if "\0" in data:
            _text(data)
        self._call(
            self._lib.K_Bar2d_QR_M,
            x,
            y,
            rotation,
            multiplier,
            size,
            0 if model is None else model,
            b"-" if level is None else _letter(level, "level").upper(),
            9 if mask is None else mask,
            _letter(input_mode, "input mode"),
            _mode(increment).upper(),
            step,
            data,
        )

    def qr_short(
        self,
        x: int,
        y: int,
        data: str,
        *,
        multiplier: str | int = "6",
        size: int = 0,
        rotation: Rotation | int = Rotation.R0,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
    ) -> None:
        """A QR Code in the short form (K_Bar2d_QR_A): multiplier the character 1 to 9, A to Z
        or a to z."""
        if "\0" in data:
            _text(data)
        self._call(
            self._lib.K_Bar2d_QR_A,
            x,
            y,
            rotation,
            _letter(str(multiplier), "multiplier"),
            size,
            _mode(increment).upper(),
            step,
            data,
        )

    @staticmethod
    def _symbol_mode(
        increment: Increment | str, step: int, terminator: int | None
    ) -> tuple[bytes, int]:
        if terminator is None:
            return _mode(increment), step
        if _mode(increment) != b"N":
            raise ValueError("a symbol with a terminator takes no increment")
        return b"T", terminator

    def pdf417(
        self,
        x: int,
        y: int,
        data: str,
        *,
        vmul: int = 3,
        hmul: int = 2,
        truncated: bool = False,
        security: int = 2,
        ratio: int = 0,
        rows: int = 0,
        columns: int = 0,
        rotation: Rotation | int = Rotation.R0,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
        terminator: int | None = None,
    ) -> None:
        """A PDF417 symbol (K_Bar2d_PDF417_Ori): multipliers 0 to 25, security 0 to 8, ratio 0
        to 99, rows 0 or 3 to 90, columns 0 to 30. terminator (a byte code 0 to 99) lets the
        data hold CR and LF."""
        if "\0" in data:
            _text(data)
        mode, amount = self._symbol_mode(increment, step, terminator)
        self._call(
            self._lib.K_Bar2d_PDF417_Ori,
            x,
            y,
            rotation,
            vmul,
            hmul,
            b"T" if truncated else b"F",
            security,
            ratio,
            rows,
            columns,
            mode,
            amount,
            data,
        )

    def maxicode(
        self,
        x: int,
        y: int,
        data: str,
        *,
        postal: int = 0,
        extension: int = 0,
        country: int = 0,
        service: int = 0,
        rotation: Rotation | int = Rotation.R0,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
        terminator: int | None = None,
    ) -> None:
        """A MaxiCode symbol with its structured carrier header (K_Bar2d_Maxi_Ori): postal code
        0 to 99999, extension 0 to 9999, country and class of service 0 to 999."""
        if "\0" in data:
            _text(data)
        mode, amount = self._symbol_mode(increment, step, terminator)
        self._call(
            self._lib.K_Bar2d_Maxi_Ori,
            x,
            y,
            rotation,
            postal,
            extension,
            country,
            service,
            mode,
            amount,
            data,
        )

    def datamatrix(
        self,
        x: int,
        y: int,
        data: str,
        *,
        hmul: int = 5,
        vmul: int = 5,
        rows: int = 0,
        columns: int = 0,
        rotation: Rotation | int = Rotation.R0,
        increment: Increment | str = Increment.NONE,
        step: int = 0,
        terminator: int | None = None,
    ) -> None:
        """A Data Matrix ECC 200 symbol (K_Bar2d_DataMatrix): multipliers 0 to 23 and 1 to 24,
        rows and columns even, 0 to 144 (0: chosen by the printer)."""
        if "\0" in data:
            _text(data)
        mode, amount = self._symbol_mode(increment, step, terminator)
        self._call(
            self._lib.K_Bar2d_DataMatrix,
            x,
            y,
            rotation,
            hmul,
            vmul,
            200,
            0,
            rows,
            columns,
            mode,
            amount,
            data,
        )

    def rss(
        self,
        x: int,
        y: int,
        data: str,
        type: RssType | str = RssType.R,
        *,
        second: str | None = None,
        multiplier: int = 2,
        size: int = 0,
        type_digit: int = 1,
        segments: int = 0,
        rotation: Rotation | int = Rotation.R0,
    ) -> None:
        """An RSS (GS1 DataBar) symbol (K_Bar2d_RSS): multiplier 0 to 9, size 0 to 999, type
        digit 0 to 9, segments (type E) even, 0 to 22; second follows the data after "|"."""
        self._call(
            self._lib.K_Bar2d_RSS,
            x,
            y,
            rotation,
            multiplier,
            size,
            _letter(type, "type"),
            type_digit,
            segments,
            _text(data),
            None if second is None else _text(second),
        )

    def pdf417_picture(
        self,
        x: int,
        y: int,
        data: str,
        name: str | bytes,
        *,
        module: Module = Module.A,
        width: int = 0,
        height: int = 0,
        module_width: int = 0,
        row_height: int = 0,
        security: int | None = None,
        rows: int = 0,
        columns: int = 0,
        quiet_zone: int | None = None,
    ) -> None:
        """PDF417 drawn by the library as a picture (K_Bar2d_PDF417_Mvel), width x height dots
        (0: natural size); module width in dots, row height in modules, security 0 to 8 (None:
        automatic), rows 3 to 90 and columns 1 to 30 (0: automatic), quiet zone around the
        symbol in modules (None: 2; 0: none). A module width or row height of 0 takes the
        library's default (2 dots, 3 modules)."""
        desc = KOVA_BARCODE_DESC()
        w = desc.words
        w[0] = 55
        w[1] = module_width
        w[2] = row_height
        w[3] = 0 if security is None else security + 1
        w[11] = 0 if quiet_zone is None else (quiet_zone or -1)  # the word's 0 is the default
        w[20] = rows
        w[21] = columns
        self._call(
            self._lib.K_Bar2d_PDF417_Mvel,
            int(module),
            x,
            y,
            desc,
            width,
            height,
            _text(data),
            _name(name),
        )

    def maxicode_picture(
        self,
        x: int,
        y: int,
        data: str,
        name: str | bytes,
        *,
        module: Module = Module.A,
        width: int = 0,
        height: int = 0,
        mode: int = 0,
        postal: str = "",
        country: int = 0,
        service: int = 0,
        scale: int = 0,
    ) -> None:
        """MaxiCode drawn by the library as a picture (K_Bar2d_Maxi_Mvel): mode 2 to 6 (0:
        chosen from the postal code), postal code up to 12 ASCII characters, country and class
        of service 0 to 999 (modes 2 and 3), scale in hundredths (0: 75)."""
        raw = postal.encode("ascii")
        if len(raw) > 12 or b"\0" in raw:
            raise ValueError(f"a postal code holds up to 12 ASCII characters: {postal!r}")
        desc = KOVA_BARCODE_DESC()
        w = desc.words
        w[0] = 57
        w[4] = mode
        w[5] = country
        w[6] = service
        w[7] = scale
        padded = raw.ljust(12, b"\0")
        w[8], w[9], w[10] = struct.unpack("<iii", padded)
        self._call(
            self._lib.K_Bar2d_Maxi_Mvel,
            int(module),
            x,
            y,
            desc,
            width,
            height,
            _text(data),
            _name(name),
        )

    # ---- Graphics --------------------------------------------------------------------------

    def graphic(
        self,
        x: int,
        y: int,
        source: PathLike | bytes | bytearray | memoryview | PILImage,
        *,
        name: str | bytes | None = None,
        module: Module = Module.A,
        width: int = 0,
        height: int = 0,
        dither: Dither = Dither.THRESHOLD,
    ) -> None:
        """A picture, reduced to black and white and downloaded as PCX, placed at x, y.

        source is a file path (BMP; PNG and JPEG too), the bytes of such a file, or a Pillow
        image. A file is downloaded under its file name up to the last "." unless name is
        given; bytes and images need a name. width and height scale it (0: its own size; one
        of them 0 keeps the proportions); dither selects the reduction.

        A BMP at its own size with the threshold goes through K_Get_Graphic_ColorBMP (or _Mem
        for bytes, images and given names); other pictures through K_Get_Graphic_Image (_Mem)
        when the library has it.
        """
        lib = self._lib
        if isinstance(source, (str, os.PathLike)):
            path = _path(source)
            try:
                with open(path, "rb") as f:
                    head = f.read(2)
            except OSError:
                head = b""
            plain = width == 0 and height == 0 and Dither(dither) == Dither.THRESHOLD
            if name is None and (head == b"BM" or not head) and plain:
                self._call(lib.K_Get_Graphic_ColorBMP, x, y, int(module), b"B", path)
                return
            if name is None and lib.available("K_Get_Graphic_Image"):
                self._call(
                    lib.K_Get_Graphic_Image, x, y, int(module), b"B", path, width, height,
                    int(dither),
                )
                return
            with open(path, "rb") as f:
                data = f.read()
            if name is None:
                stem = os.path.basename(path)
                name = stem.rsplit(".", 1)[0] if "." in stem else stem
            self._picture(x, y, data, name, module, width, height, dither)
            return
        if name is None:
            raise ValueError("a picture from bytes or an image needs a name")
        if isinstance(source, (bytes, bytearray, memoryview)):
            self._picture(x, y, bytes(source), name, module, width, height, dither)
            return
        if hasattr(source, "mode") and hasattr(source, "save"):
            self._dib(x, y, _dib_from_image(source), name, module, width, height, dither)
            return
        kind = type(source).__name__
        raise TypeError(f"a picture is a path, bytes or a Pillow image, not {kind}")

    def _picture(
        self, x: int, y: int, data: bytes, name: str | bytes, module: Module, width: int,
        height: int, dither: Dither,
    ) -> None:
        lib = self._lib
        plain = width == 0 and height == 0 and Dither(dither) == Dither.THRESHOLD
        if data[:2] == b"BM" and (plain or not lib.available("K_Get_Graphic_Image_Mem")):
            self._dib(x, y, _dib_from_bmp(data), name, module, width, height, dither)
            return
        if lib.available("K_Get_Graphic_Image_Mem"):
            self._call(
                lib.K_Get_Graphic_Image_Mem, x, y, int(module), b"B", _name(name), data,
                len(data), width, height, int(dither),
            )
            return
        try:
            import io

            from PIL import Image
        except ImportError as e:
            raise FunctionUnavailableError("K_Get_Graphic_Image_Mem", lib.path) from e
        try:
            picture = Image.open(io.BytesIO(data))
            picture.load()
        except (OSError, SyntaxError) as e:  # Pillow's errors of damaged or unknown pictures
            raise ValueError(f"not a picture that can be read: {e}") from e
        self._dib(x, y, _dib_from_image(picture), name, module, width, height, dither)

    def _dib(
        self, x: int, y: int, dib: tuple[bytes, int, int], name: str | bytes, module: Module,
        width: int, height: int, dither: Dither,
    ) -> None:
        if Dither(dither) != Dither.THRESHOLD:
            raise FunctionUnavailableError("K_Get_Graphic_Image_Mem", self._lib.path)
        packed, own_width, own_height = dib
        if bool(width) != bool(height) and own_width and own_height:
            if width:
                height = max(1, round(own_height * width / own_width))
            else:
                width = max(1, round(own_width * height / own_height))
        self._call(
            self._lib.K_Get_Graphic_ColorBMP_Mem, x, y, width, height, int(module), b"B",
            _name(name), packed,
        )

    def graphic_file(
        self, x: int, y: int, path: PathLike, format: str = "P", *, module: Module = Module.A
    ) -> None:
        """Sends an image file as it is, with format letter B, I or P, under its file name up
        to the first "." (K_Get_Graphic)."""
        self._call(
            self._lib.K_Get_Graphic, x, y, int(module), _letter(format, "format"), _path(path)
        )

    def place_graphic(self, x: int, y: int, name: str | bytes) -> None:
        """Places a graphic stored earlier (K_Load_Graphic)."""
        self._call(self._lib.K_Load_Graphic, x, y, _name(name))

    def delete_graphic(
        self, name: str | bytes, module: Module = Module.A, *, after_label: bool = False
    ) -> None:
        """Deletes a stored graphic with the next job, or after its label (K_Del_Graphic2)."""
        self._call(
            self._lib.K_Del_Graphic2, 1 if Module(module) == Module.A else 2, _name(name),
            0 if after_label else 1,
        )

    # ---- Rendered text ---------------------------------------------------------------------

    def truetype(
        self,
        x: int,
        y: int,
        text: str,
        name: str | bytes,
        *,
        face: str = "DejaVu Sans",
        height: int = 40,
        width: int = 0,
        rotation: Rotation | int = Rotation.R0,
        weight: int = 400,
        italic: bool = False,
        underline: bool = False,
        strikeout: bool = False,
        inverse: bool = False,
        spacing: int = 0,
        module: Module = Module.A,
    ) -> None:
        """TrueType text drawn as a picture and downloaded under name
        (K_Prn_Text_TrueType_Mvel). height in dots (above 0 the cell height, below 0 the
        character height), width the average character width (0 keeps proportions), face a
        family or a font file path; inverse draws white text on black; spacing adds dots after
        every character. The text is drawn as it is (no code page)."""
        self._call(
            self._lib.K_Prn_Text_TrueType_Mvel, x, y, height, width, _text(face), rotation,
            weight, int(italic), int(underline), int(strikeout), 0 if inverse else 1,
            _name(name), _text(text), int(module), spacing, 0, 0,
        )

    def truetype_box(
        self,
        x0: int,
        y0: int,
        x1: int,
        y1: int,
        text: str,
        name: str | bytes,
        *,
        face: str = "DejaVu Sans",
        height: int = 40,
        width: int = 0,
        rotation: Rotation | int = Rotation.R0,
        weight: int = 400,
        italic: bool = False,
        underline: bool = False,
        strikeout: bool = False,
        inverse: bool = False,
        spacing: int = 0,
        module: Module = Module.A,
    ) -> None:
        """TrueType text stretched to fill the box from x0, y0 (also its place) to x1, y1
        (K_Prn_Text_TrueType_Mvel2); the other arguments as truetype()."""
        self._call(
            self._lib.K_Prn_Text_TrueType_Mvel2, x0, y0, x1, y1, height, width, _text(face),
            rotation, weight, int(italic), int(underline), int(strikeout), 0 if inverse else 1,
            _name(name), _text(text), int(module), spacing, 0, 0,
        )

    def soft_font(
        self,
        x: int,
        y: int,
        text: str,
        number: int,
        font: KOVA_LOGFONTW | str,
        *,
        rotation: Rotation | int = Rotation.R0,
        hmul: int = 1,
        vmul: int = 1,
        resolution: int = 203,
        module: Module = Module.A,
    ) -> None:
        """Renders a soft font (a description from logfont(), or a face name at 0.12 inch),
        downloads it as font number (100 to 999) ahead of the label and prints text with it
        (K_Make_SoftFont); resolution 203, 300 or 600."""
        if isinstance(font, str):
            font = logfont(font)
        self._call(
            self._lib.K_Make_SoftFont, x, y, rotation, number, hmul, vmul, resolution, font,
            _text(text), int(module),
        )

    def soft_text(
        self,
        x: int,
        y: int,
        text: str,
        number: int,
        *,
        rotation: Rotation | int = Rotation.R0,
        hmul: int = 1,
        vmul: int = 1,
    ) -> None:
        """Text in the soft font number downloaded earlier (K_Prn_Text_SoftFont)."""
        self._call(
            self._lib.K_Prn_Text_SoftFont, x, y, rotation, number, hmul, vmul, _text(text)
        )

    # ---- Jobs ------------------------------------------------------------------------------

    def feed(self) -> None:
        """Feeds one label (STX "F") ahead of the next label."""
        self._call(self._lib.K_Feed_Label)

    def clear_memory(self, module: Module | None = None) -> None:
        """Clears memory module A or B, or both (None), ahead of the next label."""
        which = 0 if module is None else (1 if Module(module) == Module.A else 2)
        self._call(self._lib.K_Clear_MemoryEx, which)

    def print(
        self,
        quantity: int = 1,
        copies: int = 1,
        *,
        dots: tuple[int, int] = (1, 1),
        context: int = 0,
    ) -> None:
        """Prints the label: quantity 1 to 9999 labels (serial increments step between them),
        each copies (1 to 99) times; dots are the D line's values (1 or 2, 1 to 3). On a
        WriteError nothing counts as printed: print again to send the same job once, or
        discard()."""
        self._call(self._lib.K_Print_Out, context, dots[0], dots[1], quantity, copies)

    def discard(self) -> None:
        """Drops everything queued since the last written job (K_Discard_Label)."""
        self._call(self._lib.K_Discard_Label)

    def _preview_label(
        self, quantity: int = 1, copies: int = 1, *, dots: tuple[int, int] = (1, 1)
    ) -> Preview:
        """printer.preview(quantity=1, copies=1): draws the label under construction as
        print(quantity, copies) would send it (K_Preview_Out), sending and clearing nothing;
        the PNG bytes of each distinct label, a Pillow image of each (.image), and the
        report."""
        folder, pattern = _preview_folder()
        with folder:
            self._call(self._lib.K_Preview_Out, pattern, dots[0], dots[1], quantity, copies)
            return _read_preview(folder.name)

    preview = _OpenerOrMethod(_open_preview, _preview_label)

    def preview_profile(self, path: PathLike | None) -> None:
        """Reads a printer profile for the previews of this printer; None: the default."""
        self._call(self._lib.K_Set_Preview_Profile, None if path is None else _path(path))


class _NetPrinter(Printer):
    """A network printer opened by its discovery name."""

    def __init__(self, name: str) -> None:
        super().__init__(PortKind.NET, name)

    def _open(self, kind: int, name: str) -> None:
        lib = self._lib
        length = self._run(lib.K_GetNetPrinterBufferLen)
        names: list[str] = []
        if length > 0:
            from ctypes import create_unicode_buffer

            area = create_unicode_buffer(length + 1)
            self._call(lib.K_EnumNetPrinter, area)
            names = area.value.split("\n")
        if name not in names:
            raise DiscoveryError(
                4004, lib.K_Get_Error_Text(4004) or "", f"no network printer is named {name!r}",
                "K_CreateNetPort",
            )
        self._call(lib.K_CreateNetPort, names.index(name) + 1)
