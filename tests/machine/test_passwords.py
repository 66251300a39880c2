"""The setup passwords and a locked drive at POST, on the real console."""

from uuid import UUID

import pytest

from harness.machine import FIRMWARE
from test_setup import PASSWORD_FIELDS, enter_by_del, focus_row, open_row, password_fields_alike

PASSWORDS = UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34")
DRIVE = UUID("5E3A9C27-1B84-4F60-A2D9-7C81E0B4F513")
# The password dialog at 1024x768: its Ok without the current password's row, and with it above the other two.
NEW_PASSWORD_OK = (584, 525)
CURRENT_PASSWORD_FIELD = (472, 316, 768, 366)
CHANGE_PASSWORD_OK = (584, 550)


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


def drive_user_password(machine):
    """The drive keeps its passwords in a variable that it writes once the first is set."""
    return (machine.variables.get("SimulatedDriveSecurity", DRIVE) or bytes(33))[:33]


def open_drive_user_password(machine):
    """From the Main tab of the Advanced mode, the dialog of the drive's user password."""
    open_row(machine, "Security")
    open_row(machine, "Ovani Simulated SATA SSD 256GB")
    focus_row(machine, "Set Drive User Password")
    machine.press_and_settle("enter")


def test_a_drive_password_set_in_setup_locks_the_drive_until_two_empty_fields_remove_it(machine):
    prepare(machine)
    machine.start()
    enter_by_del(machine)
    open_drive_user_password(machine)
    for _ in range(2):
        machine.type("Disk77", box=PASSWORD_FIELDS)
        machine.press("tab")
    machine.move_pointer(*NEW_PASSWORD_OK)
    machine.wait_until(lambda: password_fields_alike(machine.screenshot()), "both password fields filled alike")
    machine.click(*NEW_PASSWORD_OK)
    machine.wait_until(lambda: drive_user_password(machine) == b"DISK77".ljust(33, b"\0"), "the drive's password")

    machine.qmp("system_reset")
    machine.wait_for_log(r"POST: drive password prompt")
    machine.settled_screen()
    machine.type("disk77")
    machine.press("enter")
    machine.wait_for_log(r"POST: drive .* unlocked")
    machine.press("del")
    machine.wait_for_log(r"^Setup mode: easy")
    machine.press("f7")
    machine.wait_for_log(r"^Setup mode: advanced")
    open_drive_user_password(machine)
    machine.type("Disk77", box=CURRENT_PASSWORD_FIELD)
    machine.click(*CHANGE_PASSWORD_OK)  # both new fields left empty
    machine.wait_until(lambda: drive_user_password(machine) == bytes(33), "the drive's password removed")
    machine.settled_screen(name="setup-drive-password-removed")

    machine.qmp("system_reset")
    machine.wait_for_log(r"POST: sign-on")
    machine.wait_for_log(r"^modes 1024 wide")  # the started program: the drive asked for nothing
    assert "drive password prompt" not in machine.log[machine.log.rindex("POST: sign-on") :]
    assert "DISK77" not in machine.log.replace("SATA", "")
