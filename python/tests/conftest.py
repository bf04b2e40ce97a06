"""Shared pieces of the package's tests: the package from this checkout, a label printed to a
file and read back, and a loopback TCP sink."""

from __future__ import annotations

import os
import socket
import sys
import threading
from pathlib import Path
from typing import Callable, Iterator

import pytest

PACKAGE_ROOT = Path(__file__).resolve().parent.parent  # python/
CHECKOUT = PACKAGE_ROOT.parent
sys.path.insert(0, str(PACKAGE_ROOT))

import winkova  # noqa: E402

# The frame of a job on a fresh connection: STX Q from the open, the label head and D line,
# then the records, then the copies, quantity and end lines.
OPEN = b"\x02Q\r\n"
HEAD = b"\x02L\r\nD11\r\n"
TAIL = b"^01\r\nQ0001\r\nE\r\n"


def label(records: bytes) -> bytes:
    """The whole first job of a connection holding only these records."""
    return OPEN + HEAD + records + TAIL


@pytest.fixture
def printed(tmp_path: Path) -> Callable[..., bytes]:
    """Runs fill(printer) on a printer writing to a file, prints (unless fill printed) and
    returns every byte written."""
    count = iter(range(1_000_000))

    def run(fill: Callable[[winkova.Printer], object], *, print_label: bool = True) -> bytes:
        path = tmp_path / f"job-{next(count)}.kova"
        with winkova.Printer.file(path) as printer:
            fill(printer)
            if print_label:
                printer.print()
        return path.read_bytes()

    return run


class Sink:
    """A TCP server on the loopback interface that keeps everything it receives, one
    connection after another."""

    def __init__(self) -> None:
        self.server = socket.create_server(("127.0.0.1", 0))
        self.port = self.server.getsockname()[1]
        self.received = bytearray()
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self) -> None:
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            with conn:
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    with self.lock:
                        self.received += chunk

    def data(self) -> bytes:
        with self.lock:
            return bytes(self.received)

    def close(self) -> None:
        self.server.close()


@pytest.fixture
def sink() -> Iterator[Sink]:
    s = Sink()
    yield s
    s.close()


def wait_for(sink: Sink, length: int, seconds: float = 10.0) -> bytes:
    """The sink's bytes once it holds at least length of them (or the time is up)."""
    import time

    end = time.monotonic() + seconds
    while time.monotonic() < end:
        data = sink.data()
        if len(data) >= length:
            return data
        time.sleep(0.01)
    return sink.data()


def needs(name: str) -> pytest.MarkDecorator:
    """Skips a test when the loaded library lacks the function name."""
    return pytest.mark.skipif(
        not winkova.raw.available(name), reason=f"the loaded library has no {name}"
    )


def sample_program() -> Path | None:
    """The C sample-label program of the build, when there is one."""
    given = os.environ.get("KOVA_SAMPLE")
    if given:
        return Path(given)
    for folder in ("build/release", "build/dev", "build"):
        path = CHECKOUT / folder / "tools" / "kova_sample"
        if path.exists():
            return path
    return None
