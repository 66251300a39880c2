"""Cuts Debian's fonts down to what the firmware shows.

    make_fonts.py regular|bold|built-in OUTPUT     a fixed repertoire, so these are made only once
    make_fonts.py list OUTPUT STRING_FILE...       the characters that the strings use beyond that repertoire
    make_fonts.py cjk OUTPUT LIST                  the font of those characters

The list is rewritten only when it changes, so most edits of a string file make no font at all.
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


def subset(font, codes, hinting):
    from fontTools.subset import Options, Subsetter

    if missing := sorted(codes - font.getBestCmap().keys()):
        sys.exit("error: no font has a glyph for " + ", ".join(f"{chr(code)} (U+{code:04X})" for code in missing))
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
        text = COMMENT.sub("", Path(file).read_text(encoding="utf-8"))
        codes.update(map(ord, text), (int(digits, 16) for digits in ESCAPE.findall(text)))
    listed = "".join(f"{code:04X}\n" for code in sorted(codes - EUROPEAN - SYMBOLS) if code > 0xFF)
    if not output.exists() or output.read_text() != listed:
        output.write_text(listed)


def make_cjk(output, list_file):
    codes = SYMBOLS | LANGUAGE_NAMES | {int(line, 16) for line in Path(list_file).read_text().split()}
    save(subset(open_font(CJK), codes, hinting=False), output)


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
