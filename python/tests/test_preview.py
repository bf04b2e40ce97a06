"""Label previews: the label under construction drawn, job bytes drawn, and the preview port.
They need the preview functions of the library; without them they are skipped."""

from __future__ import annotations

import pytest
from conftest import label, needs

import winkova
from winkova import Increment, Printer

Image = pytest.importorskip("PIL.Image")


@needs("K_Preview_Out")
def test_preview_of_the_label_under_construction(tmp_path):
    path = tmp_path / "job.kova"
    with Printer.file(path) as printer:
        printer.text(10, 20, "N0001", increment=Increment.ADD, step=1)
        printer.box(5, 5, 300, 200, 4)
        preview = printer.preview(quantity=2)
        assert [p.number for p in preview] == [1, 2]
        assert all(p.png.startswith(b"\x89PNG\r\n\x1a\n") for p in preview)
        # 203 dots per inch, a label of 4 by 6 inches by default.
        assert preview[0].image.size == (812, 1218)
        assert preview[0].png != preview[1].png  # the serial number changed
        assert preview.report is not None
        printer.print()  # the preview sent and cleared nothing
    assert path.read_bytes() == label(
        b"121100000200010N0001\r\n+01\r\n1X1100000050005b0300020000040004\r\n"
    )


@needs("K_Preview_Job")
def test_preview_of_job_bytes(tmp_path):
    preview = winkova.preview_job(label(b"121100000200010ABC\r\n"))
    assert len(preview) == 1 and preview[0].image.size == (812, 1218)
    profile = tmp_path / "printer.profile"
    profile.write_text("dpi = 300\n")
    assert winkova.preview_job(label(b""), profile)[0].image.size == (1200, 1800)
    profile.write_text("no such key = 1\n")
    with pytest.raises(winkova.PreviewError) as caught:
        winkova.preview_job(label(b""), profile)
    assert caught.value.code == 3091


@needs("K_Preview_Out")
def test_preview_port(tmp_path):
    with Printer.preview(tmp_path) as printer:
        printer.text(10, 20, "ABC")
        printer.print()
    assert (tmp_path / "job-1.kova").read_bytes() == label(b"121100000200010ABC\r\n")
    assert (tmp_path / "job-1-label-1.png").read_bytes().startswith(b"\x89PNG")
    assert (tmp_path / "job-1.json").exists()


def test_preview_unavailable_says_which_function(tmp_path, monkeypatch):
    lib = winkova.library()
    monkeypatch.setattr(lib, "K_Preview_Out", winkova._native._unavailable("K_Preview_Out", "x"))
    with Printer.file(tmp_path / "job.kova") as printer:
        with pytest.raises(winkova.FunctionUnavailableError, match="K_Preview_Out"):
            printer.preview()
