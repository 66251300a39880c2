"""Drive images with one FAT partition, for the sample drives and the tests.

As a command: drive_image.py IMAGE [NAME_ON_DRIVE=HOST_FILE]...
"""

import struct
import subprocess
import sys
import zlib
from pathlib import Path, PurePosixPath

SECTOR_SIZE = 512
FIRST_SECTOR = 2048
PARTITION_FAT16 = 0x0E


class Drive:
    def __init__(self, path):
        self.path = Path(path)

    @classmethod
    def create(cls, path, files=None, megabytes=64, label="OVANI"):
        """`files` maps paths on the drive, with forward slashes, to their bytes."""
        drive = cls(path)
        sectors = megabytes * 2**20 // SECTOR_SIZE - FIRST_SECTOR
        signature = zlib.crc32(drive.path.name.encode())
        entry = struct.pack("<B3xB3xII", 0x80, PARTITION_FAT16, FIRST_SECTOR, sectors)
        with open(path, "wb") as image:
            image.write(struct.pack("<440xI2x64s2s", signature, entry, b"\x55\xaa"))
            image.truncate(megabytes * 2**20)
        drive._mtools("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-H", str(FIRST_SECTOR), "-v", label, "::")
        for name, data in (files or {}).items():
            drive.write(name, data)
        return drive

    def write(self, name, data):
        existing = self.list()
        for folder in reversed(PurePosixPath(name).parents[:-1]):
            if f"{folder}/" not in existing:
                self._mtools("mmd", f"::/{folder}")
        self._mtools("mcopy", "-o", "-", f"::/{name}", input=data)

    def make_read_only(self, name):
        self._mtools("mattrib", "+r", f"::/{name}")

    def read(self, name):
        return self._mtools("mtype", f"::/{name}")

    def list(self):
        """All paths on the drive; those of folders end with a slash."""
        listing = self._mtools("mdir", "-/", "-b", "::", check=False)  # an empty drive counts as an error
        return [line.removeprefix("::/") for line in listing.decode().splitlines()]

    def _mtools(self, command, *arguments, input=None, check=True):
        partition = f"{self.path}@@{FIRST_SECTOR * SECTOR_SIZE}"
        return subprocess.run([command, "-i", partition, *arguments], input=input, capture_output=True, check=check).stdout


if __name__ == "__main__":
    pairs = (argument.split("=", 1) for argument in sys.argv[2:])
    Drive.create(sys.argv[1], {name: Path(source).read_bytes() for name, source in pairs})
