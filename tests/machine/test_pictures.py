"""The 2D kit, the decoders and the board's artwork inside the firmware."""

from PIL import Image, ImageChops

from harness.machine import ROOT

SAMPLES = ROOT / "tests/gui/image/samples"
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def largest_difference(screen, x, name):
    expected = Image.open(SAMPLES / name).convert("RGB")
    shown = screen.crop((x, 0, x + expected.width, expected.height))
    return max(high for _, high in ImageChops.difference(shown, expected).getextrema())


def test_pictures_and_text_reach_the_screen(machine):
    names = {"photo.jpg": "420.jpg", "logo.bmp": "depth4.bmp", "invalid.png": "palette.png"}
    files = {name: (SAMPLES / sample).read_bytes() for name, sample in names.items()}
    files["broken.png"] = (SAMPLES / "interlaced.png").read_bytes()[:-40]
    machine.add_stick(files, label="PICTURES")
    machine.build_rom(["pictures_probe"])
    machine.start().wait_for_log("^drawn")

    assert "ideographs: 40 wide" in machine.log
    assert f"PICTURES:logo.bmp: {len(files['logo.bmp'])} bytes" in machine.log
    screen = machine.screenshot("pictures")
    assert largest_difference(screen, 0, "420.jpg.png") <= 5
    assert largest_difference(screen, 50, "depth4.bmp.png") == 0
    assert largest_difference(screen, 100, "palette.png") == 0, "the placeholder stands in for the broken file"
    assert screen.crop((150, 0, 182, 32)).getbbox(), "the cursor of the image package"
    assert screen.crop((0, 50, 200, 75)).getbbox(), "the text"
    assert (screen.getpixel((335, 100)), screen.getpixel((335, 60))) == (WHITE, BLACK), "the bar is turned clockwise"
