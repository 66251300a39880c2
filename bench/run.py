"""Boots each benchmark driver under QEMU and prints its lines "name value limit". Fails when a value is over."""

import re
import statistics
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
DRIVER = HERE.parent / "build/firmware/OvaniSetup.efi"
MIB = 1024 * 1024
sys.path[:0] = [str(HERE.parent / "tests/machine"), str(HERE.parent / "tools")]

from harness.machine import Machine
from harness.update_servers import UpdateServers

RESULT = re.compile(r"^bench: (\S+) (\S+) (\S+)$", re.MULTILINE)


def in_place_of_ours(driver):
    def edit(files):
        for file in files:
            for section in file["sections"]:
                for inner in section.get("sections", [section]):
                    if inner.get("path") == "firmware/OvaniSetup.efi":
                        inner["path"] = f"firmware/{driver}.efi"

    return edit


def leave_setup_six_times(machine):
    for opening in range(1, 7):
        machine.wait_for_log("^Setup opened")
        machine.settled_screen()
        if opening == 1:
            # The focus goes down one row and back, from the first row of the main page.
            for key in range(1, 32):
                machine.press("down" if key % 2 else "up")
                machine.wait_for_log(f"^bench: key {key} at rest")
            machine.press("right")  # the main page's clock would draw every second
            machine.wait_for_log("^bench: idle measured")
            for switch in range(1, 19):  # to the easy mode and back
                machine.press("f7")
                machine.wait_for_log(f"^bench: switch {switch} is drawn")
        machine.press_and_settle("esc")  # leave without saving
        machine.press("enter")
        machine.wait_for_log(f"^bench: opening {opening} ")


def leave_each_page(machine):
    for opening in range(1, 7):
        machine.wait_for_log("^Setup opened")
        machine.settled_screen()
        machine.press_and_settle("esc")  # leave without saving
        machine.press("enter")
        machine.wait_for_log(f"^bench: opening {opening} ")


def enter_setup(machine):
    """DEL once POST waits for keys; the bench has set setup to open in the Advanced mode."""
    machine.wait_for_log("^POST: flow started")
    machine.press("del")
    machine.wait_for_log("^Setup opened")
    assert "Setup mode: easy" not in machine.log


# What the host does while a benchmark runs, where it needs a user.
USERS = {"driver_bench": enter_setup, "page_bench": leave_each_page, "setup_bench": leave_setup_six_times}


# What runs once a boot is measured over several boots, on the same variables: the median of each figure counts.
BOOTS = {"driver_bench": 5}


def medians(boots):
    """The figures of several boots, each the median of its values, in the order of the first boot."""
    values = {}
    for results in boots:
        for name, value, limit in results:
            values.setdefault((name, limit), []).append(float(value))
    return [(name, f"{statistics.median(found):.2f}", limit) for (name, limit), found in values.items()]


def measure(driver):
    """The driver bench stands in for ours; the others come behind it."""
    with tempfile.TemporaryDirectory(prefix="ovani-") as state:
        machine = Machine(Path(state))
        if driver == "driver_bench":
            machine.build_rom(edit=in_place_of_ours(driver))
        else:
            machine.build_rom([driver])
        boots = []
        for _ in range(BOOTS.get(driver, 1)):
            try:
                machine.start()
                USERS.get(driver, lambda machine: None)(machine)
                machine.wait_for_log("^bench: done")
                boots.append(RESULT.findall(machine.log))
            finally:
                machine.stop()
        return boots[0] if len(boots) == 1 else medians(boots)


def measure_on_the_network(driver):
    """The network benchmarks download from the test's own server, in a namespace of its own."""
    with tempfile.TemporaryDirectory(prefix="ovani-") as state, UpdateServers(Path(state) / "www") as servers:
        servers.put("/bench/16MiB.bin", bytes(range(256)) * (1 << 16))
        machine = servers.join(Machine(Path(state)))
        machine.build_rom([driver])
        try:
            machine.start().wait_for_log("^bench: done")
            return RESULT.findall(machine.log)
        finally:
            machine.stop()


def main():
    results = []
    for source in sorted(HERE.glob("*_bench.cpp")):
        run = measure_on_the_network if source.stem.startswith("net_") else measure
        results += run(source.stem)
    results.append(("driver_size_mib", f"{DRIVER.stat().st_size / MIB:.3f}", "1.5"))
    for result in results:
        print(*result)
    if over := [name for name, value, limit in results if float(value) > float(limit)]:
        sys.exit("over the limit: " + ", ".join(over))


if __name__ == "__main__":
    main()
