"""Editing and saving through drivers that nobody here wrote: those of OVMF."""

import re

from harness.machine import replace_the_driver


def test_the_forms_of_ovmf_take_edits_and_are_saved(machine):
    machine.build_rom(["values_probe"], replace_the_driver)
    machine.start().wait_for_log("^probe done")
    steps = re.findall(r"^([a-z ]+): (\w+), changed \[(.*)\]", machine.log, re.MULTILINE)
    assert [step for step, status, _ in steps if status != "EFI_SUCCESS"] == []
    changed = {step: names.split() for step, _, names in steps}

    assert "values changed 0" in machine.log
    assert changed["open"] == changed["close"] == changed["defaults"] == changed["discard"] == []
    # The HTTP boot driver would add a boot option at every save.
    assert "BootOrder" not in changed["save unedited"] + changed["save"] + changed["save defaults"]

    # The IPv4 driver answers CHANGING as unsupported, and reads the four edits back with BrowserCallback.
    address = bytes([10, 0, 2, 20, 255, 255, 255, 0])
    assert any(address in variable.data for variable in machine.variables.all() if variable.name in changed["commit"])
    assert b"iqn.2026-01.test:board" in machine.variables.get("I_NAME")
    assert changed["user defaults"] == ["UserDefaults"]
    # The RAM disk's size is no setting of the board's; the platform driver keeps the resolution it is given.
    assert "Setup" not in changed["disk size"] + changed["disk"]
    # Its own "Commit Changes and Exit" stores the resolution; the save after it has nothing left to write there.
    assert "PlatformConfig" not in changed["save unedited"] + changed["resolution"] + changed["save"]
    assert changed["commit resolution"] == ["PlatformConfig"]
    kept = machine.variables.get("PlatformConfig")

    # The next boot finds the snapshot: another name is typed, and restoring the user's defaults brings back the first.
    machine.restart()
    machine.wait_for_log("^probe done")
    assert re.search(r"^kept resolution: (\d+x\d+)$", machine.log, re.MULTILINE)[1] == "%dx%d" % (
        int.from_bytes(kept[0:4], "little"), int.from_bytes(kept[4:8], "little"))
    assert re.search(r"^other name: EFI_SUCCESS, changed \[I_NAME\]", machine.log, re.MULTILINE)
    # The secure boot driver's values may also have moved since the snapshot. A second restore has nothing to do.
    assert "ISCSI_CONFIG_IFR_NVDATA" in re.search(r"^restore: changed \[(.*)\]", machine.log, re.MULTILINE)[1].split()
    assert re.search(r"^restore again: changed \[\]", machine.log, re.MULTILINE)
    # They also hold the resolution committed before they were stored, the second of the modes.
    assert re.search(r"^save restored: EFI_SUCCESS, changed \[PlatformConfig I_NAME SetUpdateCountVar\]", machine.log,
                     re.MULTILINE)
    assert b"iqn.2026-01.test:board" in machine.variables.get("I_NAME")
    assert machine.variables.get("PlatformConfig")[0:8] == (640).to_bytes(4, "little") + (480).to_bytes(4, "little")
