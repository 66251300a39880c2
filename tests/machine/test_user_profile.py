"""The user-profile page on the real machine, opened from the board's tools tab: a profile saved to a USB stick and
loaded back over a saved change, the settings list written beside it, another board's profile refused, a save over a
read-only profile refused with nothing left beside it, a save refused where the names beside a profile are taken, and
a profile of what the easy mode and the fan page store at their extremes loaded back whole."""

import re
import struct
import zlib
from uuid import UUID

from test_easy_mode import APPLY, FAN_CHART, OUT_OF_THE_WAY, PRESET, click_at, enter_easy_mode, open_fan_page, point_at
from test_setup import HELP_LINE, PAGE, enter_by_del, open_setup, opened_pages

OC_SETTINGS = "VARSTORE_OCMR_SETTINGS_NAME"
PERFORMANCE_BOOST = 15  # its byte in that variable
SETUP_GUID = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9").bytes_le
SETUP_TUNING_PRESET = 451
OPTIMAL = 2
# Of each fan's 18 bytes in LumFan: the profile, and the lower point's temperature and percent on PWM.
FAN_BLOCK = 18
FAN_PROFILE, FAN_LOWER_TEMPERATURE, FAN_LOWER_PERCENT = 1, 11, 13
MANUAL = 3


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


def test_a_save_over_a_read_only_profile_is_refused_and_leaves_the_stick_as_it_was(machine):
    """FAT refuses to write a read-only file: each try says so, and no trial copy is left beside it, however often."""
    stick = machine.add_stick({"locked.CMO": another_boards_profile()})
    stick.make_read_only("locked.CMO")
    before = stick.list()
    open_setup(machine)
    open_profile_page(machine)
    for _ in range(11):  # more tries than there are trial names
        answer(machine, "f2")
        machine.type("locked")
        machine.press("enter")
        machine.wait_for_log(r"^profile: saving fs\d+:\\locked\.CMO: 1")
        machine.wait_for_log("^profile: box OVANI User Profile: USB flash drive with NTFS format is not supported.")
        machine.settled_screen(name="profile-read-only-refused")
        answer(machine)
    # Beside it, a profile under the longest name that the box takes, with signs and a space, saved twice and loaded.
    name = "Brask-M100+OC tuned1"
    for _ in range(2):
        save_as(machine, "f2", name, f"{name}.CMO")
        machine.screenshot("profile-saved-beside-read-only")
        answer(machine)
    machine.screenshot("profile-folder-after-saves")
    answer(machine, "down")
    answer(machine)
    machine.press("enter")
    machine.wait_for_log(rf"^profile: loaded {re.escape(name)}\.CMO, \d+ bytes: 0")
    machine.stop()

    assert sorted(stick.list()) == sorted(before + [f"{name}.CMO"])
    assert stick.read("locked.CMO") == another_boards_profile()
    assert stick.read(f"{name}.CMO").startswith(b"OVPROFIL")


def test_a_save_with_no_free_name_beside_the_profile_is_refused_and_keeps_it(machine):
    """Nine of the ten names beside a profile taken, as an older firmware left them on a stick: the old profile cannot
    step aside, so the save says it failed, and the profile and the nine files stay as they were, with no trial."""
    taken = {f"mine.~{number}": b"USER%d" % number for number in range(9)}
    stick = machine.add_stick({"mine.CMO": another_boards_profile(), **taken})
    before = stick.list()
    open_setup(machine)
    open_profile_page(machine)
    answer(machine, "f2")
    machine.type("mine")
    machine.press("enter")
    machine.wait_for_log(r"^profile: replacing: find a free name: EFI_ACCESS_DENIED")
    machine.wait_for_log(r"^profile: saving fs\d+:\\mine\.CMO: 2")
    machine.wait_for_log("^profile: box OVANI User Profile: OVANI User Profile failed to save the profile.")
    machine.settled_screen(name="profile-no-free-name")
    answer(machine)
    machine.stop()

    assert sorted(stick.list()) == sorted(before)
    assert stick.read("mine.CMO") == another_boards_profile()
    for name, contents in taken.items():
        assert stick.read(name) == contents


