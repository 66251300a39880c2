"""The Start page on the real machine, reached from the board's entry on the exit tab: a tile dragged by the pointer
keeps its place after a save, and the Boot Order tile shows the machine's options."""

import re
import struct

from test_boot_options import BOOT_FILE, boot_order
from test_setup import enter_by_del, open_setup
from test_user_profile import focus_row, select_tab

TILE_LINE_Y = 616  # the middle of the tiles
FIRST_TILE_X = 187
TILE_WIDTH = 195
OPTION_X = 600
FIRST_OPTION_Y = 165  # the middle of the first option's button; the next is 60 lower


def show_start_page(machine):
    select_tab(machine, "Exit", "right")
    focus_row(machine, "Back to the Start Page")
    machine.press_and_settle("enter")
    machine.press("enter")  # drop the unsaved changes: there are none
    machine.wait_for_log("^Start page: tiles ")
    return machine.settled_screen()


def shown_tiles(machine):
    return re.findall(r"^Start page: tiles (\d+)$", machine.log, re.MULTILINE)[-1]


def drag(machine, start, end, steps=8):
    machine.move_pointer(*start)
    machine.button(True)
    for step in range(1, steps + 1):
        machine.move_pointer(start[0] + (end[0] - start[0]) * step // steps,
                             start[1] + (end[1] - start[1]) * step // steps)
    machine.button(False)


def test_dragged_tiles_and_boot_options_keep_their_places(machine):
    machine.add_disk(BOOT_FILE)
    machine.add_stick(BOOT_FILE)
    open_setup(machine)
    show_start_page(machine)
    assert shown_tiles(machine) == "56789"
    machine.screenshot("start-page")

    # Setup's tile goes past the middle of Exit's, and the two change places.
    drag(machine, (FIRST_TILE_X, TILE_LINE_Y), (FIRST_TILE_X + TILE_WIDTH * 3 // 4, TILE_LINE_Y))
    machine.wait_for_log("^Start page: tiles moved to 65789")
    machine.settled_screen(name="start-page-dragged")

    # Setup, now the second tile, then a save.
    machine.click(FIRST_TILE_X + TILE_WIDTH, TILE_LINE_Y)
    machine.wait_for_log("^Setup mode: ")
    if machine.log.rstrip().endswith("Setup mode: easy"):
        machine.press("f7")
        machine.wait_for_log("^Setup mode: advanced")
    machine.settled_screen()
    machine.press_and_settle("f10")
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    enter_by_del(machine)
    assert struct.unpack("<5H", machine.variables.get("FPLayoutOrder")) == (6, 5, 7, 8, 9)
    machine.settled_screen()
    show_start_page(machine)
    assert shown_tiles(machine) == "65789"

    # The fourth tile is Boot Order's: the second option goes above the first, and leaving writes the order.
    for _ in range(3):
        machine.press_and_settle("right")
    machine.press("enter")
    machine.wait_for_log(r"^Boot Order page: 2 options")
    machine.settled_screen(name="start-boot-order")
    drag(machine, (OPTION_X, FIRST_OPTION_Y + 60), (OPTION_X, FIRST_OPTION_Y - 20))
    machine.wait_for_log("^Boot Order page: options moved")
    machine.settled_screen(name="start-boot-order-dragged")
    machine.press_and_settle("esc")
    machine.screenshot("start-boot-order-leaving")
    machine.press("enter")
    machine.wait_for_log("^Start page: tiles 65789")
    machine.stop()
    assert boot_order(machine) == ["UEFI: QEMU USB HARDDRIVE", "UEFI OS"]
