"""The boot options that the board makes for its drives."""

import struct

from harness.variable_store import GLOBAL

BOOT_FILE = {"EFI/BOOT/BOOTX64.EFI": b"not a program"}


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
