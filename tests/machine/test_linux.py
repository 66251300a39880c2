"""A real Linux kernel through the POST flow, with a small initramfs of the test's own making.

The kernel is Debian's (the linux-image-amd64 package) and the init is a shell script of busybox-static. The script
reports on the serial console what the operating system sees of the firmware, and asks for the next boots.
"""

import struct
from pathlib import Path
from uuid import UUID

from PIL import Image

from harness.machine import BUILD
from harness.variable_store import BOARD_OVERLAY, GLOBAL

PASSWORDS = UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34")
KERNEL = max(Path("/boot").glob("vmlinuz-*-amd64"))
MODULE = Path("/usr/lib/modules") / KERNEL.name.removeprefix("vmlinuz-") / "kernel/fs/efivarfs/efivarfs.ko"
GLOBAL_SUFFIX = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
COMMAND_LINE = "initrd=\\initrd.img console=ttyS0 quiet loglevel=3 rdinit=/init panic=-1 ovani.stage={}"
SAMPLES = [(x, y) for x in range(20, 409, 40) for y in range(20, 216, 40)]

INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mkdir -p /proc /sys /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
insmod /efivarfs.ko
mount -t efivarfs efivarfs /sys/firmware/efi/efivars
vars=/sys/firmware/efi/efivars
stage=$(sed -n 's/.*ovani.stage=\([a-z]*\).*/\1/p' /proc/cmdline)
echo "ovani: stage $stage"
if [ "$stage" = first ]; then
    bgrt=/sys/firmware/acpi/bgrt
    echo "ovani: bgrt version=$(cat $bgrt/version) type=$(cat $bgrt/type) x=$(cat $bgrt/xoffset) y=$(cat $bgrt/yoffset)"
    image=$bgrt/image
    set -- $(od -An -tu4 -j18 -N8 $image)
    width=$1; height=$2; row=$(( (3 * width + 3) / 4 * 4 ))
    echo "ovani: bgrt image ${width}x${height} $(wc -c < $image) bytes"
    for point in SAMPLES; do
        x=${point%,*}; y=${point#*,}
        echo "ovani: pixel $x,$y $(od -An -tu1 -j$(( 54 + (height - 1 - y) * row + 3 * x )) -N3 $image)"
    done
    echo "ovani: variables $(ls $vars | grep -c -e '^Boot[0-9A-F]*-') boot options, $(ls $vars | grep -c QuenthVaskSetup) password records"
    printf '\007\000\000\000\001\000' > $vars/BootNext-SUFFIX && echo "ovani: BootNext set"
elif [ "$stage" = next ]; then
    printf '\007\000\000\000\001\000\000\000\000\000\000\000' > $vars/OsIndications-SUFFIX && echo "ovani: OsIndications set"
fi
sync
reboot -f
"""


def newc(files):
    """A cpio archive in the "new ASCII" form that the kernel unpacks."""
    archive = b""
    for number, (name, mode, data) in enumerate(files + [("TRAILER!!!", 0, b"")], start=1):
        encoded = name.encode() + b"\0"
        fields = [number, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(encoded), 0]
        header = b"070701" + b"".join(b"%08X" % field for field in fields)
        archive += header + encoded + b"\0" * (-(len(header) + len(encoded)) % 4)
        archive += data + b"\0" * (-len(data) % 4)
    return archive


def initramfs():
    script = INIT.replace("SUFFIX", GLOBAL_SUFFIX).replace("SAMPLES", " ".join(f"{x},{y}" for x, y in SAMPLES))
    return newc([
        ("bin", 0o40755, b""),
        ("bin/busybox", 0o100755, Path("/bin/busybox").read_bytes()),
        ("efivarfs.ko", 0o100644, MODULE.read_bytes()),
        ("init", 0o100755, script.encode()),
    ])


def load_option(path, description, arguments):
    encoded = (description + "\0").encode("utf-16-le")
    return struct.pack("<IH", 1, len(path)) + encoded + path + (arguments + "\0").encode("utf-16-le")


def with_file(path, file_name):
    """The path of a load option with its file node, the last before the end, replaced."""
    nodes, position = [], 0
    while position < len(path):
        kind, subkind, length = struct.unpack_from("<BBH", path, position)
        nodes.append(path[position : position + length])
        position += length
    name = (file_name + "\0").encode("utf-16-le")
    nodes[-2] = struct.pack("<BBH", 4, 4, 4 + len(name)) + name
    return b"".join(nodes)


def expected_logo():
    """The logo as the full-logo mode draws it on a 1024 x 768 screen: 40 % of the width."""
    return Image.open(BUILD / "assets/post_logo.bmp").convert("RGB").resize((409, 216), Image.BILINEAR)


def test_linux_sees_the_logo_and_no_password_and_its_boot_requests_are_obeyed(machine):
    kernel = KERNEL.read_bytes()
    machine.add_disk({"EFI/BOOT/BOOTX64.EFI": kernel, "EFI/OVANI/NEXT.EFI": kernel, "initrd.img": initramfs()})
    machine.build_rom()
    record = bytearray(81)
    record[80] = 2  # the full-screen logo, which the operating system is given
    machine.variables.set("QuenthVaskSetup", PASSWORDS, bytes(record), attributes=3)
    machine.variables.set("Timeout", BOARD_OVERLAY, b"\xff\xff")

    # The first start makes the board's option for the disk, whose path the test's own options take.
    machine.start().wait_for_log(r"POST: waiting")
    machine.stop()
    option = machine.variables.get("Boot0000")
    path_length = struct.unpack_from("<H", option, 4)[0]
    description_end = 6
    while option[description_end : description_end + 2] != b"\0\0":
        description_end += 2
    description_end += 2
    path = option[description_end : description_end + path_length]
    machine.variables.set("Boot0000", GLOBAL, load_option(path, "Linux", COMMAND_LINE.format("first")))
    machine.variables.set("Boot0001", GLOBAL, load_option(with_file(path, "\\EFI\\OVANI\\NEXT.EFI"), "Linux next",
                                                          COMMAND_LINE.format("next")))
    machine.variables.set("BootOrder", GLOBAL, struct.pack("<2H", 0, 1))
    machine.variables.set("Timeout", BOARD_OVERLAY, b"\x00\x00")

    machine.start()
    machine.wait_for_serial(r"ovani: BootNext set", timeout=600)
    serial = machine.serial
    assert "ovani: stage first" in serial
    assert "ovani: bgrt version=1 type=0 x=307 y=185" in serial
    assert "ovani: bgrt image 409x216" in serial
    assert "0 password records" in serial and "ovani: variables 0 boot" not in serial
    # The picture is the logo as drawn: the samples agree with our own scaling, but at the edges of thin lines.
    logo = expected_logo()
    differences, lit = [], 0
    for x, y in SAMPLES:
        blue, green, red = map(int, machine.wait_for_serial(rf"ovani: pixel {x},{y} +(\d+) +(\d+) +(\d+)").groups())
        differences.append(max(abs(a - b) for a, b in zip((red, green, blue), logo.getpixel((x, y)))))
        lit += max(red, green, blue) > 200
    assert lit >= 6 and sum(differences) / len(differences) < 12 and max(differences) < 128

    machine.wait_for_serial(r"ovani: stage next", timeout=600)
    machine.wait_for_serial(r"ovani: OsIndications set", timeout=600)
    machine.wait_for_log(r"Setup opened", timeout=600)
    machine.stop()
    assert machine.variables.get("BootNext") is None
    assert struct.unpack("<Q", machine.variables.get("OsIndications", GLOBAL))[0] & 1 == 0
