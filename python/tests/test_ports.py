"""Ports and printers side by side: loopback TCP sinks, a pseudo-terminal as serial line and as
device, several printers in several threads, and the calling thread's selection."""

from __future__ import annotations

import os
import select
import termios
import threading
import tty

import pytest
from conftest import HEAD, OPEN, TAIL, Sink, label, wait_for

from winkova import PortError, Printer, raw

LABEL_END = b"^01\r\nQ0001\r\nE\r\n"


def test_tcp(sink):
    with Printer.tcp("127.0.0.1", sink.port) as printer:
        printer.text(10, 10, "HELLO")
        printer.print()
    expected = label(b"121100000100010HELLO\r\n")
    assert wait_for(sink, len(expected)) == expected


def test_two_printers_in_two_threads_do_not_mix():
    sinks = [Sink(), Sink()]
    labels = 200
    errors: list[BaseException] = []
    start = threading.Barrier(2)

    def work(index: int) -> None:
        try:
            with Printer.tcp("127.0.0.1", sinks[index].port) as printer:
                start.wait()
                for n in range(labels):
                    printer.text(10, 20, f"P{index}-{n:04d}")
                    printer.barcode(100, 50, f"{index}{n:05d}", "E")
                    printer.print()
        except BaseException as e:  # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for index, sink in enumerate(sinks):
        expected = OPEN + b"".join(
            HEAD
            + b"121100000200010P%d-%04d\r\n" % (index, n)
            + b"1E5210000500100%d%05d\r\n" % (index, n)
            + TAIL
            for n in range(labels)
        )
        assert wait_for(sink, len(expected)) == expected
        sink.close()


def test_one_printer_shared_by_threads_keeps_its_calls_whole(tmp_path):
    # Threads sharing one printer take turns call by call: every record arrives whole.
    path = tmp_path / "job.kova"
    with Printer.file(path) as printer:

        def add(letter: str) -> None:
            for _ in range(200):
                printer.text(1, 1, letter * 20)

        threads = [threading.Thread(target=add, args=(c,)) for c in "ABCD"]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        printer.print()
    records = path.read_bytes()[len(OPEN + HEAD) : -len(TAIL)].split(b"\r\n")[:-1]
    assert len(records) == 800
    assert all(r[15:] in (c.encode() * 20 for c in "ABCD") for r in records)


def test_calls_restore_the_threads_selection(tmp_path):
    first = Printer.file(tmp_path / "a.kova")
    second = Printer.file(tmp_path / "b.kova")
    with first.selected():
        before = raw.K_Use_Printer(None)
        raw.K_Use_Printer(before)
        second.text(1, 1, "to the second")  # selects the second and puts the first back
        assert raw.K_Prn_Text(1, 1, 1, 2, 0, 1, 1, b"N", 0, "to the first") == 0
        assert raw.K_Use_Printer(before) == before
    # Outside: the process printer, which was never opened.
    assert raw.K_Use_Printer(None) is None
    first.print()
    second.print()
    first.close()
    second.close()
    assert (tmp_path / "a.kova").read_bytes() == label(b"121100000010001to the first\r\n")
    assert (tmp_path / "b.kova").read_bytes() == label(b"121100000010001to the second\r\n")


def _read_all(fd: int) -> bytes:
    data = b""
    while select.select([fd], [], [], 0.5)[0]:
        data += os.read(fd, 65536)
    return data


@pytest.fixture
def terminal():
    main, other = os.openpty()
    tty.setraw(main)
    yield main, other, os.ttyname(other)
    os.close(main)
    os.close(other)


def test_serial_line(terminal):
    main, other, name = terminal
    with Printer.serial(name, 19200, data_bits=8, stop_bits=2) as printer:
        attributes = termios.tcgetattr(other)
        assert attributes[4] == termios.B19200 and attributes[5] == termios.B19200
        assert attributes[2] & termios.CSTOPB
        printer.text(10, 10, "SERIAL")
        printer.print()
        assert _read_all(main) == label(b"121100000100010SERIAL\r\n")


def test_device(terminal):
    main, _, name = terminal
    with Printer.device(name) as printer:
        printer.text(10, 10, "DEVICE")
        printer.print()
        assert _read_all(main) == label(b"121100000100010DEVICE\r\n")


def test_spooler_queue(sink):
    # A raw CUPS queue whose device is the loopback sink receives the job byte for byte.
    import subprocess

    from conftest import CHECKOUT

    started = subprocess.run(["bash", str(CHECKOUT / "scripts" / "start-cups.sh")],
                             capture_output=True)
    if started.returncode != 0:
        if os.environ.get("CI") == "true":
            pytest.fail("the CUPS scheduler could not be started")
        pytest.skip("no CUPS scheduler here (scripts/start-cups.sh failed)")
    queue = f"winkova_python_{os.getpid()}"
    subprocess.run(["lpadmin", "-p", queue, "-E", "-v", f"socket://127.0.0.1:{sink.port}"],
                   check=True, capture_output=True)
    try:
        with Printer.queue(queue) as printer:
            printer.text(10, 10, "SPOOLED")
            printer.print()
        expected = label(b"121100000100010SPOOLED\r\n")
        assert wait_for(sink, len(expected), 60) == expected
    finally:
        subprocess.run(["lpadmin", "-x", queue], capture_output=True)
    with pytest.raises(PortError):
        Printer.queue(f"{queue}_gone")
