"""The text boxes on the real console and keyboard."""

from PIL import ImageChops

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
