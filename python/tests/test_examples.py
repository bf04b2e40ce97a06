"""The examples run: against a file, a loopback sink, and the preview."""

from __future__ import annotations

import os
import subprocess
import sys

import pytest
from conftest import HEAD, OPEN, PACKAGE_ROOT, wait_for

import winkova

EXAMPLES = PACKAGE_ROOT / "examples"


def run(name: str, *args) -> subprocess.CompletedProcess:
    env = {**os.environ, "PYTHONPATH": str(PACKAGE_ROOT)}
    return subprocess.run([sys.executable, str(EXAMPLES / name), *map(str, args)], env=env,
                          check=True, capture_output=True, text=True, timeout=60)


def test_shipping_label(sink):
    run("shipping_label.py", "127.0.0.1", sink.port)
    data = wait_for(sink, 200)
    assert data.startswith(OPEN + b"\x02n\r\n\x02L\r\nH12\r\nD11\r\n")
    assert b"1E5210003000040" + b"1Z999AA10123456784\r\n" in data
    assert data.endswith(b"^01\r\nQ0001\r\nE\r\n")


def test_serial_numbers(tmp_path):
    out = tmp_path / "batch.kova"
    run("serial_numbers.py", out, 7, 3)
    assert out.read_bytes() == (
        OPEN + HEAD + b"131100001500020ACME L200\r\n121100001100020SN000007\r\n+01\r\n"
        b"1E5208000200020SN000007\r\n+01\r\n^01\r\nQ0003\r\nE\r\n"
    )


def test_logo_png(tmp_path):
    Image = pytest.importorskip("PIL.Image")
    logo = Image.new("RGBA", (40, 20), (255, 255, 255, 0))
    for x in range(10, 30):
        for y in range(5, 15):
            logo.putpixel((x, y), (0, 0, 0, 255))
    logo.save(tmp_path / "logo.png")
    out = tmp_path / "logo.kova"
    run("logo_png.py", tmp_path / "logo.png", out, 80)
    job = out.read_bytes()
    assert job.startswith(OPEN + b"\x02xAGlogo\r\n\x02IAPlogo\r\n\x05\x01\x01")
    assert job.endswith(HEAD + b"1Y1100002000020logo\r\n121100000200020Made with winkova\r\n"
                        b"^01\r\nQ0001\r\nE\r\n")


@pytest.mark.skipif(not winkova.raw.available("K_Preview_Out"),
                    reason="the loaded library has no K_Preview_Out")
def test_preview_to_files(tmp_path):
    run("preview_to_files.py", tmp_path / "out", 3)
    assert sorted(os.listdir(tmp_path / "out")) == ["label-1.png", "label-2.png", "label-3.png"]
