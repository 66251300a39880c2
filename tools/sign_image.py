"""Keys and signed firmware capsules for the board's flash utility.

    sign_image.py key KEY                       makes an RSA-2048 signing key, unless KEY exists
    sign_image.py public-key KEY OUTPUT         the firmware's form of its public half: modulus, then exponent
    sign_image.py identity OUTPUT MODEL MAJOR MINOR DATE
    sign_image.py capsule MANIFEST OUTPUT --root DIR --key KEY --identity FILE

A capsule is a header (GUID, sizes, the release's identity, the signature) and the firmware volume of the manifest,
with its identity file taken from FILE. The signature covers everything but itself. The private key never leaves
the build folder.
"""

import argparse
import os
import struct
import sys
from pathlib import Path
from uuid import UUID

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_volume import Manifest  # noqa: E402

CAPSULE_GUID = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
IDENTITY_FILE = UUID("6B0E2C41-93D5-4A7F-B8C6-1F54A0D37E92")
IDENTITY = struct.Struct("<40s4s4s16s")
SIGNATURE_SIZE = 256
FIELDS = struct.Struct("<16sIIIHH")  # GUID, header size, flags, image size, image offset, signature size
HEADER_SIZE = FIELDS.size + IDENTITY.size + SIGNATURE_SIZE
SIGNATURE_OFFSET = FIELDS.size + IDENTITY.size


def make_key(path):
    path = Path(path)
    if path.exists():
        return
    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    path.parent.mkdir(parents=True, exist_ok=True)
    pem = key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                            serialization.NoEncryption())
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "wb") as file:
        file.write(pem)


def load_key(path):
    return serialization.load_pem_private_key(Path(path).read_bytes(), password=None)


def public_key_bytes(key):
    numbers = key.public_key().public_numbers()
    return numbers.n.to_bytes(SIGNATURE_SIZE, "big") + numbers.e.to_bytes(4, "big")


def identity_bytes(model, major, minor, date):
    return IDENTITY.pack(model.encode("ascii"), major.encode("ascii"), minor.encode("ascii"), date.encode("ascii"))


def sign(key, volume, identity, flags=0):
    """The capsule of `volume`. `key` None leaves the signature empty."""
    size = HEADER_SIZE + len(volume)
    head = FIELDS.pack(CAPSULE_GUID.bytes_le, HEADER_SIZE, flags, size, HEADER_SIZE, SIGNATURE_SIZE) + identity
    signature = key.sign(head + volume, padding.PKCS1v15(), hashes.SHA256()) if key else bytes(SIGNATURE_SIZE)
    return head + signature + volume


def build_volume(manifest_path, root, identity_path):
    manifest = Manifest(manifest_path, root)
    for entry in manifest.files:
        if UUID(entry["guid"]) == IDENTITY_FILE:
            entry["sections"] = [{"type": "raw", "path": str(Path(identity_path).resolve())}]
    return manifest.build()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("key").add_argument("key", type=Path)
    public = commands.add_parser("public-key")
    public.add_argument("key", type=Path)
    public.add_argument("output", type=Path)
    identity = commands.add_parser("identity")
    for name in ("output", "model", "major", "minor", "date"):
        identity.add_argument(name)
    capsule = commands.add_parser("capsule")
    capsule.add_argument("manifest", type=Path)
    capsule.add_argument("output", type=Path)
    capsule.add_argument("--root", type=Path, required=True)
    capsule.add_argument("--key", type=Path, required=True)
    capsule.add_argument("--identity", type=Path, required=True)
    arguments = parser.parse_args()

    match arguments.command:
        case "key":
            make_key(arguments.key)
        case "public-key":
            arguments.output.write_bytes(public_key_bytes(load_key(arguments.key)))
        case "identity":
            fields = (arguments.model, arguments.major, arguments.minor, arguments.date)
            Path(arguments.output).write_bytes(identity_bytes(*fields))
        case "capsule":
            volume = build_volume(arguments.manifest, arguments.root, arguments.identity)
            arguments.output.write_bytes(sign(load_key(arguments.key), volume, arguments.identity.read_bytes()))


if __name__ == "__main__":
    main()
