"""Makes a PI firmware volume from a TOML manifest such as board/rom.toml.

    [[file]]
    guid = "..."
    type = "driver"               # or application, freeform, volume; or raw, with a path in place of sections
    sections = [
        { type = "depex" },       # the dependency expression TRUE
        { type = "name", text = "..." },
        { type = "freeform", guid = "...", path = "..." },
        { type = "lzma", sections = [{ type = "pe32", path = "..." }] },    # also raw and volume
    ]
"""

import argparse
import lzma
import struct
import sys
import tomllib
from pathlib import Path
from uuid import UUID

FILE_SYSTEM_2 = UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
LZMA_SECTION = UUID("EE4E5898-3914-4259-9D6E-DC7BD79403CF")

FILE_TYPES = {"raw": 0x01, "freeform": 0x02, "driver": 0x07, "application": 0x09, "volume": 0x0B}
SECTION_TYPES = {"guided": 0x02, "pe32": 0x10, "depex": 0x13, "name": 0x15, "volume": 0x17, "freeform": 0x18, "raw": 0x19}

BLOCK_SIZE = 4096
ERASED = b"\xff"
VOLUME_ATTRIBUTES = 0x0003_0E06  # readable, memory-mapped, erased to ones, aligned to 8
FILE_HAS_CHECKSUM = 0x40
FILE_STATE_VALID = 0xF8
PROCESSING_REQUIRED = 0x01
DEPEND_ON_NOTHING = bytes([0x06, 0x08])  # TRUE END


def padded(data, alignment, filler):
    return data + filler * (-len(data) % alignment)


def size_field(size):
    if size >= 0xFFFFFF:
        raise ValueError("a file or section of 16 MiB or more")
    return size.to_bytes(3, "little")


def section(kind, body):
    return size_field(4 + len(body)) + bytes([SECTION_TYPES[kind]]) + body


def join_sections(sections):
    joined = b""
    for one in sections:
        joined = padded(joined, 4, b"\0") + one
    return joined


def lzma_section(sections):
    plain = join_sections(sections)
    packed = lzma.compress(plain, lzma.FORMAT_ALONE, filters=[{"id": lzma.FILTER_LZMA1, "preset": 1}])
    # Firmware sizes its buffer from the header, where a streaming encoder leaves "unknown".
    packed = packed[:5] + struct.pack("<Q", len(plain)) + packed[13:]
    return section("guided", LZMA_SECTION.bytes_le + struct.pack("<HH", 24, PROCESSING_REQUIRED) + packed)


def file(guid, kind, body):
    def header(header_sum, data_sum, state):
        fields = bytes([header_sum, data_sum, FILE_TYPES[kind], FILE_HAS_CHECKSUM])
        return UUID(str(guid)).bytes_le + fields + size_field(24 + len(body)) + bytes([state])

    return header(-sum(header(0, 0, 0)) & 0xFF, -sum(body) & 0xFF, FILE_STATE_VALID) + body


def volume(files):
    layout = struct.Struct("<16x16sQ4sIHHHxBII8x")
    body = b"".join(padded(one, 8, ERASED) for one in files)
    blocks = -(-(layout.size + len(body)) // BLOCK_SIZE)

    def header(checksum):
        return layout.pack(FILE_SYSTEM_2.bytes_le, blocks * BLOCK_SIZE, b"_FVH", VOLUME_ATTRIBUTES, layout.size,
                           checksum, 0, 2, blocks, BLOCK_SIZE)

    checksum = -sum(word for (word,) in struct.iter_unpack("<H", header(0))) & 0xFFFF
    return padded(header(checksum) + body, BLOCK_SIZE, ERASED)


class Manifest:
    """The entries of a manifest, which a caller may change before it builds. Paths count from `root`."""

    def __init__(self, path, root):
        self.files = tomllib.loads(Path(path).read_text())["file"]
        self.root = Path(root)
        self.inputs = []

    def build(self):
        return volume(self._file(entry) for entry in self.files)

    def _read(self, entry):
        self.inputs.append(self.root / entry["path"])
        return self.inputs[-1].read_bytes()

    def _file(self, entry):
        body = self._read(entry) if entry["type"] == "raw" else join_sections(map(self._section, entry["sections"]))
        return file(entry["guid"], entry["type"], body)

    def _section(self, entry):
        match entry["type"]:
            case "lzma":
                return lzma_section(map(self._section, entry["sections"]))
            case "depex":
                return section("depex", DEPEND_ON_NOTHING)
            case "name":
                return section("name", (entry["text"] + "\0").encode("utf-16-le"))
            case "freeform":
                return section("freeform", UUID(entry["guid"]).bytes_le + self._read(entry))
            case kind:
                return section(kind, self._read(entry))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("manifest", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--root", type=Path, required=True, help="where the manifest's paths start")
    parser.add_argument("--size", type=int, help="fill up to this many bytes, as an erased flash chip")
    parser.add_argument("--depfile", type=Path, help="list the files read, for the build system")
    arguments = parser.parse_args()

    manifest = Manifest(arguments.manifest, arguments.root)
    image = manifest.build()
    size = arguments.size or len(image)
    if len(image) > size:
        sys.exit(f"error: the volume has {len(image)} bytes, and there is room for {size}")
    arguments.output.write_bytes(image.ljust(size, ERASED))
    if arguments.depfile:
        inputs = " ".join(str(path).replace(" ", "\\ ") for path in manifest.inputs)
        arguments.depfile.write_text(f"{arguments.output}: {inputs}\n")


if __name__ == "__main__":
    main()
