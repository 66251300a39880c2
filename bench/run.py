"""Boots each benchmark driver under QEMU and prints its lines "name value limit". Fails when a value is over."""

import re
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path[:0] = [str(HERE.parent / "tests/machine"), str(HERE.parent / "tools")]

from harness.machine import Machine

RESULT = re.compile(r"^bench: (\S+) (\S+) (\S+)$", re.MULTILINE)


def measure(driver):
    with tempfile.TemporaryDirectory(prefix="ovani-") as state:
        machine = Machine(Path(state))
        machine.build_rom([driver])
        try:
            machine.start().wait_for_log("^bench: done")
            return RESULT.findall(machine.log)
        finally:
            machine.stop()


def main():
    results = [result for source in sorted(HERE.glob("*_bench.cpp")) for result in measure(source.stem)]
    for result in results:
        print(*result)
    if over := [name for name, value, limit in results if float(value) > float(limit)]:
        sys.exit("over the limit: " + ", ".join(over))


if __name__ == "__main__":
    main()
