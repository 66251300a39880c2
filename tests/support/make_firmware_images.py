"""Firmware images for the tests of the image search, the verifier and the update driver, with keys of their own that
are made afresh in the build folder: make_firmware_images.py FOLDER"""

import struct
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from cryptography.hazmat.primitives.asymmetric import rsa  # noqa: E402
from make_volume import file, join_sections, lzma_section, section, volume  # noqa: E402
from sign_image import IDENTITY_FILE, identity_bytes, public_key_bytes, sign  # noqa: E402

DRIVER_FILE = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"
MODEL = "Brask M100-ORBIT"
# Stands for the driver's code: the tests look for these bytes.
DRIVER_CODE = b"MZ update driver" + bytes(range(64))


def driver_file():
    return file(DRIVER_FILE, "driver", join_sections([section("depex", bytes([6, 8])), section("pe32", DRIVER_CODE)]))


def nested_image(identity):
    """The driver inside LZMA inside a volume that a file of the outer volume holds."""
    inner = volume([driver_file()])
    holder = file("3E1C5B7A-0000-4000-8000-000000000001", "volume", lzma_section([section("volume", inner)]))
    return volume([file(str(IDENTITY_FILE), "freeform", section("raw", identity)), holder])


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    key, other = (rsa.generate_private_key(public_exponent=65537, key_size=2048) for _ in range(2))
    identity = identity_bytes(MODEL, "12", "01", "02/20/2026")
    image = nested_image(identity)
    outputs = {
        "public.bin": public_key_bytes(key),
        "nested.fv": image,
        "padded.fv": b"\0" * 4096 + volume([driver_file()]),
        "signed.cap": sign(key, image, identity),
        "other_key.cap": sign(other, image, identity),
        "unsigned.cap": sign(None, image, identity),
        "other_model.cap": sign(key, image, identity_bytes("Brask X900", "12", "01", "02/20/2026")),
        "driver_code.bin": DRIVER_CODE,
    }
    for name, data in outputs.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
