"""The setup passwords and a locked drive at POST, on the real console."""

from uuid import UUID

import pytest

from harness.machine import FIRMWARE

PASSWORDS = UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34")
DRIVE = UUID("5E3A9C27-1B84-4F60-A2D9-7C81E0B4F513")


def field(text, size):
    return text.encode("utf-16-le").ljust(size, b"\0")


def prepare(machine, user="", administrator=""):
    """Stored as plain upper-case text, which the prompt matches as well as the encoded form."""
    machine.add_disk({"EFI/BOOT/BOOTX64.EFI": (FIRMWARE / "board_probe.efi").read_bytes()})
    machine.build_rom()
    record = field(user, 40) + field(administrator, 40) + b"\x01"
    machine.variables.set("QuenthVaskSetup", PASSWORDS, record, attributes=3)


@pytest.mark.parametrize("typed, level", [("user", 1), ("admin", 2)])
def test_each_password_gives_its_access_level(machine, typed, level):
    prepare(machine, "USER", "ADMIN")
    machine.start().wait_for_log(r"POST: password prompt")
    machine.settled_screen(name=f"post-password-{typed}")
    machine.type(typed)
    machine.press("enter")
    machine.wait_for_log(rf"POST: access level {level}")
    machine.wait_for_log(r"Booting Boot0000")
    assert "USER" not in machine.log and "ADMIN" not in machine.log and typed not in machine.log


def test_a_password_typed_in_bursts_is_accepted(machine):
    prepare(machine, "USER", "ADMIN")
    machine.start().wait_for_log(r"POST: password prompt")
    machine.settled_screen()
    machine.type_in_bursts("admin\r")
    machine.wait_for_log(r"POST: access level 2")
    machine.wait_for_log(r"Booting Boot0000")


def test_the_first_password_does_not_open_setup(machine):
    prepare(machine, "USER", "ADMIN")
    machine.start().wait_for_log(r"POST: password prompt")
    machine.type("user")
    machine.press("enter")
    machine.wait_for_log(r"POST: access level 1")
    machine.press("del")
    machine.wait_for_log(r"Booting Boot0000")
    assert "Setup opened" not in machine.log


def test_three_wrong_passwords_halt_and_boot_nothing(machine):
    prepare(machine, "USER", "ADMIN")
    machine.start().wait_for_log(r"POST: password prompt")
    for attempt in range(3):
        machine.type("wrong")
        machine.press("enter")
        if attempt < 2:
            machine.settled_screen()
            machine.press("enter")  # the message waits for Enter
    machine.wait_for_log(r"POST: halted, three passwords refused")
    machine.press("enter")
    machine.settled_screen(name="post-password-halted")
    assert "Booting" not in machine.log and "Setup opened" not in machine.log and "wrong" not in machine.log


def test_a_locked_drive_is_unlocked_and_frozen_before_the_boot(machine):
    prepare(machine)
    password = b"DRIVE".ljust(33, b"\0")
    machine.variables.set("SimulatedDriveSecurity", DRIVE, password + bytes(33), attributes=3)
    machine.start().wait_for_log(r"POST: drive password prompt")
    machine.settled_screen(name="post-drive-password")
    machine.type("drive")
    machine.press("enter")
    machine.wait_for_log(r"POST: drive .* unlocked")
    machine.wait_for_log(r"^modes 1024 wide")  # the started program, which the disk holds
    log = machine.log
    assert log.index("unlocked") < log.index("simulated drive frozen") < log.index("modes 1024 wide")
    assert "DRIVE" not in log.replace("SATA", "")


def test_a_drive_password_typed_in_bursts_unlocks_the_drive(machine):
    prepare(machine)
    password = b"DRIVE".ljust(33, b"\0")
    machine.variables.set("SimulatedDriveSecurity", DRIVE, password + bytes(33), attributes=3)
    machine.start().wait_for_log(r"POST: drive password prompt")
    machine.settled_screen()
    machine.type_in_bursts("drive\r")
    machine.wait_for_log(r"POST: drive .* unlocked")
    machine.wait_for_log(r"^modes 1024 wide")
