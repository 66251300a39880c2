"""Makes the text console's font, an HII package list with one simple-font package, from Unifont.

    make_console_font.py OUTPUT LIST STRING_FILE...

It holds the European alphabets, the symbols of the text screens, and the further characters that LIST names (see
make_fonts.py). The whole of Unifont would be too slow: the firmware searches it from the start for every character.
A character that the text screen would need and Unifont lacks stops the build; the string files say where it is used.
"""

import struct
import sys
import uuid
from pathlib import Path

from make_fonts import EUROPEAN, LANGUAGE_NAMES, SYMBOLS, characters, fail_without_glyphs, read_list
from make_strings import package, package_list

UNIFONT = Path("/usr/share/unifont/unifont.hex")
LIST_GUID = uuid.UUID("8B5E03D7-2F69-4C14-9A7E-D06C41B8F523")
PACKAGE_SIMPLE_FONT = 0x07
GLYPH_WIDE = 0x02

BOXES_AND_SHAPES = characters((0x2500, 0x25FF))
REPLACEMENT = {0xFFFD}  # drawn for a character that has no glyph

# Unifont is 16 rows high and a cell 19. This puts its letters on the line of the platform's own.
ROWS, ROWS_ABOVE, ROWS_BELOW = 16, 1, 2


def cell(code, rows):
    if code <= 0x259F and code in BOXES_AND_SHAPES:  # lines and blocks must meet those of the next row
        return rows[:1] * ROWS_ABOVE + rows + rows[-1:] * ROWS_BELOW
    return bytes(ROWS_ABOVE) + rows + bytes(ROWS_BELOW)


def main():
    output, listed, *string_files = map(Path, sys.argv[1:])
    needed = EUROPEAN | SYMBOLS | LANGUAGE_NAMES | REPLACEMENT | read_list(listed)
    wanted = needed | BOXES_AND_SHAPES
    found = set()

    narrow, wide = [], []
    for line in UNIFONT.read_text().splitlines():
        code, _, bitmap = line.partition(":")
        if (code := int(code, 16)) not in wanted or code < 0x20:
            continue
        rows = bytes.fromhex(bitmap)
        found.add(code)
        if len(rows) == ROWS:
            narrow.append(struct.pack("<HB", code, 0) + cell(code, rows))
        else:
            wide.append(struct.pack("<HB", code, GLYPH_WIDE) + cell(code, rows[0::2]) + cell(code, rows[1::2]) + bytes(3))

    if missing := needed - found:
        fail_without_glyphs(missing, "the console font", string_files)
    font = struct.pack("<HH", len(narrow), len(wide)) + b"".join(narrow + wide)
    output.write_bytes(package_list(LIST_GUID, package(PACKAGE_SIMPLE_FONT, font)))


if __name__ == "__main__":
    main()
