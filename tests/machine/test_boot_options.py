"""The boot options that the board makes for its drives."""

import struct
from pathlib import Path

from harness.variable_store import GLOBAL

BOOT_FILE = {"EFI/BOOT/BOOTX64.EFI": b"not a program"}
# Debian's GRUB, as on the sample drives, but going straight back to the boot manager.
GRUB = Path("/usr/lib/grub/x86_64-efi/monolithic/grubx64.efi")
GRUB_THAT_RETURNS = {"EFI/BOOT/BOOTX64.EFI": GRUB.read_bytes(), "EFI/debian/grub.cfg": b"set timeout=0\nmenuentry back { exit }\n"}


def boot_order(machine):
    order = machine.variables.get("BootOrder") or b""
    options = (machine.variables.get(f"Boot{number:04X}") for (number,) in struct.iter_unpack("<H", order))
    return [option[6:].decode("utf-16-le", "ignore").split("\0")[0] for option in options]


def boot(machine):
    machine.start().wait_for_log("^board: ROM dispatched")
    machine.stop()
    return boot_order(machine)


def test_options_follow_the_drives_and_the_order_stays_the_users(machine):
    machine.add_disk(BOOT_FILE)
    machine.add_disk()
    machine.add_stick(BOOT_FILE)
    assert boot(machine) == ["UEFI OS", "UEFI: QEMU USB HARDDRIVE"]

    order = machine.variables.get("BootOrder")
    machine.variables.set("BootOrder", GLOBAL, order[2:] + order[:2])
    assert boot(machine) == ["UEFI: QEMU USB HARDDRIVE", "UEFI OS"]

    machine.sticks.clear()
    assert boot(machine) == ["UEFI OS"]


def test_grub_boots_after_a_broken_option_and_boot_next_goes_first(machine):
    machine.add_disk(BOOT_FILE)
    machine.add_disk(GRUB_THAT_RETURNS)
    machine.start()
    assert machine.wait_for_log(r"^Boot(\S+) returned: (\S+)$").groups() == ("0000", "EFI_NOT_FOUND")
    assert machine.wait_for_log(r"^Boot(\S+) returned: (\S+)$").groups() == ("0001", "EFI_SUCCESS")
    machine.stop()

    machine.variables.set("BootNext", GLOBAL, struct.pack("<H", 1))
    machine.start()
    assert machine.wait_for_log(r"^Booting Boot(\S+): ").groups() == ("0001",)
    machine.wait_for_log(r"^Boot0001 returned: ")
    machine.stop()
    assert machine.variables.get("BootNext") is None
