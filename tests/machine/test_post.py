"""POST under the real firmware: the logo and prompt, the hot keys, and a boot with no key."""

import struct

import pytest

from harness.machine import FIRMWARE
from harness.variable_store import BOARD_OVERLAY, GLOBAL

PROBE = FIRMWARE / "board_probe.efi"  # any program will do: its start is what counts


def boot_disk(machine):
    machine.add_disk({"EFI/BOOT/BOOTX64.EFI": PROBE.read_bytes()})


def cyan(pixel):
    red, green, blue = pixel
    return blue > 200 and green > 200 and red < 80


def lit(picture, box):
    return any(max(picture.getpixel((x, y))) > 100 for x in range(box[0], box[2]) for y in range(box[1], box[3]))


def test_the_logo_and_prompt_show_and_with_no_key_the_disk_boots(machine):
    boot_disk(machine)
    machine.build_rom()
    machine.start().wait_for_log(r"POST: sign-on, quiet boot 1")
    screen = machine.settled_screen(name="post-logo")
    # The mark of the logo, centred in the upper half, and the prompt near the bottom.
    assert any(cyan(screen.getpixel((x, 283))) for x in range(330, 420))
    assert lit(screen, (300, 690, 724, 710))
    assert not lit(screen, (0, 0, 1024, 200))
    machine.wait_for_log(r"POST: waiting 30 tenths")  # the first boot's timeout: 3 seconds
    machine.wait_for_log(r"Booting Boot0000: UEFI OS")
    assert "Setup opened" not in machine.log


@pytest.mark.parametrize("key", ["del", "f2"])
def test_a_setup_key_opens_setup(machine, key):
    boot_disk(machine)
    machine.build_rom()
    machine.start().wait_for_log(r"POST: sign-on")
    machine.press(key)
    machine.wait_for_log(r"POST: setup requested")
    machine.wait_for_log(r"Setup opened")
    assert "Booting Boot" not in machine.log


def test_f8_opens_the_boot_menu_and_its_choice_boots(machine):
    boot_disk(machine)
    machine.build_rom()
    machine.start().wait_for_log(r"POST: sign-on")
    machine.press("f8")
    machine.wait_for_log(r"POST: boot menu requested")
    # The first entry of the menu, the disk, is highlighted.
    machine.wait_until(lambda: machine.screenshot().getpixel((512, 356))[2] > 90, "the boot menu")
    machine.settled_screen(name="post-boot-menu")
    assert "Booting Boot" not in machine.log
    machine.press("enter")
    machine.wait_for_log(r"Booting Boot0000: UEFI OS")


def test_tab_gives_the_text_screen(machine):
    boot_disk(machine)
    machine.variables.set("Timeout", BOARD_OVERLAY, b"\xff\xff")
    machine.build_rom()
    machine.start().wait_for_log(r"POST: sign-on")
    machine.press("tab")
    machine.wait_for_log(r"POST: text screen")
    screen = machine.settled_screen(name="post-text-screen")
    # The small logo stands at the top left of the text area, 100 x 31 cells; the big one and the prompt are gone.
    assert any(cyan(screen.getpixel((x, y))) for x in range(112, 160) for y in range(89, 160))
    assert not lit(screen, (300, 690, 724, 710))
    assert not any(cyan(screen.getpixel((x, 283))) for x in range(330, 420))


def test_f8_lists_the_entries_in_the_users_order_and_boots_the_one_chosen(machine):
    machine.add_disk({"EFI/BOOT/BOOTX64.EFI": PROBE.read_bytes()})
    machine.add_stick({"EFI/BOOT/BOOTX64.EFI": PROBE.read_bytes()})
    machine.build_rom()
    machine.start().wait_for_log("^board: ROM dispatched")
    machine.stop()
    # The stick first: the menu's second line is the disk's option, which the store lists first by number.
    assert machine.variables.get("BootOrder") == struct.pack("<2H", 0, 1)
    machine.variables.set("BootOrder", GLOBAL, struct.pack("<2H", 1, 0))

    machine.start().wait_for_log(r"POST: sign-on")
    machine.press("f8")
    machine.wait_for_log(r"POST: boot menu requested")
    machine.wait_until(lambda: machine.screenshot().getpixel((512, 356))[2] > 90, "the boot menu")
    first = machine.settled_screen()
    machine.press("down")
    machine.wait_for_change(first)
    machine.settled_screen(name="post-boot-menu-second")
    machine.press("enter")
    assert machine.wait_for_log(r"^Booting Boot(\S+): (.*?) *$").groups() == ("0000", "UEFI OS (QEMU HARDDISK)")
