"""The board's forms and variables on the real HII database, Config Routing and variable store."""

import re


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


def test_changes_reach_each_kind_of_store_and_the_console_has_every_script(machine):
    machine.build_rom(["board_forms_probe"], replace_driver_with_probe)
    machine.start().wait_for_log("^probe done")

    assert "saved: EFI_SUCCESS, color 05" in machine.log
    assert machine.variables.get("Setup")[4] == 1
    assert machine.variables.get("SetupLedData") == bytes(4)
    assert "16\0".encode("utf-16-le") in machine.variables.get("TuningSettings")
    assert machine.variables.get("SampleAdapter")[0] == 2
    assert re.search("^cells: 8 7 6$", machine.log, re.MULTILINE)
