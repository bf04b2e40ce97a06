"""Label previews: the pictures of the labels a job prints, and its report."""

from __future__ import annotations

import glob
import json
import os
import tempfile
import threading
from dataclasses import dataclass, field
from typing import TYPE_CHECKING, Any, Iterator

from ._calls import PathLike, _caller, _path
from ._native import library

if TYPE_CHECKING:
    from PIL.Image import Image as PILImage

__all__ = ["LabelPicture", "Preview", "preview_job"]


@dataclass
class LabelPicture:
    """One label of a preview: its number from 1 and its PNG bytes."""

    number: int
    png: bytes

    @property
    def image(self) -> PILImage:
        """The label as a Pillow image (needs Pillow)."""
        try:
            from PIL import Image
        except ImportError as e:
            raise ImportError("LabelPicture.image needs Pillow (python3-pil)") from e
        import io

        picture = Image.open(io.BytesIO(self.png))
        picture.load()
        return picture


@dataclass
class Preview:
    """The labels a job would print, drawn: one picture a distinct label, and the report the
    library wrote (parsed JSON; the picture files it names were in a folder that is gone, their
    bytes are in ``labels``)."""

    labels: list[LabelPicture] = field(default_factory=list)
    report: Any = None

    def __iter__(self) -> Iterator[LabelPicture]:
        return iter(self.labels)

    def __len__(self) -> int:
        return len(self.labels)

    def __getitem__(self, index: int) -> LabelPicture:
        return self.labels[index]


def _preview_folder() -> tuple[tempfile.TemporaryDirectory[str], str]:
    """A private folder and the file pattern of its labels ("%" of the path doubled)."""
    folder = tempfile.TemporaryDirectory(prefix="winkova-preview-")
    return folder, os.path.join(folder.name.replace("%", "%%"), "label-%d.png")


def _read_preview(folder: str) -> Preview:
    labels = []
    for path in glob.glob(os.path.join(glob.escape(folder), "label-*.png")):
        number = os.path.basename(path)[len("label-") : -len(".png")]
        if number.isdigit():
            with open(path, "rb") as f:
                labels.append(LabelPicture(int(number), f.read()))
    labels.sort(key=lambda label: label.number)
    report = None
    for path in sorted(glob.glob(os.path.join(glob.escape(folder), "*.json"))):
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        break
    return Preview(labels, report)


def preview_job(job: bytes, profile: PathLike | None = None) -> Preview:
    """Draws the labels of job bytes (from this library or elsewhere) with the default printer
    profile or the one at profile (K_Preview_Job)."""
    lib = library()
    handle = lib.K_New_Printer()
    if not handle:
        raise MemoryError("no memory for a printer")
    try:
        call = _caller(lib, handle, threading.RLock())
        if profile is not None:
            call(lib.K_Set_Preview_Profile, _path(profile))
        folder, pattern = _preview_folder()
        with folder:
            data = bytes(job)
            call(lib.K_Preview_Job, data, len(data), pattern)
            return _read_preview(folder.name)
    finally:
        lib.K_Free_Printer(handle)
