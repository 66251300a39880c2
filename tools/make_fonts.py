"""Cuts Debian's fonts down to what the firmware shows.

    make_fonts.py regular|bold|built-in OUTPUT     a fixed repertoire, so these are made only once
    make_fonts.py list OUTPUT STRING_FILE...       the characters that the strings use beyond that repertoire
    make_fonts.py cjk OUTPUT LIST STRING_FILE...   the font of those characters

The list is rewritten only when it changes, so most edits of a string file make no font at all. A character that the
strings use and no font has stops the build, with the places that use it; the string files are read only for that.
"""

import re
import sys
from pathlib import Path

FONTS = Path("/usr/share/fonts/truetype")
REGULAR = FONTS / "open-sans/OpenSans-Regular.ttf"
BOLD = FONTS / "open-sans/OpenSans-Semibold.ttf"
CJK = FONTS / "wqy/wqy-microhei.ttc"


def characters(*ranges):
    return {code for first, last in ranges for code in range(first, last + 1)}


LATIN_1 = characters((0x20, 0x7E), (0xA0, 0xFF))
LATIN_EXTENDED_A = characters((0x100, 0x17F))
CYRILLIC = characters((0x400, 0x45F), (0x490, 0x491))
PUNCTUATION = set(map(ord, "–—‘’‚“”„•…‹›€№™−≤≥"))
EUROPEAN = LATIN_1 | LATIN_EXTENDED_A | CYRILLIC | PUNCTUATION
SYMBOLS = set(map(ord, "←↑→↓▲▼●○■□℃"))
LANGUAGE_NAMES = set(map(ord, "繁體简体中文日本語한국어"))  # a platform may offer languages that the strings lack

# The layouts are made for a narrow face in lines 4 pixels higher than the text size.
WIDTH = 0.9
ASCENT, DESCENT = 0.95, 0.25

COMMENT = re.compile(r"^#.*", re.MULTILINE)
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})")


def open_font(path):
    from fontTools.ttLib import TTFont  # slow to import, and `list` runs often

    return TTFont(path, fontNumber=0, recalcTimestamp=False)


def string_characters(text):
    text = COMMENT.sub("", text)
    return {*map(ord, text), *(int(digits, 16) for digits in ESCAPE.findall(text))}


def fail_without_glyphs(missing, font_name, string_files=()):
    """Stops the build for the characters that FONT_NAME lacks, at each line of the strings that uses one."""
    errors = []
    for file in string_files:
        for number, line in enumerate(Path(file).read_text(encoding="utf-8").split("\n"), 1):
            if lacking := sorted(string_characters(line) & missing):
                named = ", ".join(f"{chr(code)} (U+{code:04X})" for code in lacking)
                errors.append(f"{file}:{number}: error: no glyph in {font_name} for {named}")
    if not errors:
        errors = [f"error: no glyph in {font_name} for " + ", ".join(f"U+{code:04X}" for code in sorted(missing))]
    sys.exit("\n".join(errors))


def subset(font, codes, hinting, string_files=()):
    from fontTools.subset import Options, Subsetter

    if missing := codes - font.getBestCmap().keys():
        fail_without_glyphs(missing, "the fonts of the graphical setup", string_files)
    options = Options(hinting=hinting, layout_features=[], notdef_outline=True)
    options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "LTSH", "VDMX", "hdmx", "kern", "vhea", "vmtx"]
    subsetter = Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    return font


def condense(font):
    """Narrows the outlines. Their hints stay good, because FreeType applies them only vertically."""
    for name in font.getGlyphOrder():
        glyph = font["glyf"][name]
        if glyph.isComposite():
            for component in glyph.components:
                component.x = round(component.x * WIDTH)
        elif glyph.numberOfContours:
            glyph.coordinates.scale((WIDTH, 1))
            glyph.coordinates.toInt()
        font["hmtx"][name] = tuple(round(metric * WIDTH) for metric in font["hmtx"][name])
    return font


def save(font, output):
    em, lines = font["head"].unitsPerEm, font["hhea"]
    lines.ascent, lines.descent, lines.lineGap = round(ASCENT * em), -round(DESCENT * em), 0
    font.save(output)


def write_list(output, string_files):
    codes = set()
    for file in string_files:
        codes |= string_characters(Path(file).read_text(encoding="utf-8"))
    listed = "".join(f"{code:04X}\n" for code in sorted(codes - EUROPEAN - SYMBOLS) if code > 0xFF)
    if not output.exists() or output.read_text() != listed:
        output.write_text(listed)


def read_list(list_file):
    return {int(line, 16) for line in Path(list_file).read_text().split()}


def make_cjk(output, list_file, *string_files):
    codes = SYMBOLS | LANGUAGE_NAMES | read_list(list_file)
    save(subset(open_font(CJK), codes, hinting=False, string_files=string_files), output)


def main():
    command, output, *inputs = sys.argv[1:]
    if command == "list":
        write_list(Path(output), inputs)
    elif command == "cjk":
        make_cjk(output, *inputs)
    else:
        fonts = {"regular": (REGULAR, EUROPEAN), "bold": (BOLD, EUROPEAN), "built-in": (REGULAR, LATIN_1)}
        source, codes = fonts[command]
        save(condense(subset(open_font(source), codes, hinting=True)), output)


if __name__ == "__main__":
    main()
