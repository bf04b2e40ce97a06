"""The package installed as a user installs it: pip into a virtual environment (system site
packages, no network), used from outside the source tree, with the library found by the
system loader. Its sample label is the C sample program's byte for byte."""

from __future__ import annotations

import os
import shutil
import subprocess
from pathlib import Path

import pytest
from conftest import CHECKOUT, PACKAGE_ROOT, sample_program

import winkova

SYSTEM_PYTHON = "/usr/bin/python3"


def run(*command, **options) -> subprocess.CompletedProcess:
    return subprocess.run(
        [str(c) for c in command], check=True, capture_output=True, text=True, **options
    )


@pytest.fixture(scope="module")
def installed(tmp_path_factory) -> Path:
    """The python of a virtual environment holding the installed package."""
    base = tmp_path_factory.mktemp("install")
    source = base / "source"
    shutil.copytree(PACKAGE_ROOT, source, ignore=shutil.ignore_patterns("__pycache__", "build",
                                                                        "*.egg-info"))
    venv = base / "venv"
    run(SYSTEM_PYTHON, "-m", "venv", "--system-site-packages", venv)
    python = venv / "bin" / "python"
    run(python, "-m", "pip", "install", "--quiet", "--no-build-isolation", "--no-index",
        source, cwd=base)
    return python


def user_environment() -> dict[str, str]:
    """No variable of this checkout: the library is where the system loader looks."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("WINKOVA_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
    env["LD_LIBRARY_PATH"] = str(Path(winkova.library().dll._name).resolve().parent)
    return env


def test_installed_package_is_the_one_imported(installed, tmp_path):
    done = run(installed, "-c", "import winkova; print(winkova.__file__); print(winkova.library())",
               cwd=tmp_path, env=user_environment())
    package, library = done.stdout.splitlines()
    assert "site-packages" in package and not package.startswith(str(CHECKOUT))
    assert "libwinkova.so.4" in library


def test_sample_label_equals_the_c_sample(installed, tmp_path):
    program = sample_program()
    if program is None or not program.exists():
        pytest.skip("the C sample program is not built (target kova_sample)")
    logo = CHECKOUT / "tools" / "logo.bmp"
    from_c = tmp_path / "from-c.kova"
    run(program, from_c, logo, cwd=tmp_path, env=user_environment())
    from_python = tmp_path / "from-python.kova"
    example = PACKAGE_ROOT / "examples" / "sample_label.py"
    run(installed, example, from_python, logo, cwd=tmp_path, env=user_environment())
    assert from_python.read_bytes() == from_c.read_bytes()
    assert len(from_c.read_bytes()) > 1000
