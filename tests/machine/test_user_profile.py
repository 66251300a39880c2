"""The user-profile page on the real machine, opened from the board's tools tab: a profile saved to a USB stick and
loaded back over a saved change, the settings list written beside it, and another board's profile refused."""

import re
import struct
import zlib
from uuid import UUID

from test_setup import HELP_LINE, PAGE, enter_by_del, open_setup, opened_pages

OC_SETTINGS = "VARSTORE_OCMR_SETTINGS_NAME"
PERFORMANCE_BOOST = 15  # its byte in that variable
SETUP_GUID = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9").bytes_le


def another_boards_profile():
    """A well-formed profile as the firmware of another model would write it."""
    name = "Setup".encode("utf-16-le")
    body = SETUP_GUID + struct.pack("<HHI", 5, 0, 454) + name + bytes(454)
    return struct.pack("<8sHHI40sIII", b"OVPROFIL", 1, 1, 0x19, b"Brask M200", 0, len(body), zlib.crc32(body)) + body


def select_tab(machine, title, key):
    for _ in range(8):
        if opened_pages(machine)[-1][1] == title:
            return
        machine.press_and_settle(key, box=PAGE)
    assert opened_pages(machine)[-1][1] == title


def focus_row(machine, prompt):
    for _ in range(16):
        if machine.log.rstrip().endswith(f"Setup row: {prompt}"):
            return
        machine.press_and_settle("down", box=HELP_LINE)
    assert machine.log.rstrip().endswith(f"Setup row: {prompt}")


def open_profile_page(machine, key="right"):
    select_tab(machine, "Tools", key)
    focus_row(machine, "OVANI User Profile")
    machine.press("enter")
    machine.wait_for_log("^profile: page open")
    return machine.settled_screen()


def answer(machine, key="enter"):
    before = machine.screenshot()
    machine.press(key)
    machine.wait_for_change(before)
    return machine.settled_screen()


def save_as(machine, keys, name, file):
    """The stick is the second file system, after the drive of the ROM."""
    answer(machine, keys)
    machine.type(name)
    machine.press("enter")
    machine.wait_for_log(rf"^profile: saving fs\d+:\\{re.escape(file)}: 0")
    return machine.settled_screen()


def leave_profile_page(machine):
    answer(machine, "esc")
    machine.press("enter")
    machine.wait_for_log("^board: user profile: ")
    machine.settled_screen()


def save_and_reset(machine, name):
    machine.press_and_settle("f10")
    machine.screenshot(name)
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    enter_by_del(machine)


def test_a_profile_is_saved_loaded_back_over_a_change_and_another_boards_is_refused(machine):
    stick = machine.add_stick({"other.CMO": another_boards_profile()})
    open_setup(machine)
    open_profile_page(machine)
    machine.screenshot("profile-page")
    save_as(machine, "f2", "mine", "mine.CMO")
    machine.screenshot("profile-saved")
    answer(machine)

    # The folder list starts on the file that was there: another board's.
    answer(machine)
    machine.press("enter")
    machine.wait_for_log(r"^profile: loaded other\.CMO, \d+ bytes: -2")
    machine.settled_screen(name="profile-other-board")
    answer(machine)
    leave_profile_page(machine)

    # A change, saved; then the profile puts the setting back as it was when the profile was saved.
    select_tab(machine, "Tuning", "left")
    focus_row(machine, "Performance Boost")
    machine.press_and_settle("enter", box=PAGE)
    save_and_reset(machine, "profile-change")
    assert machine.variables.get(OC_SETTINGS)[PERFORMANCE_BOOST] == 1

    open_profile_page(machine)
    answer(machine, "down")
    answer(machine)
    machine.press("enter")
    machine.wait_for_log(r"^profile: loaded mine\.CMO, \d+ bytes: 0")
    machine.settled_screen(name="profile-loaded")
    answer(machine)
    save_as(machine, "ctrl+f2", "list", "list_setting.txt")
    answer(machine)
    leave_profile_page(machine)
    save_and_reset(machine, "profile-loaded-changes")
    assert machine.variables.get(OC_SETTINGS)[PERFORMANCE_BOOST] == 0
    changes = machine.variables.get("BiosEventLog").decode("utf-16-le").rstrip("\0").split("\0")[1:]
    assert "Performance Boost [Enabled]->[Disabled]" in changes
    machine.stop()

    profile = stick.read("mine.CMO")
    assert profile.startswith(b"OVPROFIL") and b"Brask M100-ORBIT" in profile[16:56]
    settings = stick.read("list_setting.txt")
    assert settings.startswith(b"\xff\xfe")
    text = settings.decode("utf-16-le")
    assert re.match(r"\ufeff\[\d{2,4}/\d\d/\d\d \d\d:\d\d:\d\d\]\r\n", text)
    assert "\r\nPerformance Boost [Disabled]\r\n" in text
    assert stick.read("other.CMO") == another_boards_profile()
