"""The board's on-screen keyboard on the real machine: opened by a click in an edit box, typed on and dragged with the
pointer."""

import re

from test_setup import HELP_LINE, open_setup

KEYBOARD_PLACE = r"^board: keyboard {} at (\d+),(\d+), (\d+)x(\d+)$"
# The board's keys: a pitch of 44 pixels from a margin of 6, each 40 high and 40 wide per key width.
PAD_KEYS = {"7": (0, 0), "8": (1, 0), "9": (2, 0), "backspace": (3, 0), "4": (0, 1), "5": (1, 1), "6": (2, 1),
            "1": (0, 2), "2": (1, 2), "3": (2, 2)}
NUMBER_BOX = (543, 233, 789, 263)  # of Thermal Limit on Tuning\Power Limits
TEXT_BOX = (543, 309, 789, 339)  # of Host Name on Advanced\Network Stack Configuration


def place(machine, what):
    found = re.findall(KEYBOARD_PLACE.format(what), machine.log, re.MULTILINE)
    return tuple(int(value) for value in found[-1])


def wait_for_place(machine, what, count):
    machine.wait_until(lambda: len(re.findall(KEYBOARD_PLACE.format(what), machine.log, re.MULTILINE)) > count,
                       f"the keyboard {what}")
    return place(machine, what)


def count(machine, pattern):
    return len(re.findall(pattern, machine.log, re.MULTILINE))


def focus_row(machine, prompt):
    for _ in range(30):
        if machine.log.rstrip().endswith(f"Setup row: {prompt}"):
            return
        rows = count(machine, "^Setup row: ")
        machine.press("down")
        machine.wait_until(lambda: count(machine, "^Setup row: ") > rows, "the next row")
    raise AssertionError(f"no row {prompt}")


def open_sub_page(machine, tab, prompt):
    machine.click(*tab)
    machine.settled_screen(box=HELP_LINE)
    focus_row(machine, prompt)
    machine.press("enter")
    machine.wait_for_log(f"^Setup page \\d+: {prompt}")
    machine.settled_screen()


def click_in(machine, box, what="shown"):
    before = count(machine, KEYBOARD_PLACE.format(what))
    machine.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    return wait_for_place(machine, what, before)


def click_key(machine, keyboard, column, row, box, width=1):
    left, top = keyboard[:2]
    before = machine.screenshot()
    machine.click(left + 6 + column * 44 + width * 22 - 2, top + 6 + row * 44 + 20)
    machine.wait_for_change(before, box)
    machine.settled_screen(box, looks=3)


def drag_band(machine, keyboard, dx, dy):
    left, top, _, height = keyboard
    x, y = left + 40, top - height // 10
    moves = count(machine, KEYBOARD_PLACE.format("moved"))
    machine.move_pointer(x, y)
    machine.button(True)
    # QEMU's tablet merges a move into a press that the machine has not yet read, so the press must be read first.
    machine.settled_screen(looks=3)
    for step in range(1, 9):
        machine.move_pointer(min(max(x + dx * step // 8, 0), 1023), min(max(y + dy * step // 8, 0), 767))
    # A release that arrives with the last move would end the drag before that move.
    machine.settled_screen(looks=3)
    machine.button(False)
    return wait_for_place(machine, "moved", moves)


def enter_key(machine, keyboard, column, row):
    hides = count(machine, "^board: keyboard hidden")
    left, top = keyboard[:2]
    machine.click(left + 6 + column * 44 + 42, top + 6 + row * 44 + 20)
    machine.wait_until(lambda: count(machine, "^board: keyboard hidden") > hides, "the keyboard to hide")
    machine.settled_screen()


def test_a_click_in_an_edit_box_opens_the_keyboard_which_types_and_is_dragged(machine):
    open_setup(machine)
    open_sub_page(machine, (300, 95), "Power Limits")

    pad = click_in(machine, NUMBER_BOX)
    assert pad[2:] == (184, 184)
    machine.settled_screen(name="machine_keyboard_pad")
    for key in "65":
        click_key(machine, pad, *PAD_KEYS[key], NUMBER_BOX)
    machine.settled_screen(name="machine_keyboard_typed")

    moved = drag_band(machine, pad, -300, -200)
    assert moved == (pad[0] - 300, pad[1] - 200, 184, 184)
    machine.settled_screen(name="machine_keyboard_dragged")
    enter_key(machine, moved, 2, 3)

    # Dragged past the corner, it comes back whole onto the screen.
    pad = click_in(machine, NUMBER_BOX)
    corner = drag_band(machine, pad, 900, 700)
    assert (corner[0] + 184 + 2, corner[1] + 184 + 2) == (1024, 768)
    machine.settled_screen(name="machine_keyboard_corner")
    enter_key(machine, corner, 2, 3)

    # The full keyboard from that corner lies partly off the screen: what lies on it shows, until it is dragged in.
    open_sub_page(machine, (403, 95), "Network Stack Configuration")
    full = click_in(machine, TEXT_BOX)
    assert full[:2] == corner[:2] and full[2] > 184
    assert full[0] + full[2] > 1024 and full[1] + full[3] > 768
    machine.settled_screen(name="machine_keyboard_cut")
    inside = drag_band(machine, full, -500, -100)
    assert inside[0] + full[2] <= 1024 and inside[1] + full[3] <= 768
    machine.settled_screen(name="machine_keyboard_full")
    click_key(machine, inside, 13, 0, TEXT_BOX, width=2)  # Backspace
    click_key(machine, inside, 11, 0, TEXT_BOX)  # '-', which types as any other key
    enter_key(machine, inside, 13, 2)

    machine.press("f10")
    machine.settled_screen()
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    machine.wait_for_log("^POST: sign-on")
    _, *changes = machine.variables.get("BiosEventLog").decode("utf-16-le").rstrip("\0").split("\0")
    assert "Thermal Limit (°C) [95]->[65]" in changes
    assert "Host Name [orbit]->[orbi-]" in changes
