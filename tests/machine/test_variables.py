"""The variables that the driver and the board read (tests/support/driver_variables.txt), damaged in the real machine's
store: missing, empty, too short and random. POST still signs on, DEL still opens setup, the tabs still show, and a
save still resets into POST.

The tests take a representative set: each damage to every variable at once, and a few variables alone. With
OVANI_VARIABLE_SWEEP=full (`make sweep-machine`) each variable is damaged alone, in each of the four ways.
"""

import os
import random
import re
from pathlib import Path
from uuid import UUID

import pytest

from harness.machine import Machine

LIST = Path(__file__).resolve().parents[1] / "support/driver_variables.txt"
DAMAGES = ("missing", "empty", "too_short", "random")
FAULTS = ("Fatal error:", "!!!! X64 Exception", "ASSERT [")
PASSWORDS = "QuenthVaskSetup"  # random bytes there are passwords, which POST rightly asks for
ALONE = [("Setup", "random"), ("PlatformLang", "random"), ("LumFan", "empty"), (PASSWORDS, "random"),
         ("UserDefaults", "random")]


# The platform under QEMU acts on these before it starts the board, which is a boot option of its own: its boot
# manager follows them, and its Secure Boot refuses the unsigned board under damaged keys. They are the platform's road
# to the driver before they are the driver's, and the host's tests damage them.
PLATFORM_ROAD = {"BootOrder", "Boot0000", "Boot0001", "BootNext", "OsIndications", "SecureBoot", "PK", "KEK", "db", "dbx"}


def listed_variables():
    variables = []
    for line in LIST.read_text().splitlines():
        fields = line.split("#")[0].split()
        if fields and fields[0] not in PLATFORM_ROAD:
            variables.append((fields[0], UUID(fields[1])))
    return variables


VARIABLES = listed_variables()


def cases():
    if os.environ.get("OVANI_VARIABLE_SWEEP") == "full":
        return [pytest.param([name], damage, id=f"{name}-{damage}") for name, _ in VARIABLES for damage in DAMAGES]
    every = [name for name, _ in VARIABLES]
    return [pytest.param([name for name in every if name != PASSWORDS or damage != "random"], damage,
                         id=f"every-{damage}") for damage in DAMAGES] + [
        pytest.param([name], damage, id=f"{name}-{damage}") for name, damage in ALONE]


def use_everything(machine, defaults_first=False):
    """POST signs on, DEL opens setup, the tabs of the advanced mode show, and F10 saves and resets into POST. Random
    settings may break a rule of the forms, which refuse the save until the user mends them: F5's defaults do."""
    machine.wait_for_log(r"^POST: sign-on")
    machine.press("del")
    machine.wait_for_log(r"^Setup opened")
    if re.findall(r"^Setup mode: (easy|advanced)$", machine.log, re.MULTILINE)[-1] == "easy":
        machine.press("f7")
        machine.wait_for_log(r"^Setup mode: advanced")
    machine.settled_screen()
    for _ in range(3):
        machine.press_and_settle("right")
    if defaults_first:
        machine.press_and_settle("f5")
        machine.press("ret")
        machine.settled_screen()
    machine.press("f10")
    machine.settled_screen()
    machine.press("ret")
    machine.wait_for_log(r"^POST: sign-on")
    for fault in FAULTS:
        assert fault not in machine.log


@pytest.fixture(scope="session")
def first_boot_store(tmp_path_factory):
    """The store as the first boot and a save leave it, with every variable of the board made."""
    machine = Machine(tmp_path_factory.mktemp("first-boot"))
    try:
        machine.build_rom()
        machine.start()
        use_everything(machine)
    finally:
        machine.stop()
    return machine.variables.path.read_bytes()


def damaged(value, damage, rng):
    if damage == "empty":
        return b""
    if damage == "too_short":
        return value[: len(value) // 2] if len(value) >= 2 else b"\x00"
    return bytes(rng.randrange(256) for _ in range(len(value) if value else rng.randint(1, 64)))


@pytest.mark.parametrize("names, damage", cases())
def test_a_damaged_variable_leaves_post_and_setup_working(machine, first_boot_store, names, damage):
    machine.variables.path.write_bytes(first_boot_store)
    rng = random.Random(f"{names[0]}-{damage}")
    for name, guid in VARIABLES:
        if name not in names:
            continue
        old = machine.variables.find(name, guid)
        machine.variables.delete(name, guid)
        if damage != "missing":
            attributes = old.attributes if old else 7
            machine.variables.set(name, guid, damaged(old.data if old else b"", damage, rng), attributes)
    machine.build_rom()
    machine.start()
    if names == [PASSWORDS] and damage == "random":
        machine.wait_for_log(r"^POST: password prompt")
        return
    use_everything(machine, defaults_first=damage == "random")
