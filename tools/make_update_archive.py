#!/usr/bin/env python3
"""Packs a firmware image as the update server publishes it: a ZIP archive whose first entry is the image, deflated,
and the index entry that names it. `index` joins entries into the board's index file."""

import argparse
import zipfile
from pathlib import Path


def make_archive(image: bytes, entry_name: str) -> bytes:
    """The ZIP's bytes; the image is its only entry."""
    from io import BytesIO

    buffer = BytesIO()
    with zipfile.ZipFile(buffer, "w", compression=zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo(entry_name, date_time=(2026, 1, 15, 0, 0, 0)), image,
                         compress_type=zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def index_entry(version: int, date: str, server_path: str) -> str:
    """`date` is day/month/year; `server_path` the archive's path on the server, such as \\fw\\board\\B1401.zip."""
    return f"<version>\t{version}\r\n<release-date>\t{date}\r\n<path>{server_path}\r\n"


def make_index(entries) -> bytes:
    return ("<update-index>\r\n" + "".join(index_entry(*entry) for entry in entries) + "</update-index>\r\n").encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("image", type=Path)
    parser.add_argument("archive", type=Path)
    parser.add_argument("--entry", help="the name of the image in the archive; the image's own by default")
    parser.add_argument("--index", type=Path, help="also write an index with this one entry")
    parser.add_argument("--version", type=int, default=0)
    parser.add_argument("--date", default="15/01/2026")
    parser.add_argument("--server-path", help="the archive's path on the server, for the index")
    arguments = parser.parse_args()
    arguments.archive.write_bytes(make_archive(arguments.image.read_bytes(), arguments.entry or arguments.image.name))
    if arguments.index:
        path = arguments.server_path or "/" + arguments.archive.name
        arguments.index.write_bytes(make_index([(arguments.version, arguments.date, path)]))


if __name__ == "__main__":
    main()
