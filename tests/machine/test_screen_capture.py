"""F12 on the real machine: the picture lands on a partitioned USB stick as a BMP file that opens as the screen."""

import io

from PIL import Image, ImageChops
from test_setup import open_setup

# What may change between the screen taken here and the one captured: the header's clock, the System Time row's
# value, and the hardware monitor's read-outs, renewed every 1.2 seconds.
LIVE_PARTS = [(18, 40, 196, 80), (540, 480, 837, 520), (838, 80, 1024, 700)]


def without_live_parts(picture):
    still = picture.convert("RGB")
    for box in LIVE_PARTS:
        still.paste((0, 0, 0), box)
    return still


def test_f12_writes_the_screen_as_a_bmp_file_that_another_program_opens(machine):
    stick = machine.add_stick()
    screen = open_setup(machine)
    machine.press("f12")
    machine.wait_for_change(screen)
    asking = machine.settled_screen(name="capture_drives")
    machine.press("enter")
    machine.wait_for_change(asking)
    machine.settled_screen(name="capture_saved")
    machine.stop()

    names = [name for name in stick.list() if name.upper().endswith(".BMP")]
    assert len(names) == 1
    picture = Image.open(io.BytesIO(stick.read(names[0])))
    assert picture.format == "BMP"
    assert picture.size == (1024, 768)
    assert ImageChops.difference(without_live_parts(picture), without_live_parts(screen)).getbbox() is None
