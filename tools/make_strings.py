r"""Compiles a folder of UTF-8 language files into HII string packages and headers of named string ids.

Each file is named after its language code. en-US.txt decides the names and ids:

    # A comment.
    [boxes 100]               a section: its header is boxes.h, and its ids count up from 100
    Yes = "Yes"               the constant kYes; the text is a JSON string, so \n and \u001b work
    LedButton@549 = "LED"     a pinned id, which does not move the count

Id 1 is the language's own name. With --language-names, each language's name also gets an id of its own after the
highest, with the same text in every package, and the header language_names.h lists them by language code. A translation gives names and texts in any order and may leave texts out, which then
stay English. Its format arguments must be the English ones, in the same order, read as the firmware's formatter reads
them (platform/base/format.cpp): a lone "%" before any other character takes an argument too.
"""

import argparse
import json
import re
import struct
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

BASE_LANGUAGE = "en-US"
LANGUAGE_NAME_ID = 1
PACKAGE_STRINGS, PACKAGE_END = 0x04, 0xDF
BLOCK_END, BLOCK_UCS2, BLOCK_SKIP = 0x00, 0x14, 0x21

SECTION = re.compile(r"\[(\w+)(?: (\d+))?\]")
ENTRY = re.compile(r'(\w+)(?:@(\d+))? *= *(".*")')
# As the firmware's formatter reads a conversion: flags, width, precision, size prefixes, and any one character. "%%"
# and a "%" at the very end print a percent sign.
FORMAT_ARGUMENT = re.compile(r"%(?:%|\Z|-?0?(?:\*|\d*)(?:\.(?:\*|\d*))?[lL]*.?)", re.DOTALL)


@dataclass
class Entry:
    section: str
    name: str
    id: int
    text: str
    place: str


def fail(place, message):
    sys.exit(f"{place}: error: {message}")


def read_entries(path):
    """The entries of one language file by name."""
    entries = {}
    section, next_id = None, LANGUAGE_NAME_ID
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        line, place = line.strip(), f"{path}:{number}"
        if not line or line.startswith("#"):
            continue
        if match := SECTION.fullmatch(line):
            section, next_id = match[1], int(match[2] or next_id)
            continue
        match = ENTRY.fullmatch(line) or fail(place, 'expected [section id] or Name = "text"')
        name, pinned_id, literal = match.groups()
        if name in entries:
            fail(place, f"{name} is already defined at {entries[name].place}")
        try:
            text = json.loads(literal)
        except ValueError as error:
            fail(place, f"bad text: {error}")
        if any(ord(character) > 0xFFFF for character in text):
            fail(place, "the text has a character beyond UCS-2")
        entries[name] = Entry(section, name, int(pinned_id or next_id), text, place)
        next_id += not pinned_id
    return entries


def check_ids(base):
    owners = {}
    for entry in base.values():
        if not entry.section or not 0 < entry.id <= 0xFFFF:
            fail(entry.place, "a text needs a section and an id from 1 to 65535")
        if owners.setdefault(entry.id, entry) is not entry:
            fail(entry.place, f"id {entry.id} is taken by {owners[entry.id].name}")


def format_arguments(text):
    return [found for found in FORMAT_ARGUMENT.findall(text) if found not in ("%%", "%")]


def texts_by_id(base, translation):
    texts = {entry.id: entry.text for entry in base.values()}
    for entry in translation.values():
        original = base.get(entry.name) or fail(entry.place, f"{entry.name} is not in {BASE_LANGUAGE}")
        if (theirs := format_arguments(entry.text)) != (ours := format_arguments(original.text)):
            fail(entry.place, f"the format arguments of {entry.name} are {' '.join(theirs) or 'none'}, "
                 f"and in {BASE_LANGUAGE} {' '.join(ours) or 'none'}")
        texts[original.id] = entry.text
    return texts


def add_language_names(base, packages_texts):
    """Each language's name under one id in every package, so that every language can show every language's name."""
    first = max(entry.id for entry in base.values()) + 1
    codes = sorted(packages_texts)
    names = {code: packages_texts[code][LANGUAGE_NAME_ID] for code in codes}
    for texts in packages_texts.values():
        texts.update({first + index: names[code] for index, code in enumerate(codes)})
    return [(code, first + index) for index, code in enumerate(codes)]


def language_names_header(namespace, names):
    rows = "".join(f'    {{"{code}", {string_id}}},\n' for code, string_id in names)
    return (
        f"// Generated: the id of each language's name, the same text in every language.\n#pragma once\n\n"
        f'#include "platform/uefi/types.h"\n\nnamespace {namespace} {{\n\n'
        f"struct LanguageName {{\n    const char* code;\n    efi::StringId id;\n}};\n\n"
        f"inline constexpr LanguageName kLanguageNames[] = {{\n{rows}}};\n\n}}  // namespace {namespace}\n"
    )


def package(kind, body):
    return struct.pack("<I", kind << 24 | len(body) + 4) + body


def string_package(language, texts):
    blocks, next_id = bytearray(), 1
    for string_id, text in sorted(texts.items()):
        if string_id > next_id:
            blocks += struct.pack("<BH", BLOCK_SKIP, string_id - next_id)
        blocks += bytes([BLOCK_UCS2]) + (text + "\0").encode("utf-16-le")
        next_id = string_id + 1
    code = language.encode() + b"\0"
    layout = struct.Struct("<II32xH")  # header size, offset of the blocks, language window, id of the name
    header_size = 4 + layout.size + len(code)
    header = layout.pack(header_size, header_size, LANGUAGE_NAME_ID) + code
    return package(PACKAGE_STRINGS, header + blocks + bytes([BLOCK_END]))


def package_list(guid, packages):
    body = packages + package(PACKAGE_END, b"")
    return guid.bytes_le + struct.pack("<I", 20 + len(body)) + body


def header(namespace, entries):
    constants = "".join(f"inline constexpr efi::StringId k{entry.name} = {entry.id};\n" for entry in entries)
    return (
        f"// Generated from {BASE_LANGUAGE}.txt.\n#pragma once\n\n"
        f'#include "platform/uefi/types.h"\n\nnamespace {namespace} {{\n\n{constants}\n}}  // namespace {namespace}\n'
    )


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=Path)
    parser.add_argument("--output", type=Path, required=True, help="the packages, one after the other")
    parser.add_argument("--package-list", type=uuid.UUID, help="wrap them in a package list with this GUID")
    parser.add_argument("--headers", type=Path, required=True)
    parser.add_argument("--namespace", required=True)
    parser.add_argument("--language-names", action="store_true", help="give each language's name an id of its own")
    arguments = parser.parse_args()

    languages = {path.stem: read_entries(path) for path in sorted(arguments.folder.glob("*.txt"))}
    base = languages.pop(BASE_LANGUAGE)
    check_ids(base)

    texts = {BASE_LANGUAGE: texts_by_id(base, {})}
    texts.update({language: texts_by_id(base, translation) for language, translation in languages.items()})
    if arguments.language_names:
        names = add_language_names(base, texts)
        header_text = language_names_header(arguments.namespace, names)
        write_if_changed(arguments.headers / "language_names.h", header_text.encode())
    packages = b"".join(string_package(language, language_texts) for language, language_texts in texts.items())
    if arguments.package_list:
        packages = package_list(arguments.package_list, packages)
    write_if_changed(arguments.output, packages)

    for section in {entry.section for entry in base.values()}:
        entries = [entry for entry in base.values() if entry.section == section]
        write_if_changed(arguments.headers / f"{section}.h", header(arguments.namespace, entries).encode())


if __name__ == "__main__":
    main()
