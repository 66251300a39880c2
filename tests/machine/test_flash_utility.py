"""The flash utility under the real board: a signed image from a USB stick replaces the ROM, and nothing else does."""

import os
import time
from uuid import NAMESPACE_OID, UUID, uuid5

from cryptography.hazmat.primitives.asymmetric import rsa

from harness.machine import BUILD, FIRMWARE, ROOT, differs
from make_volume import Manifest
from sign_image import HEADER_SIZE, IDENTITY_FILE, identity_bytes, load_key, sign
from test_setup import PAGE, focus_row, open_setup
from test_user_profile import select_tab

MODEL = "Brask M100-ORBIT"
BUILD_KEY = BUILD / "keys/firmware_signing.pem"
UPDATE_REQUEST = ("EnterPellUpdate", UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7"))
CANCEL = (758, 610)  # of the box of F10
KEPT_SETTING = ("FlashTestSetting", UUID("0D1F3E5A-7B9C-4E2D-8F60-A1B2C3D4E5F6"))


def next_release(machine, key=None):
    """The next release with the probe that opens setup, so that the new firmware shows itself."""
    identity = identity_bytes(MODEL, "12", "01", "01/15/2026")
    (machine.state / "identity.bin").write_bytes(identity)
    manifest = Manifest(ROOT / "board/rom.toml", BUILD)
    for entry in manifest.files:
        if entry["guid"] == str(IDENTITY_FILE).upper():
            entry["sections"] = [{"type": "raw", "path": machine.state / "identity.bin"}]
    sections = [{"type": "depex"}, {"type": "pe32", "path": "firmware/setup_entry_probe.efi"}]
    manifest.files.append({"guid": uuid5(NAMESPACE_OID, "setup_entry_probe"), "type": "driver", "sections": sections})
    return sign(key or load_key(BUILD_KEY), manifest.build(), identity)


def open_utility(machine, files, boot_mode="recovery", read_only_rom=False):
    machine.build_rom(["setup_entry_probe"])
    if read_only_rom:
        os.chmod(machine.rom, 0o444)  # the flash chip is write-protected
    machine.add_stick(files)
    machine.boot_mode = boot_mode
    machine.start().wait_for_log("^flash: utility open, 2 volumes")
    machine.wait_for_log("^Setup opened")
    assert f"flash: running {MODEL} 1200" in machine.log
    if boot_mode is None:
        # Opened by request, the utility asks for the source first: the stick, taken at its second press.
        machine.settled_screen()
        machine.press("enter")
        time.sleep(1)
        machine.press_and_settle("enter")


def choose(machine, position):
    """The stick is the second volume; `position` counts its entries."""
    machine.press_and_settle("down", "enter")
    machine.press_and_settle(*["down"] * position, "enter")
    machine.press_and_settle("enter")  # read it: Yes


def test_a_signed_image_from_the_stick_is_flashed_and_runs_at_the_next_start(machine):
    image = next_release(machine)
    machine.variables.set(*KEPT_SETTING, b"kept")
    open_utility(machine, {"update.cap": image})
    choose(machine, 0)
    machine.wait_for_log(f"^update driver: the image of {MODEL} 1201 is good")
    machine.press_and_settle("enter")  # update: Yes
    machine.wait_for_log(f"^update driver: the ROM holds {MODEL} 1201")
    machine.wait_for_log("^flash: box : Update successfully! System will be reset!")
    # Nobody answers the last box: the timer resets.
    machine.wait_for_log(f"^update driver: started, for {MODEL} 1201")
    machine.wait_for_log(f"^flash: running {MODEL} 1201")
    machine.settled_screen(name="flash-new-version")
    assert machine.variables.get(*KEPT_SETTING) == b"kept"
    written = machine.rom.read_bytes()
    assert written[: len(image) - HEADER_SIZE] == image[HEADER_SIZE:]
    assert set(written[len(image) - HEADER_SIZE :]) == {0xFF}


def test_images_that_are_not_whole_and_signed_by_the_board_run_nothing_and_change_nothing(machine):
    good = next_release(machine)
    flipped = bytearray(good)
    flipped[len(good) // 2] ^= 0x10
    unsigned = bytearray(good)
    unsigned[HEADER_SIZE - 256 : HEADER_SIZE] = bytes(256)
    images = {
        "a.cap": bytes(unsigned),
        "b.cap": next_release(machine, rsa.generate_private_key(public_exponent=65537, key_size=2048)),
        "c.cap": bytes(flipped),
        "d.cap": good[: len(good) - 4096],
    }
    machine.variables.set(*UPDATE_REQUEST, b"\x01", attributes=3)
    open_utility(machine, images, boot_mode=None)
    assert machine.variables.get(*UPDATE_REQUEST) == b"\x00"
    rom = machine.rom.read_bytes()
    started = machine.log.count("update driver: started")
    choose(machine, 0)
    for position in range(len(images)):
        if position:
            machine.press_and_settle("down", "enter", "enter")
        machine.wait_for_log("^flash: box PellUpdate: Selected file is not a UEFI BIOS!")
        machine.press_and_settle("enter")  # the box
    signatures = [line for line in machine.log.splitlines() if "flash: signature of" in line]
    assert len(signatures) == len(images) and not any("EFI_SUCCESS" in line for line in signatures)
    assert machine.log.count("update driver: started") == started
    assert machine.rom.read_bytes() == rom


def test_a_failed_write_says_so_and_gives_the_keyboard_back(machine):
    open_utility(machine, {"update.cap": next_release(machine)}, read_only_rom=True)
    choose(machine, 0)
    machine.press_and_settle("enter")  # update: Yes
    machine.wait_for_log("^flash: box BIOS update failed!: The flash chip is write-protected.")
    machine.press_and_settle("enter")  # the box
    machine.press("esc")
    machine.wait_for_log("^flash: ask PellUpdate: Do you want to leave PELL Update?")


def test_the_capsule_of_the_flash_update_boot_mode_is_flashed_with_no_key_pressed(machine):
    image = next_release(machine)
    machine.capsule = machine.state / "capsule.bin"
    machine.capsule.write_bytes(image)
    machine.build_rom(["setup_entry_probe"])
    machine.boot_mode = "flash-update"
    machine.start().wait_for_log(f"^update driver: the ROM holds {MODEL} 1201")
    machine.wait_for_log("^flash: box : Update successfully! System will be reset!")
    machine.wait_for_log("^board: the capsule is in the ROM already")
    machine.wait_for_log(f"^update driver: started, for {MODEL} 1201")
    assert machine.rom.read_bytes()[: len(image) - HEADER_SIZE] == image[HEADER_SIZE:]


def test_the_boxes_opened_after_leaving_the_utility_show_the_tools_tab_again(machine):
    open_setup(machine)
    select_tab(machine, "Tools", "left")
    focus_row(machine, "Firmware Update")
    machine.move_pointer(*CANCEL)  # out of the tab's rows, where the clicks will be
    tools = machine.settled_screen(PAGE)
    machine.press("enter")
    machine.wait_for_log("^flash: utility open")
    machine.settled_screen()
    machine.press_and_settle("esc")  # the source dialog: the drives
    machine.press("esc")
    machine.wait_for_log("^flash: ask PellUpdate: Do you want to leave PELL Update?")
    machine.settled_screen()
    machine.press_and_settle("enter")  # Yes
    assert not differs(tools, machine.settled_screen(PAGE), PAGE)
    for _ in range(2):
        machine.press_and_settle("f10")
        before = machine.screenshot()
        machine.click(*CANCEL)
        machine.wait_for_change(before)
        assert not differs(tools, machine.settled_screen(PAGE, name="flash-left-f10-cancelled"), PAGE)


def test_the_utility_of_the_flash_update_boot_mode_opened_again_from_tools_goes_back_there(machine):
    machine.build_rom([])
    machine.boot_mode = "flash-update"  # with no capsule handed over
    machine.start().wait_for_log("^flash: box : Update failed!")
    machine.settled_screen()
    machine.press("enter")  # Ok
    machine.wait_for_log("^Setup opened")
    leave_utility(machine)
    machine.wait_for_log("^Setup mode: easy")  # setup entered afresh, as the board starts it
    machine.press("f7")
    machine.wait_for_log("^Setup mode: advanced")
    machine.settled_screen()
    select_tab(machine, "Tools", "left")
    focus_row(machine, "Firmware Update")
    tools = machine.settled_screen(PAGE)
    machine.press("enter")
    machine.wait_for_log("^flash: utility open")
    machine.wait_for_log("^flash: box : Update failed!")  # the boot mode's capsule is looked for again
    machine.settled_screen()
    machine.press_and_settle("enter")  # Ok
    leave_utility(machine)
    # The page shows the focus, so the Tools tab as it was has Firmware Update focused.
    machine.wait_until(lambda: not differs(tools, machine.screenshot(), PAGE), "the Tools tab again")
    assert not differs(tools, machine.settled_screen(PAGE, name="flash-update-mode-left-for-tools"), PAGE)
    assert machine.log.count("Setup mode: easy") == 1  # setup was not entered afresh


def leave_utility(machine):
    machine.press("esc")
    machine.wait_for_log("^flash: ask PellUpdate: Do you want to leave PELL Update?")
    machine.settled_screen()
    machine.press("enter")  # Yes
