"""Renders a folder of SVG drawings and packs them by id into an image package: make_artwork.py FOLDER OUTPUT CACHE

A drawing is rendered at its own size, once for each id that it names in a comment. A style sheet after the id makes a
variant of the drawing, and in a range of ids $n counts the frames from 0:

    <!-- image 522 -->
    <!-- image 523: svg { color: #1cecfe } -->
    <!-- image 1839..1844: #blades { transform: rotate($n*12deg) } -->

board/image_package.h describes the package.
"""

import hashlib
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SIGNATURE = b"OIMG"
HEADER = struct.Struct("<4sI")
ENTRY = struct.Struct("<III")

DECLARATION = re.compile(r"<!--\s*image (\d+)(?:\.\.(\d+))?\s*(?::(.*?))?-->", re.DOTALL)
FRAME_NUMBER = re.compile(r"\$n(?:\*(-?[\d.]+))?")


def fail(path, message):
    sys.exit(f"{path}: error: {message}")


def variants(path):
    """Yields (id, SVG text) for each picture of one drawing."""
    text = path.read_text(encoding="utf-8")
    declarations = DECLARATION.findall(text)
    if not declarations:
        fail(path, "no <!-- image ID --> comment")
    body, end_tag, _ = DECLARATION.sub("", text).rpartition("</svg>")
    for first, last, style in declarations:
        for frame, image_id in enumerate(range(int(first), int(last or first) + 1)):
            sheet = FRAME_NUMBER.sub(lambda match: f"{frame * float(match[1] or 1):g}", style)
            yield image_id, f"{body}<style>{sheet}</style>{end_tag}"


def collect(folder):
    """(path, SVG text) by id."""
    pictures = {}
    for path in sorted(folder.rglob("*.svg")):
        for image_id, svg in variants(path):
            if not 0 < image_id <= 0xFFFF:
                fail(path, f"image {image_id} is not within 1..65535")
            if image_id in pictures:
                fail(path, f"image {image_id} is also in {pictures[image_id][0]}")
            pictures[image_id] = path, svg
    return dict(sorted(pictures.items()))


def render(path, svg, cache):
    cached = cache / f"{hashlib.sha256(svg.encode()).hexdigest()}.png"
    if cached.exists():
        return cached.read_bytes()
    result = subprocess.run(["rsvg-convert"], input=svg.encode(), capture_output=True)
    if result.returncode:
        fail(path, result.stderr.decode().strip())
    cached.write_bytes(result.stdout)
    return result.stdout


def pack(images):
    """Equal pictures share their bytes."""
    directory, data, offsets = b"", b"", {}
    for image_id, image in images.items():
        if image not in offsets:
            offsets[image] = HEADER.size + ENTRY.size * len(images) + len(data)
            data += image
        directory += ENTRY.pack(image_id, offsets[image], len(image))
    return HEADER.pack(SIGNATURE, len(images)) + directory + data


def main():
    folder, output, cache = map(Path, sys.argv[1:])
    cache.mkdir(parents=True, exist_ok=True)
    pictures = collect(folder)
    drawings = {svg: path for path, svg in pictures.values()}
    with ThreadPoolExecutor() as pool:
        rendered = dict(zip(drawings, pool.map(lambda svg: render(drawings[svg], svg, cache), drawings)))
    output.write_bytes(pack({image_id: rendered[svg] for image_id, (_, svg) in pictures.items()}))


if __name__ == "__main__":
    main()
