"""The ground that everything stands on: the loader, the libraries inside the firmware, and the board's services."""

import io
import lzma
import subprocess
import zlib
from pathlib import Path
from uuid import UUID

import pytest
from PIL import Image

from harness.machine import FIRMWARE, ROOT

FONT = Path("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf")


def test_the_libraries_work_inside_the_firmware(machine):
    png = io.BytesIO()
    Image.new("RGB", (5, 3), (0x12, 0x34, 0x56)).save(png, "PNG")
    inputs = [
        png.getvalue(),
        png.getvalue()[:-24] + bytes(24),
        lzma.compress(b"unpacked", lzma.FORMAT_ALONE),
        zlib.compress(b"inflated", wbits=-15),
        FONT.read_bytes(),
    ]

    def add_inputs(files):
        for number, data in enumerate(inputs, 1):
            path = machine.state / f"input{number}"
            path.write_bytes(data)
            files[-1]["sections"].append({"type": "freeform", "guid": str(UUID(int=number << 96)), "path": path})

    machine.build_rom(["libraries_probe"], add_inputs)
    machine.start().wait_for_log("^sine: ")
    for line in ["png: 5x3 FF123456", "png: refused", "lzma: unpacked", "deflate: inflated", "stroke 255, counter 0",
                 "sha256: ba7816bf", "heap: sum 19900, alignment 0", "sine: 841"]:
        assert line in machine.log


def test_the_board_supplies_display_input_and_lasting_variables(machine):
    machine.build_rom(["board_probe"])
    machine.start().wait_for_log("^listening")
    assert "mode: 1024x768" in machine.log
    assert "modes 1024 wide: 768 600\n" in machine.log, "each mode is listed once"
    assert "PlatformLang: was 'en-US', EFI_SUCCESS" in machine.log
    assert "Boot0077: was '', EFI_INVALID_PARAMETER" in machine.log
    assert machine.wait_until(lambda: machine.variables.get("PlatformLang"), "the language") == b"ru-RU\0"

    machine.press("f10")
    machine.wait_for_log("^key: 20 0$")
    machine.click(100, 700)
    machine.wait_for_log("^button: 6 at 100,700$")
    machine.wait_for_log("^button: 0 at 100,700$")
    machine.click(1023, 0, "wheel-down")
    machine.wait_for_log("^button: 10 at 1023,0$")

    machine.restart()
    machine.wait_for_log("^PlatformLang: was 'ru-RU'")
    machine.wait_for_log("^NoStandardName: was 'kept'")
    machine.wait_for_log("^OsIndicationsSupported: .* EFI_SUCCESS")


@pytest.mark.parametrize("damage", ["erased", "one_bit"])
def test_a_bad_rom_gives_a_message(machine, damage):
    rom = bytearray((FIRMWARE / "board.rom").read_bytes())
    rom[1000] ^= 1
    machine.rom.write_bytes(b"\xff" * len(rom) if damage == "erased" else rom)
    machine.start().wait_for_serial("The firmware ROM is missing or damaged")
    assert machine.settled_screen().getbbox(), "the screen is black"


def test_no_image_imports_a_dll_and_one_that_does_is_refused(tmp_path):
    images = sorted(FIRMWARE.glob("*.efi"))
    assert FIRMWARE / "OvaniSetup.efi" in images and FIRMWARE / "board.efi" in images
    for image in images:
        headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", image], check=True, capture_output=True, text=True)
        assert "DLL Name" not in headers.stdout, image

    # Without -static the compiler's run-time comes from DLLs.
    (tmp_path / "main.c").write_text("int main(void) { return 0; }\n")
    image = tmp_path / "importing.efi"
    subprocess.run(["x86_64-w64-mingw32-gcc-win32", tmp_path / "main.c", "-o", image], check=True)
    refused = subprocess.run([ROOT / "tools/refuse-imports", image], capture_output=True, text=True)
    assert refused.returncode != 0 and not image.exists()
    assert refused.stdout == "" and refused.stderr.count("\n") == 1 and "msvcrt.dll" in refused.stderr.lower()
