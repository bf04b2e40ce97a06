"""The table of prototypes against the library's export list and its public header, the
structures against the C compiler, and where the library is looked for."""

from __future__ import annotations

import ctypes
import ctypes.util
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest
from conftest import CHECKOUT, PACKAGE_ROOT

import winkova
from winkova import _native

EXPORTS = CHECKOUT / "src" / "api" / "exports.txt"
HEADER = CHECKOUT / "include" / "kova" / "kova.h"


def exported_names() -> tuple[set[str], dict[str, str]]:
    names, older = set(), {}
    for line in EXPORTS.read_text().splitlines():
        # Each line ends in its Windows ordinal ("@N").
        line = re.sub(r"\s+@\d+$", "", line.split("#", 1)[0].strip())
        if not line:
            continue
        if "=" in line:
            old, new = (part.strip() for part in line.split("="))
            older[old] = new
        else:
            names.add(line)
    return names, older


def test_table_holds_every_export_and_nothing_else():
    names, older = exported_names()
    table = set(_native.PROTOTYPES)
    assert names - table == set(), "exports without a prototype"
    assert table - names <= _native.OPTIONAL, "prototypes of functions nobody exports"
    assert _native.ALIASES == older


# C types of the header as the ctypes types the table must use.
C_TYPES = {
    "int": ctypes.c_int,
    "char": ctypes.c_char,
    "const wchar_t*": ctypes.c_wchar_p,
    "wchar_t*": ctypes.c_wchar_p,
    "const char*": ctypes.c_char_p,
    "void*": ctypes.c_void_p,
    "const void*": ctypes.c_void_p,
    "const unsigned char*": ctypes.c_void_p,
    "KovaPrinter*": ctypes.c_void_p,
    "size_t": ctypes.c_size_t,
    "int*": ctypes.POINTER(ctypes.c_int),
    "KOVA_LOGFONTW": _native.KOVA_LOGFONTW,
    "KOVA_BARCODE_DESC": _native.KOVA_BARCODE_DESC,
    "KovaMessageHandler": _native.KovaMessageHandler,
    "KovaProgressHandler": _native.KovaProgressHandler,
}


def header_prototypes() -> dict[str, tuple[str, list[str]]]:
    text = re.sub(r"/\*.*?\*/", "", HEADER.read_text(), flags=re.S)
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))
    found = {}
    for m in re.finditer(r"KOVA_API\s+([^;]*?)\b(\w+)\s*\(([^)]*)\)\s*;", text, re.S):
        result, name, arguments = m.group(1), m.group(2), m.group(3)
        types = []
        for argument in arguments.split(","):
            argument = " ".join(argument.split())
            if argument in ("void", ""):
                continue
            kind = re.sub(r"\s*\b\w+$", "", argument)  # drop the parameter's name
            types.append(kind.replace(" *", "*"))
        found[name] = (" ".join(result.split()).replace(" *", "*"), types)
    return found


def ctypes_of(kind):
    return getattr(kind, "kind", kind)  # a handler that may be null stands for its type


def test_prototypes_match_the_header():
    header = header_prototypes()
    names, older = exported_names()
    assert set(header) >= names | set(older)
    for name, (result, arguments) in header.items():
        own, args = _native.PROTOTYPES[older.get(name, name)]
        expected = None if result == "void" else C_TYPES[result]
        assert own is expected, f"{name}: result {result}"
        assert [ctypes_of(a) for a in args] == [C_TYPES[a] for a in arguments], name


def test_structures_as_the_compiler_lays_them_out(tmp_path):
    compiler = shutil.which("cc") or shutil.which("gcc")
    if not compiler:
        pytest.skip("no C compiler")
    fields = [f[0] for f in _native.KOVA_LOGFONTW._fields_]
    offsets = ", ".join(f'offsetof(KOVA_LOGFONTW, {f})' for f in fields)
    source = tmp_path / "layout.c"
    source.write_text(
        "#include <stdio.h>\n#include <stddef.h>\n#include \"kova/kova.h\"\n"
        f"static const size_t offsets[] = {{{offsets}}};\n"
        "int main(void) {\n"
        '  printf("{\\"sizes\\": [%zu, %zu], \\"offsets\\": [", sizeof(KOVA_LOGFONTW),\n'
        "         sizeof(KOVA_BARCODE_DESC));\n"
        "  for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i)\n"
        '    printf("%s%zu", i ? ", " : "", offsets[i]);\n'
        '  printf("]}");\n'
        "  return 0;\n}\n"
    )
    program = tmp_path / "layout"
    subprocess.run(
        [compiler, "-I", str(CHECKOUT / "include"), str(source), "-o", str(program)], check=True
    )
    layout = json.loads(subprocess.run([str(program)], check=True, capture_output=True).stdout)
    assert layout["sizes"] == [
        ctypes.sizeof(_native.KOVA_LOGFONTW),
        ctypes.sizeof(_native.KOVA_BARCODE_DESC),
    ]
    assert layout["offsets"] == [getattr(_native.KOVA_LOGFONTW, f).offset for f in fields]


