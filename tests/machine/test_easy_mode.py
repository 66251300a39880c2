"""The easy mode on the real machine: what its dashboard shows, the way to the Advanced mode and back, and the settings
of its tuning panel and of the fan page, kept over a reset. Its clock, graphs and fan speeds never stand still, so the
screen is awaited part by part."""

import re

from harness.machine import differs

BOOT_FILE = {"EFI/BOOT/BOOTX64.EFI": b"not a program"}
SETUP_TUNING_PRESET = 451  # the byte after the one that opens setup in the easy mode
OPTIMAL = 2
CPU_FAN_PROFILE = 1  # of LumFan
CPU_FAN_MIDDLE_PERCENT = 9
CPU_FAN_LOWER_PERCENT = 13
MANUAL = 3

# Boxes at 1024x768.
INFORMATION = (0, 86, 310, 214)  # model, processor, speed and memory, which stand still
FAN_SPEEDS = (180, 490, 300, 625)
PRESET = (805, 175, 945, 292)  # the preset's picture and name, between its arrows
FAN_CHART = (304, 233, 850, 522)
PROFILE_BAR = (289, 566, 707, 606)
FAN_LIST = (133, 284, 261, 374)
EXIT = (765, 640, 895, 675)
BOOT_LIST = (740, 376, 1010, 640)
DIALOG = (200, 240, 822, 630)
APPLY = (629, 641, 755, 673)
OUT_OF_THE_WAY = (1015, 760)


def point_at(machine, x, y):
    """Moves the pointer and waits until it is drawn there, so that a button pressed next lands on its target."""
    before = machine.screenshot()
    machine.move_pointer(x, y)
    machine.wait_for_change(before, (x - 2, y - 2, x + 20, y + 28))


def click_at(machine, x, y):
    point_at(machine, x, y)
    machine.button(True)
    machine.button(False)


def enter_easy_mode(machine):
    machine.wait_for_log("^POST: sign-on")
    machine.press("del")
    machine.wait_for_log("^Setup mode: easy")
    machine.settled_screen(INFORMATION, looks=3)
    point_at(machine, *OUT_OF_THE_WAY)
    return machine.settled_screen(INFORMATION, looks=3)


def save_and_reset(machine):
    """F10 lists the changes; its Ok saves them and resets the machine, which comes back to POST."""
    before = machine.screenshot()
    machine.press("f10")
    machine.wait_for_change(before, DIALOG)
    machine.settled_screen(DIALOG, looks=3)
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")


def shown_lines(machine):
    return re.findall(r"^Easy mode: (.*)$", machine.log, re.MULTILINE)


def test_the_dashboard_shows_the_board_its_disk_and_boot_options_and_f7_switches_modes(machine):
    machine.add_disk(BOOT_FILE, megabytes=1500)
    machine.build_rom()
    machine.start()
    first = enter_easy_mode(machine)
    machine.screenshot("easy-mode")
    machine.wait_for_change(first, FAN_SPEEDS)  # renewed while the page is up

    shown = shown_lines(machine)
    model, processor, speed, memory, temperature, voltage, board_temperature, *rest = shown
    storage, fans = rest[:7], rest[7:]
    assert re.fullmatch(r"\S.* BIOS Ver\. \d+", model)
    assert processor.endswith("Processor") and speed == "Speed: 3600 MHz"
    assert memory == "Memory: 32768 MB (DDR4 3200MHz)"
    assert re.fullmatch(r"\d\d.C", temperature) and re.fullmatch(r"\d\d.C", board_temperature)
    assert re.fullmatch(r"1\.3\d\d V", voltage)
    assert storage[0] == "SATA6G_1: QEMU HARDDISK (1.5GB)" and storage[6] == "M.2: N/A"
    assert [re.sub(r" \d+ RPM$", "", fan) for fan in fans] == ["CPU FAN", "CHA1 FAN", "CHA2 FAN"]
    assert not any("N/A" in line for line in shown[:7] + fans)
    assert re.findall(r"^Easy mode boot option: (.*)$", machine.log, re.MULTILINE) == ["UEFI OS (QEMU HARDDISK)"]

    machine.press("f7")
    machine.wait_for_log("^Setup mode: advanced")
    machine.settled_screen(name="easy-mode-left")
    machine.press("f7")
    machine.wait_for_log("^Setup mode: easy")
    machine.settled_screen(INFORMATION, looks=3)


def step_to_optimal(machine, name=None):
    """Steps from Normal to OVANI Optimal, and gives the preset's box as it was before and after."""
    normal = machine.settled_screen(PRESET, looks=3)
    click_at(machine, 961, 277)  # the arrow to the next preset
    machine.wait_for_change(normal, PRESET)
    point_at(machine, *OUT_OF_THE_WAY)
    return normal, machine.settled_screen(PRESET, looks=3, name=name)


def test_a_stepped_tuning_preset_is_saved_by_f10_and_shown_after_the_reset(machine):
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    normal, optimal = step_to_optimal(machine, name="easy-mode-preset")
    save_and_reset(machine)
    assert machine.variables.get("Setup")[SETUP_TUNING_PRESET] == OPTIMAL

    enter_easy_mode(machine)
    after = machine.settled_screen(PRESET, looks=3)
    assert not differs(optimal, after, PRESET)
    assert differs(normal, after, PRESET)


def open_fan_page(machine):
    before = machine.screenshot()
    machine.press("f6")
    machine.wait_for_change(before, FAN_CHART)
    return machine.settled_screen(FAN_CHART)


