"""The engine's start-up, and its parser over form sets that nobody here wrote: those of OVMF's own drivers."""

import re

from harness.machine import replace_the_driver

SETUP_DATA = "FE612B72-203C-47B1-8560-A66D946EB371"


def is_setup_data(section):
    return section.get("guid") == SETUP_DATA


def test_start_up_installs_the_protocols_and_replaces_the_form_browser(machine):
    machine.build_rom(["protocols_probe"])
    assert machine.start().wait_for_log("^protocols: (.*)")[1] == "1 POST, 1 logo, 1 browser, on one handle"


def test_nothing_is_installed_without_the_setup_data(machine):
    def drop_setup_data(files):
        files[0]["sections"] = [section for section in files[0]["sections"] if not is_setup_data(section)]

    machine.build_rom(["protocols_probe"], drop_setup_data)
    assert machine.start().wait_for_log("^protocols: (.*)")[1] == "0 POST, 0 logo, 1 browser, apart"
    assert "Ovani Setup started: EFI_NOT_FOUND" in machine.log


def test_the_tables_follow_the_form_sets_of_ovmf(machine):
    machine.build_rom(["forms_probe"], replace_the_driver)
    machine.start().wait_for_log("^probe done")

    def top_pages(stage):
        rows = re.findall(rf"^{stage}: '(.*)' has (\d+) controls, (\d+) faults", machine.log, re.MULTILINE)
        controls = {title: int(count) for title, count, _ in rows}
        assert len(controls) == len(rows), "a form set is listed twice"
        assert f"{stage}: count {len(rows)}\n" in machine.log
        assert all(faults == "0" for _, _, faults in rows)
        return controls

    parsed = top_pages("parsed")
    work = re.search(r"^expressions: the largest took (\d+) of (\d+)$", machine.log, re.MULTILINE)
    largest, budget = map(int, work.groups())
    assert 0 < largest < budget / 100, "the platform's conditions come near the work that one may do"
    for name in ["OVMF Platform", "Secure Boot", "RAM Disk", "iSCSI", "IPv4 Network", "IPv6 Network", "VLAN"]:
        assert parsed[f"{name} Configuration"] > 0

    # Adding a VLAN updates that form set, and makes the network drivers withdraw and publish theirs.
    updated = top_pages("updated")
    assert "the new VLAN is listed" in machine.log
    assert updated == parsed | {"VLAN Configuration": parsed["VLAN Configuration"] + 1}

    assert updated.keys() - top_pages("removed").keys() == {"RAM Disk Configuration"}
    assert top_pages("added") == updated
