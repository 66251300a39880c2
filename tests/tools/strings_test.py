"""The build stops on a translation whose format arguments are not the English ones, and on a character that the
fonts cannot draw."""

import subprocess
import sys
from pathlib import Path

import pytest

TOOLS = Path(__file__).resolve().parents[2] / "tools"
ENGLISH = r'''[language 1]
LanguageName = "English"
[texts 10]
Version = "Version %x.%02x"
Progress = "Progress: %d%%"
Saved = "Saved %s (%r)."
Plain = "Nothing to fill in"
'''


def run(*arguments):
    return subprocess.run([sys.executable, *map(str, arguments)], capture_output=True, text=True)


def compile_strings(folder, translation, *options):
    folder.mkdir(exist_ok=True)
    (folder / "en-US.txt").write_text(ENGLISH, encoding="utf-8")
    (folder / "de-DE.txt").write_text('LanguageName = "Deutsch"\n' + translation, encoding="utf-8")
    return run(TOOLS / "make_strings.py", folder, "--output", folder / "out.hii", "--headers", folder / "headers",
               "--namespace", "test", *options)


@pytest.mark.parametrize("translation", [
    'Version = "Version %x.%02x"\nProgress = "Fortschritt: %d %%"\nSaved = "%s gespeichert (%r)."',
    'Plain = "Nichts auszufüllen, 100 %"',  # a percent sign at the very end prints as one
])
def test_a_translation_with_the_english_arguments_compiles(tmp_path, translation):
    result = compile_strings(tmp_path / "strings", translation)
    assert result.returncode == 0, result.stderr
    assert (tmp_path / "strings/headers/texts.h").read_text().count("kVersion = 10;") == 1


def test_each_language_is_named_under_one_id_in_every_language(tmp_path):
    result = compile_strings(tmp_path / "strings", "", "--language-names")
    assert result.returncode == 0, result.stderr
    header = (tmp_path / "strings/headers/language_names.h").read_text()
    assert '{"de-DE", 14},' in header and '{"en-US", 15},' in header
    packages = (tmp_path / "strings/out.hii").read_bytes()
    # Its own name as string 1 of its package, and under the new id in both packages.
    assert packages.count("Deutsch\0".encode("utf-16-le")) == 3
    assert packages.count("English\0".encode("utf-16-le")) == 3


@pytest.mark.parametrize("translation, arguments", [
    ('Version = "Version %02x.%x"', "%02x %x"),  # swapped
    ('Version = "Version %x"', "%x"),  # one missing
    ('Version = "Version %x.%2x"', "%x %2x"),  # another width
    ('Progress = "%d % fertig"', "%d % "),  # the formatter takes "% " for an argument
    ('Saved = "%a gespeichert (%r)."', "%a %r"),  # another kind
    ('Plain = "Nichts für %s"', "%s"),
])
def test_a_translation_with_other_arguments_stops_the_build(tmp_path, translation, arguments):
    result = compile_strings(tmp_path / "strings", translation + "\n")
    assert result.returncode != 0
    assert f"de-DE.txt:2: error: the format arguments of" in result.stderr
    assert f"are {arguments}, and in en-US" in result.stderr


def test_a_character_without_a_glyph_stops_the_fonts(tmp_path):
    strings = tmp_path / "de-DE.txt"
    strings.write_text('# \ue001 in a comment is never drawn\nFine = "Größe 中"\nBad = "Privat \\ue000"\n',
                       encoding="utf-8")
    listed = tmp_path / "characters.txt"
    assert run(TOOLS / "make_fonts.py", "list", listed, strings).returncode == 0
    assert listed.read_text().split() == ["4E2D", "E000"]

    graphical = run(TOOLS / "make_fonts.py", "cjk", tmp_path / "cjk.ttf", listed, strings)
    console = run(TOOLS / "make_console_font.py", tmp_path / "console.hii", listed, strings)
    for result, font in ((graphical, "the fonts of the graphical setup"), (console, "the console font")):
        assert result.returncode != 0
        assert result.stderr.strip() == f"{strings}:3: error: no glyph in {font} for \ue000 (U+E000)"


def test_the_fonts_are_made_when_every_character_has_a_glyph(tmp_path):
    strings = tmp_path / "ja-JP.txt"
    strings.write_text('Fine = "保存して終了 → Выход"\n', encoding="utf-8")
    listed = tmp_path / "characters.txt"
    assert run(TOOLS / "make_fonts.py", "list", listed, strings).returncode == 0
    for result in (run(TOOLS / "make_fonts.py", "cjk", tmp_path / "cjk.ttf", listed, strings),
                   run(TOOLS / "make_console_font.py", tmp_path / "console.hii", listed, strings)):
        assert result.returncode == 0, result.stderr
    assert (tmp_path / "cjk.ttf").stat().st_size > 0 and (tmp_path / "console.hii").stat().st_size > 0
