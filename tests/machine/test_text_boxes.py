"""The text boxes on the real console and keyboard."""

from PIL import ImageChops

from harness.machine import differs

BLUE = (0, 0, 0x98)
CELL_WIDTH, CELL_HEIGHT = 8, 19

QUESTIONS = [("english", 32, ["enter"], 0), ("russian", 32, ["right", "enter"], 1), ("chinese", 36, ["esc"], 1)]


def blue_area(picture):
    """The bounds of the box's background."""
    channels = [band.point(lambda value, wanted=wanted: 255 * (value == wanted)) for band, wanted in zip(picture.split(), BLUE)]
    return ImageChops.darker(ImageChops.darker(channels[0], channels[1]), channels[2]).getbbox()


def glyphs_of_message(picture, box):
    """The different pictures among the cells of the message line."""
    left, top, right, _ = box
    top += 2 * CELL_HEIGHT
    return {picture.crop((x, top, x + CELL_WIDTH, top + CELL_HEIGHT)).tobytes() for x in range(left, right, CELL_WIDTH)}


def test_a_question_is_drawn_and_answered_in_three_scripts(machine):
    machine.build_rom(["boxes_probe"])
    machine.start()
    for name, columns, keys, answer in QUESTIONS:
        machine.wait_for_log("^asking$")
        machine.wait_until(lambda: blue_area(machine.screenshot()), "the box")
        picture = machine.settled_screen(name=f"text-box-{name}")
        left, top, right, bottom = box = blue_area(picture)
        assert (right - left, bottom - top) == (columns * CELL_WIDTH, 7 * CELL_HEIGHT)
        assert len(glyphs_of_message(picture, box)) > 12

        machine.press_and_settle(*keys[:-1])
        machine.press(keys[-1])
        assert machine.wait_for_log(r"^answer: (\d)$")[1] == str(answer)


def only_a_box(picture, backdrop):
    """Whether nothing but one box is on the POST screen: what the boxes before it covered has come back."""
    box = blue_area(picture)
    outside = ImageChops.difference(picture, backdrop)
    outside.paste((0, 0, 0), box)
    return box and not outside.getbbox()


def test_a_menu_an_edit_box_and_a_progress_box_answer_and_leave_the_screen_as_it_was(machine):
    machine.build_rom(["menus_probe"])
    machine.start()
    assert machine.wait_for_log(r"^early menu: (\S+)$")[1] == "EFI_NOT_READY"
    machine.wait_for_log("^menu$")
    first_page = machine.settled_screen(name="text-menu")
    # Down passes over the separator; up from the top wraps past the grayed item, which went last, and scrolls.
    machine.press_and_settle("down", "down", "down", "up", "up", "up", "up")
    assert differs(first_page, machine.settled_screen(name="text-menu-wrapped"))
    machine.press("ret")
    assert machine.wait_for_log(r"^menu: (\S+) (\d+)$").groups() == ("EFI_SUCCESS", "29")

    machine.wait_for_log("^edit$")
    edit = machine.settled_screen()
    machine.type("12")
    machine.press_and_settle("tab")
    machine.type("pw")
    machine.settled_screen(name="text-edit-box")
    machine.press("ret")
    assert machine.wait_for_log(r"^edit: (\S+) (\S*) (\S*)$").groups() == ("EFI_SUCCESS", "12", "pw")

    machine.wait_for_log("^progress 0$")
    empty = machine.settled_screen()
    machine.press("a")
    machine.wait_for_log("^progress 100$")
    assert differs(empty, machine.settled_screen(name="text-progress-full"))
    machine.press("a")
    machine.wait_for_log("^progress closed$")
    # The boxes came during POST, so the POST screen is what stays.
    backdrop = machine.settled_screen()
    assert not blue_area(backdrop)
    assert only_a_box(edit, backdrop) and only_a_box(empty, backdrop)