def through_the_fan_page(machine, box, name):
    """Opens the fan page over the easy mode and leaves it by Esc; gives `box` of the easy mode shown again."""
    open_fan_page(machine)
    machine.press("esc")
    machine.wait_for_log("^Setup mode: easy")
    return machine.settled_screen(box, looks=3, name=name)


def test_a_stepped_tuning_preset_stays_through_the_fan_page_and_is_saved_by_f10(machine):
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    _, optimal = step_to_optimal(machine)

    back = through_the_fan_page(machine, PRESET, "easy-mode-preset-after-fan-page")
    assert not differs(optimal, back, PRESET)
    save_and_reset(machine)
    assert machine.variables.get("Setup")[SETUP_TUNING_PRESET] == OPTIMAL


def test_a_manual_fan_curve_applied_on_the_fan_page_is_there_after_the_reset(machine):
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    standard = open_fan_page(machine)
    # Optimize All: the board finds the duty at which each fan starts, and the manual curves start a little above it;
    # the processor's fan needs more than the 20 percent that its manual curve started at.
    click_at(machine, 197, 253)
    machine.wait_until(lambda: machine.variables.get("FanCalibrateData") == bytes([29, 18, 14]), "the calibration")
    point_at(machine, *OUT_OF_THE_WAY)
    standard = machine.settled_screen(FAN_CHART)
    click_at(machine, 667, 585)  # Manual
    machine.wait_for_change(standard, FAN_CHART)
    machine.settled_screen(FAN_CHART)

    # The middle point, at 50 degrees and 50 percent, dragged up by 40 pixels; the release enables Apply.
    point_at(machine, 583, 377)
    machine.settled_screen(FAN_CHART, looks=3)
    machine.button(True)
    point_at(machine, 583, 357)
    point_at(machine, 583, 337)
    dragged = machine.screenshot()
    machine.button(False)
    machine.wait_for_change(dragged, APPLY)
    click_at(machine, 691, 656)
    point_at(machine, *OUT_OF_THE_WAY)
    machine.settled_screen(name="easy-mode-fan-page")
    # Opened again, the page puts the points where the stored percentages are.
    machine.press("esc")
    machine.wait_for_log("^Setup mode: easy")
    applied = open_fan_page(machine)
    machine.press("esc")
    machine.wait_for_log("^Setup mode: easy")
    save_and_reset(machine)
    cpu_fan = machine.variables.get("LumFan")[:18]
    assert cpu_fan[CPU_FAN_PROFILE] == MANUAL and cpu_fan[CPU_FAN_MIDDLE_PERCENT] > 50
    assert cpu_fan[CPU_FAN_LOWER_PERCENT] == 29  # raised from 20 to what the processor's fan needs

    enter_easy_mode(machine)
    after = open_fan_page(machine)
    machine.screenshot("easy-mode-fan-page-after-reset")
    assert not differs(applied, after, FAN_CHART)


def test_the_fan_page_dims_while_the_fan_list_has_the_focus_and_comes_back_when_a_fan_is_chosen(machine):
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    bright = open_fan_page(machine)
    machine.press_and_settle("up", box=EXIT)  # from the running profile up to Exit, and on to the last fan
    machine.press("up")
    machine.wait_for_change(bright, FAN_CHART)
    dimmed = machine.settled_screen(FAN_CHART, looks=3, name="easy-mode-fan-page-dimmed")
    assert differs(bright, dimmed, PROFILE_BAR)
    machine.press_and_settle("up", "up", box=FAN_LIST)  # the processor's fan, which is shown
    machine.press("enter")
    machine.wait_for_change(dimmed, FAN_CHART)
    after = machine.settled_screen(FAN_CHART, looks=3, name="easy-mode-fan-page-undimmed")
    assert not differs(bright, after, FAN_CHART)


def test_the_boot_list_shows_each_option_on_the_picture_of_its_device(machine):
    machine.add_disk(BOOT_FILE, megabytes=64)
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    machine.settled_screen(BOOT_LIST, looks=3, name="easy-mode-boot-list-pictures")
    assert re.findall(r"^Easy mode boot option: (.*)$", machine.log, re.MULTILINE)



def drag(machine, start, end):
    """Presses on `start` and lets go on `end`, through a point on the way, each step drawn before the next."""
    point_at(machine, *start)
    machine.button(True)
    point_at(machine, start[0], (start[1] + end[1]) // 2)
    point_at(machine, *end)
    machine.button(False)


def boot_order(machine):
    data = machine.variables.get("BootOrder")
    return [int.from_bytes(data[i : i + 2], "little") for i in range(0, len(data), 2)]


def test_a_dragged_boot_order_stays_through_the_fan_page_and_is_saved_by_f10(machine):
    machine.add_disk(BOOT_FILE, megabytes=64)
    machine.add_stick(BOOT_FILE, megabytes=64)
    machine.build_rom()
    machine.start()
    enter_easy_mode(machine)
    listed = machine.settled_screen(BOOT_LIST, looks=3)
    before = boot_order(machine)
    assert len(before) == 2
    drag(machine, (875, 459), (875, 385))  # the second entry, onto the first
    machine.wait_for_change(listed, BOOT_LIST)
    point_at(machine, *OUT_OF_THE_WAY)
    dragged = machine.settled_screen(BOOT_LIST, looks=3, name="easy-mode-boot-list-dragged")
    assert differs(listed, dragged, BOOT_LIST)

    back = through_the_fan_page(machine, BOOT_LIST, "easy-mode-boot-list-after-fan-page")
    assert not differs(dragged, back, BOOT_LIST)
    save_and_reset(machine)
    assert boot_order(machine) == before[::-1]