class WithoutSome:
    """The loaded library with some of its functions hidden."""

    def __init__(self, hidden: set[str]) -> None:
        self._dll = winkova.library().dll
        self._hidden = hidden

    def __getattr__(self, name):
        if name in self._hidden:
            raise AttributeError(name)
        return getattr(self._dll, name)


def test_missing_functions():
    lib = _native.Library(WithoutSome({"K_Preview_Out", "K_Get_Graphic_Image"}), "older.so")
    assert {"K_Preview_Out", "K_Get_Graphic_Image"} <= lib.missing <= _native.OPTIONAL
    assert not lib.available("K_Preview_Out") and lib.available("K_Prn_Text")
    with pytest.raises(_native.FunctionUnavailableError, match="K_Preview_Out.*older.so"):
        lib.K_Preview_Out("x-%d.png", 1, 1, 1, 1)
    assert lib.K_Get_DLL_VersionA(0) == 403
    with pytest.raises(AttributeError):
        _native.Library(WithoutSome({"K_Prn_Text"}), "broken.so")
    with pytest.raises(KeyError):
        lib.available("K_No_Such_Function")


def load_in(env: dict[str, str], where: Path) -> dict:
    """Loads the library in a fresh interpreter with the package at where; what it found."""
    script = (
        "import json, sys\n"
        f"sys.path.insert(0, {str(where)!r})\n"
        "import winkova\n"
        "try:\n"
        "    lib = winkova.library()\n"
        "    print(json.dumps({'path': lib.path, 'version': winkova.version(),\n"
        "                      'package': winkova.__file__}))\n"
        "except winkova.LibraryNotFoundError as e:\n"
        "    print(json.dumps({'tried': e.tried, 'text': str(e)}))\n"
    )
    clean = {k: v for k, v in os.environ.items() if k not in ("WINKOVA_LIBRARY", "LD_LIBRARY_PATH")}
    done = subprocess.run(
        [sys.executable, "-c", script], env={**clean, **env}, capture_output=True, text=True,
        cwd="/", check=True,
    )
    return json.loads(done.stdout)


@pytest.fixture
def copied_package(tmp_path) -> Path:
    """The package alone, outside any checkout."""
    shutil.copytree(PACKAGE_ROOT / "winkova", tmp_path / "site" / "winkova")
    return tmp_path / "site"


def built_library() -> Path:
    return Path(winkova.library().dll._name).resolve()


def test_search_order(copied_package, tmp_path):
    built = built_library()
    # The variable alone counts when it is set, also when its path does not load.
    found = load_in({"WINKOVA_LIBRARY": str(built)}, copied_package)
    assert found["path"] == str(built) and found["version"] == "Version: 4.03 QZ"
    missing = str(tmp_path / "nowhere" / "libwinkova.so.4")
    found = load_in({"WINKOVA_LIBRARY": missing, "LD_LIBRARY_PATH": str(built.parent)},
                    copied_package)
    assert found["tried"] == [[missing, "no such file"]]
    assert "WINKOVA_LIBRARY" in found["text"]
    # Not a winkova library.
    other = ctypes.util.find_library("m")
    found = load_in({"WINKOVA_LIBRARY": other}, copied_package)
    assert "not a winkova library" in found["tried"][0][1]
    # The system loader finds the installed library.
    found = load_in({"LD_LIBRARY_PATH": str(built.parent)}, copied_package)
    assert found["path"] == _native.SONAME
    # Without either, a package outside a checkout says what it tried: the loader's names,
    # not folders beside the package.
    (tmp_path / "build" / "release").mkdir(parents=True)
    shutil.copy(built, tmp_path / "build" / "release" / _native.SONAME)
    found = load_in({}, copied_package)
    tried = [path for path, _ in found["tried"]]
    assert tried[0] == _native.SONAME and all(os.sep not in path for path in tried)
    assert all(reason for _, reason in found["tried"])
    # The same folder with the public header is a checkout: its build folder is taken.
    (tmp_path / "include" / "kova").mkdir(parents=True)
    shutil.copy(HEADER, tmp_path / "include" / "kova" / "kova.h")
    found = load_in({}, copied_package)
    assert found["path"] == str(tmp_path / "build" / "release" / _native.SONAME)


def test_build_tree_of_the_checkout():
    built = built_library()
    if built.parent.parent.parent != CHECKOUT.resolve() and built.parent.parent != CHECKOUT:
        pytest.skip("the library in use is not one of this checkout's build folders")
    found = load_in({}, PACKAGE_ROOT)
    assert Path(found["path"]).parent.name in ("release", "dev", "debug", "build", "clang")
    assert Path(found["path"]).resolve().parent.parent.parent in (CHECKOUT.resolve(),
                                                                    CHECKOUT)