def drag_lower_point(machine, fan_y_percent, to):
    """The manual curve's lower point, at 30 degrees and that percent, dragged to `to` and applied."""
    x, y = 335 + 30 * 495 // 100, 254 + 246 - fan_y_percent * 246 // 100
    point_at(machine, x, y)
    machine.settled_screen(FAN_CHART, looks=3)
    machine.button(True)
    point_at(machine, (x + to[0]) // 2, (y + to[1]) // 2)
    point_at(machine, *to)
    dragged = machine.screenshot()
    machine.button(False)
    machine.wait_for_change(dragged, APPLY)
    before = machine.screenshot()
    click_at(machine, 691, 656)
    machine.wait_for_change(before, APPLY)


def choose_on_fan_page(machine, x, y):
    before = machine.settled_screen(FAN_CHART, looks=3)
    click_at(machine, x, y)
    machine.wait_for_change(before, FAN_CHART)
    point_at(machine, *OUT_OF_THE_WAY)
    machine.settled_screen(FAN_CHART, looks=3)


def test_a_profile_of_a_preset_and_of_fan_points_at_the_charts_corner_loads_back_whole(machine):
    machine.add_stick()
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)

    # Every fan calibrated; the processor's lower point dragged to 0 degrees, down to the 29 percent that its fan
    # needs, and the second chassis fan's down to its 14 percent.
    open_fan_page(machine)
    click_at(machine, 197, 253)  # Optimize All
    machine.wait_until(lambda: machine.variables.get("FanCalibrateData") == bytes([29, 18, 14]), "the calibration")
    point_at(machine, *OUT_OF_THE_WAY)
    choose_on_fan_page(machine, 667, 585)  # Manual
    drag_lower_point(machine, 29, (300, 560))
    choose_on_fan_page(machine, 197, 355)  # CHA2 FAN
    choose_on_fan_page(machine, 667, 585)
    drag_lower_point(machine, 20, (483, 560))
    machine.screenshot("profile-fan-page-corner")
    machine.press("esc")
    machine.wait_for_log("^Setup mode: easy")
    normal = machine.settled_screen(PRESET, looks=3)
    click_at(machine, 961, 277)  # the arrow to the next preset: OVANI Optimal, set when the advanced mode comes
    machine.wait_for_change(normal, PRESET)
    machine.press("f7")
    machine.wait_for_log("^Setup mode: advanced")
    machine.settled_screen()

    open_profile_page(machine)
    save_as(machine, "f2", "mine", "mine.CMO")
    answer(machine)
    leave_profile_page(machine)
    # The optimized defaults put back the Normal preset and the factory curves; the profile brings all of it back.
    machine.press_and_settle("f5")
    machine.press_and_settle("enter")
    select_tab(machine, "Boot", "left")  # to another tab, and back to Tools by the way that opens the profile page
    open_profile_page(machine)
    answer(machine)
    machine.press("enter")
    machine.wait_for_log(r"^profile: loaded mine\.CMO, \d+ bytes: 0")
    machine.settled_screen(name="profile-extremes-loaded")
    answer(machine)
    leave_profile_page(machine)
    save_and_reset(machine, "profile-extremes-changes")

    assert machine.variables.get("Setup")[SETUP_TUNING_PRESET] == OPTIMAL
    fans = machine.variables.get("LumFan")
    cpu, second_chassis = fans[:FAN_BLOCK], fans[2 * FAN_BLOCK :]
    assert cpu[FAN_PROFILE] == MANUAL and cpu[FAN_LOWER_TEMPERATURE] == 0 and cpu[FAN_LOWER_PERCENT] == 29
    assert second_chassis[FAN_PROFILE] == MANUAL and second_chassis[FAN_LOWER_PERCENT] == 14
