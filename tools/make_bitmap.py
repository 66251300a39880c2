"""Renders an SVG drawing into a 24-bit BMP for the POST screen: make_bitmap.py DRAWING OUTPUT

The POST screen draws BMP and JPEG only. Transparent parts become black, the colour of the screen behind them.
"""

import io
import subprocess
import sys
from pathlib import Path

from PIL import Image


def main():
    drawing, output = map(Path, sys.argv[1:])
    result = subprocess.run(["rsvg-convert", str(drawing)], capture_output=True)
    if result.returncode:
        sys.exit(f"{drawing}: error: {result.stderr.decode().strip()}")
    picture = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    background = Image.new("RGBA", picture.size, (0, 0, 0, 255))
    Image.alpha_composite(background, picture).convert("RGB").save(output, format="BMP")


if __name__ == "__main__":
    main()
