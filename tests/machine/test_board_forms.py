"""The board's forms and variables on the real HII database, Config Routing and variable store."""

import re
import struct
from uuid import UUID

from harness.machine import BUILD
from harness.variable_store import GLOBAL

STORED_VARIABLE = struct.Struct("<16sIBBH")  # the header of each variable in variables.bin
KEPT_BY_BOARD = 0
NON_VOLATILE = 1


def board_variables():
    """The variables that the board creates with their defaults: (name, GUID, attributes, defaults)."""
    stored, offset, variables = (BUILD / "assets/variables.bin").read_bytes(), 0, []
    while offset < len(stored):
        guid, attributes, keeper, name_size, size = STORED_VARIABLE.unpack_from(stored, offset)
        offset += STORED_VARIABLE.size
        name = stored[offset : offset + name_size].decode("utf-16-le")
        defaults = stored[offset + name_size : offset + name_size + size]
        offset += name_size + size
        if keeper == KEPT_BY_BOARD:
            variables.append((name, UUID(bytes_le=guid), attributes, defaults))
    return variables


def replace_driver_with_probe(files):
    """The probe takes the place of the driver's image, so that it finds the setup data in its own file."""
    probe = files.pop()
    files[0]["sections"] = probe["sections"] + [s for s in files[0]["sections"] if s["type"] == "freeform"]


def test_the_first_boot_creates_the_variables(machine):
    machine.start().wait_for_log("^Ovani Setup started: EFI_SUCCESS")

    setup, passwords = machine.variables.find("Setup"), machine.variables.find("QuenthVaskSetup")
    assert (len(setup.data), setup.data[450:452]) == (454, b"\x01\x01")
    assert (passwords.attributes, passwords.data) == (3, bytes(80) + b"\x01")
    assert machine.variables.get("Timeout") == b"\x03\x00"
    assert "not all variables" not in machine.log

    expected = board_variables()
    assert len(expected) > 10
    for name, guid, attributes, defaults in expected:
        stored = machine.variables.find(name, None if guid == GLOBAL else guid)  # the overlay holds some global ones
        if attributes & NON_VOLATILE:
            assert stored and (stored.attributes, stored.data) == (attributes, defaults), name


def test_changes_reach_each_kind_of_store_and_the_console_has_every_script(machine):
    machine.build_rom(["board_forms_probe"], replace_driver_with_probe)
    machine.start().wait_for_log("^probe done")

    assert "saved: EFI_SUCCESS, color 05" in machine.log
    assert machine.variables.get("Setup")[4] == 1
    assert machine.variables.get("SetupLedData") == bytes(4)
    assert "16\0".encode("utf-16-le") in machine.variables.get("TuningSettings")
    assert machine.variables.get("SampleAdapter")[0] == 2
    assert re.search("^cells: 8 7 6$", machine.log, re.MULTILINE)
