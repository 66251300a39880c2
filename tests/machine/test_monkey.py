"""A monkey at the real machine's keyboard and tablet: random keys and clicks from a seed, from POST on, with no fault
and no hang. Whatever the keys lead to, a save and reset, a boot that finds nothing, a dialog, the monkey goes on.

The short run is part of the tests. OVANI_MACHINE_MONKEY_ACTIONS and OVANI_MACHINE_MONKEY_SEED set its length and
seed (`make monkey-machine` runs 2,000); a failure names the seed and the step.
"""

import os
import random
import time

from harness.machine import differs
from harness.variable_store import PASSWORDS

ACTIONS = int(os.environ.get("OVANI_MACHINE_MONKEY_ACTIONS", "150"))
SEED = int(os.environ.get("OVANI_MACHINE_MONKEY_SEED", "21"))
CHECK_EVERY = 100
FAULTS = ("Fatal error:", "!!!! X64 Exception", "ASSERT [")
PAUSE = 0.04  # seconds between actions; setup drops a key that queues up behind another

NAVIGATION = ["up", "down", "left", "right", "up", "down", "ret", "ret", "tab", "shift+tab", "home", "end",
              "pgup", "pgdn", "insert", "delete", "esc", "backspace", "kp_add", "minus", "spc"]
MODIFIERS = ["", "", "", "", "shift+", "ctrl+", "alt+"]
CHARACTERS = [*"abcdefghijklmnopqrstuvwxyz0123456789", "dot", "slash", "comma", "semicolon"]
# Keys that must change the screen of a live machine sooner or later, whatever it shows.
WAKING_KEYS = ["down", "up", "right", "esc", "ret", "tab", "left", "f7", "esc", "down"]


class Monkey:
    def __init__(self, machine, seed):
        self.machine, self.random = machine, random.Random(seed)
        self.width, self.height = machine.screenshot().size

    def act(self):
        roll = self.random.randrange(100)
        if roll < 45:
            key = self.random.choice(NAVIGATION)
            self.machine.press(self.random.choice(MODIFIERS) + key if self.random.randrange(8) == 0 else key)
        elif roll < 60:
            self.machine.press(self.random.choice(CHARACTERS))
        elif roll < 68:
            self.machine.press(self.random.choice(MODIFIERS) + f"f{self.random.randint(1, 12)}")
        elif roll < 90:
            self.machine.click(*self.point(), self.random.choice(["left", "left", "left", "right", "wheel-up", "wheel-down"]))
        elif roll < 96:
            self.machine.move_pointer(*self.point())
            self.machine.button(True)
            self.machine.move_pointer(*self.point())
            self.machine.button(False)
        else:
            self.machine.move_pointer(*self.point())
        time.sleep(PAUSE)

    def point(self):
        return self.random.randrange(self.width), self.random.randrange(self.height)


def assert_no_fault(machine, where):
    for fault in FAULTS:
        assert fault not in machine.log, f"{where}: {fault!r} in the debug log"
    assert machine.is_running, f"{where}: QEMU ended"


def assert_alive(machine, where):
    """Some key of a few changes the screen, or the firmware writes to its log, within a minute."""
    deadline = time.monotonic() + 60
    for key in WAKING_KEYS * 3:
        before, log = machine.screenshot(), len(machine.log)
        machine.press(key)
        waited = time.monotonic() + 4
        while time.monotonic() < waited:
            if differs(before, machine.screenshot()) or len(machine.log) != log:
                return
            time.sleep(0.1)
        if time.monotonic() > deadline:
            break
    machine.screenshot(f"monkey-hang-{SEED}")
    raise AssertionError(f"{where}: the machine neither draws nor logs anything in answer to keys")


def test_random_keys_and_clicks_from_post_on_cause_no_fault_and_no_hang(machine):
    machine.build_rom()
    machine.start().wait_for_log(r"^POST: sign-on")
    monkey = Monkey(machine, SEED)
    for step in range(ACTIONS):
        monkey.act()
        if (step + 1) % CHECK_EVERY == 0 or step + 1 == ACTIONS:
            where = f"seed {SEED}, step {step}"
            assert_no_fault(machine, where)
            if "POST: halted, three passwords refused" in machine.log[-2000:]:
                # The monkey set a password that it cannot type again: a stop by design. It starts over without.
                machine.stop()
                machine.variables.delete(*PASSWORDS)
                machine.start().wait_for_log(r"^POST: sign-on")
                continue
            assert_alive(machine, where)
    print(f"setup opened {machine.log.count('Setup opened')} times, POST signed on {machine.log.count('POST: sign-on')} times")
