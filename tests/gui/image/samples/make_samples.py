"""Remakes the sample files with other encoders, and beside each NAME.png: what those libraries decode it to.

The samples are committed, so only this script needs netpbm and libjpeg-turbo-progs.
"""

import io
import subprocess
from pathlib import Path

from PIL import Image, ImageDraw

HERE = Path(__file__).parent
WIDTH, HEIGHT = 37, 21  # neither whole bytes, nor padded rows, nor whole JPEG blocks


def original():
    image = Image.new("RGB", (WIDTH, HEIGHT))
    image.putdata([(40 + 5 * x, 40 + 8 * y, 210 - 4 * x) for y in range(HEIGHT) for x in range(WIDTH)])
    ImageDraw.Draw(image).ellipse((4, 3, 19, 14), fill=(220, 200, 60))
    return image


def encoded(image, format):
    file = io.BytesIO()
    image.save(file, format)
    return file.getvalue()


def run(command, data):
    return subprocess.run(command.split(), input=data, capture_output=True, check=True).stdout


def save(name, data, decoded=None):
    (HERE / name).write_bytes(data)
    if decoded:
        Image.open(io.BytesIO(decoded)).convert("RGB").save(HERE / f"{name}.png")


def main():
    image = original()
    bitmaps = {
        1: encoded(image.convert("1"), "BMP"),
        4: run("ppmtobmp -bpp 4", encoded(image.quantize(16).convert("RGB"), "PPM")),
        8: encoded(image.quantize(200), "BMP"),
        24: encoded(image, "BMP"),
        32: encoded(image.convert("RGBA"), "BMP"),
    }
    for depth, data in bitmaps.items():
        save(f"depth{depth}.bmp", data, data)

    decodable = {
        "444": "-sample 1x1",
        "420": "-sample 2x2",
        "422": "-sample 2x1",
        "440": "-sample 1x2",
        "optimized": "-optimize",
        "restarts": "-sample 1x1 -restart 1B",
    }
    for name, options in decodable.items():
        data = run(f"cjpeg -quality 90 {options}", encoded(image, "PPM"))
        save(f"{name}.jpg", data, run("djpeg -nosmooth", data))

    refused = {"411": "-sample 4x1", **{name: f"-{name}" for name in ("progressive", "arithmetic", "grayscale", "rgb")}}
    for name, options in refused.items():
        save(f"{name}.jpg", run(f"cjpeg {options}", encoded(image, "PPM")))

    save("interlaced.png", run("pnmtopng -interlace", encoded(image, "PPM")))
    save("deep.png", run("pnmtopng -force", run("pamdepth 65535", encoded(image, "PPM"))))
    image.quantize(200).save(HERE / "palette.png")
    image.putalpha(128)
    image.save(HERE / "translucent.png")


if __name__ == "__main__":
    main()
