"""A private QEMU machine, driven over QMP."""

import json
import re
import shutil
import socket
import subprocess
import time
from pathlib import Path
from uuid import NAMESPACE_OID, uuid5

from PIL import Image, ImageChops

from drive_image import Drive
from harness.variable_store import VariableStore
from make_volume import ERASED, Manifest

ROOT = Path(__file__).resolve().parents[3]
BUILD = ROOT / "build"
FIRMWARE = BUILD / "firmware"

PATIENCE = 180  # seconds; only a failing test waits this long
STOP_PATIENCE = 10  # seconds that QEMU is given to end after it is asked to
POLL_INTERVAL = 0.05
CLICK_HOLD = 0.15  # seconds that a click's move and press stand before the next step
TABLET_RANGE = 32768

KEY_NAMES = {"enter": "ret", "del": "delete", "plus": "kp_add", "pageup": "pgup", "pagedown": "pgdn", "space": "spc"}
CHARACTER_KEYS = {
    "\r": "ret",
    " ": "spc",
    ".": "dot",
    "-": "minus",
    "+": "shift+equal",
    "/": "slash",
    "_": "shift+minus",
    ":": "shift+semicolon",
}


def wait_until(condition, what, timeout=PATIENCE):
    """Returns the first true value of `condition`."""
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited in vain for {what}")
        time.sleep(POLL_INTERVAL)
    return value


def replace_the_driver(files):
    """An edit for build_rom: the last probe takes the driver's place and gets its setup data."""
    driver = files.pop(0)
    files[-1]["sections"] += [section for section in driver["sections"] if section["type"] == "freeform"]


class Machine:
    """Prepare the ROM, the variables and the drives, then `start`. All of them survive `stop`."""

    def __init__(self, state):
        self.state = state
        self.rom = state / "board.rom"
        self.disks, self.sticks = [], []
        self.network = "user,restrict=on"
        self.qemu_arguments = []
        self.boot_mode, self.capsule = None, None  # the board's strap, and the capsule of the flash-update mode
        self.launcher = []  # a command to start the machine under, such as one that enters a network namespace
        self._process = None
        shutil.copyfile("/usr/share/OVMF/OVMF_VARS_4M.fd", state / "vars.fd")
        self.variables = VariableStore(state / "vars.fd")

    # Before the start

    def build_rom(self, probes=(), edit=None):
        """The board's ROM with drivers from probes/ behind ours. `edit` may change the list of manifest entries."""
        manifest = Manifest(ROOT / "board/rom.toml", BUILD)
        for probe in probes:
            sections = [{"type": "depex"}, {"type": "pe32", "path": f"firmware/{probe}.efi"}]
            manifest.files.append({"guid": uuid5(NAMESPACE_OID, probe), "type": "driver", "sections": sections})
        if edit:
            edit(manifest.files)
        self.rom.write_bytes(manifest.build().ljust((FIRMWARE / "board.rom").stat().st_size, ERASED))

    def add_disk(self, files=None, **options):
        self.disks.append(Drive.create(self.state / f"disk{len(self.disks)}.img", files, **options))
        return self.disks[-1]

    def add_stick(self, files=None, **options):
        self.sticks.append(Drive.create(self.state / f"usb{len(self.sticks)}.img", files, **options))
        return self.sticks[-1]

    # Power

    def start(self):
        if not self.disks and not self.sticks:
            self.add_disk()  # an empty one keeps the sample drives away
        for stale in ("qmp", "debug.log", "serial.log"):
            (self.state / stale).unlink(missing_ok=True)
        self._log_position = 0
        command = [*self.launcher, ROOT / "tools/machine", "--state", ".", "--headless", "--qmp", "qmp"]
        command += [f"--disk={drive.path}" for drive in self.disks] + [f"--usb={drive.path}" for drive in self.sticks]
        command += [f"--boot-mode={self.boot_mode}"] if self.boot_mode else []
        command += [f"--capsule={self.capsule}"] if self.capsule else []
        command += ["--", "-netdev", f"{self.network},id=net0", *self.qemu_arguments]
        self._process = subprocess.Popen(command, cwd=self.state, stdin=subprocess.DEVNULL)
        self._monitor = self.wait_until(self._connect, "QEMU's monitor")
        self._monitor.readline()
        self.qmp("qmp_capabilities")
        return self

    def stop(self):
        if self._process:
            self._process.terminate()
            try:
                self._process.wait(timeout=STOP_PATIENCE)
            except subprocess.TimeoutExpired:
                # QEMU takes a signal only between turns of its main loop, which a blocked monitor socket can hold up.
                self._process.kill()
                self._process.wait()
            self._process = None

    @property
    def is_running(self):
        return self._process is not None and self._process.poll() is None

    def restart(self):
        self.stop()
        self.start()

    def qmp(self, command, **arguments):
        self._monitor.write(json.dumps({"execute": command, "arguments": arguments}) + "\n")
        self._monitor.flush()
        while "event" in (reply := json.loads(self._monitor.readline())):
            pass
        assert "error" not in reply, reply
        return reply["return"]

    def _connect(self):
        with socket.socket(socket.AF_UNIX) as connection:
            return connection.connect_ex(str(self.state / "qmp")) == 0 and connection.makefile("rw")

    # Waiting

    def wait_until(self, condition, what, timeout=PATIENCE):
        def while_running():
            ended = not self.is_running
            value = condition()
            assert value or not ended, f"QEMU ended while waiting for {what}"
            return value

        return wait_until(while_running, what, timeout)

    @property
    def log(self):
        return self._text("debug.log")

    @property
    def serial(self):
        """The text console, with its escape sequences, and whatever an operating system writes to the port."""
        return self._text("serial.log")

    def wait_for_log(self, pattern, timeout=PATIENCE):
        """The next match of a regular expression in the debug log, behind the one waited for last."""
        search = re.compile(pattern, re.MULTILINE).search
        match = self.wait_until(lambda: search(self._whole_lines(), self._log_position), f"the log line {pattern!r}", timeout)
        self._log_position = match.end()
        return match

    def wait_for_serial(self, pattern, timeout=PATIENCE):
        return self.wait_until(lambda: re.search(pattern, self.serial), f"the console text {pattern!r}", timeout)

    def _whole_lines(self):
        log = self.log
        return log[: log.rfind("\n") + 1]

    def _text(self, name):
        path = self.state / name
        return path.read_text(errors="replace") if path.exists() else ""

    # The screen

    def screenshot(self, name=None):
        """With a name, the picture is also kept as build/screenshots/NAME.png."""
        self.qmp("screendump", filename=str(self.state / "screen.ppm"))
        picture = Image.open(self.state / "screen.ppm").convert("RGB")
        if name:
            (BUILD / "screenshots").mkdir(exist_ok=True)
            picture.save(BUILD / "screenshots" / f"{name}.png")
        return picture

    def wait_for_change(self, before, box=None):
        """Waits until the screen, or the part of it in `box`, differs from the picture `before`."""
        self.wait_until(lambda: differs(before, self.screenshot(), box), "a change on the screen")

    def settled_screen(self, box=None, name=None, looks=5):
        """The screen once it, or the part of it in `box`, is the same several looks in a row."""
        history = []

        def settled():
            history.append(self.screenshot())
            del history[:-looks]
            return len(history) == looks and not any(differs(history[0], later, box) for later in history[1:])

        self.wait_until(settled, "the screen to settle")
        return self.screenshot(name)

    # Input. The setup drops the keys that queue up behind one that is not typed into a field, so wait for the effect
    # of each such key before the next.

    def press(self, key):
        """A key by QEMU's name or one of KEY_NAMES, or several held together: "f10", "shift+tab"."""
        for event in key_events(key):
            self.qmp("input-send-event", events=[event])

    def press_and_settle(self, *keys, box=None):
        """For keys that each change the screen, or the part of it in `box`."""
        for key in keys:
            before = self.screenshot()
            self.press(key)
            self.wait_for_change(before, box)
            self.settled_screen(box, looks=3)

    def type(self, text, box=None):
        self.press_and_settle(*key_names(text), box=box)

    def type_in_bursts(self, text, burst=3, gap=0.3):
        """As a fast typist, a remote console or a paste gives keys: `burst` at once, then a pause. For what reads
        every key. Enter is "\\r" in `text`."""
        keys = list(key_names(text))
        for start in range(0, len(keys), burst):
            if start:
                time.sleep(gap)
            self.press_together(*keys[start : start + burst])

    def press_together(self, *keys):
        """Keys that reach the machine at once, each pressed and let go, as a held key's repeats do."""
        self.qmp("input-send-event", events=[event for key in keys for event in key_events(key)])

    def move_pointer(self, x, y):
        width, height = self.screenshot().size
        self._input("abs", axis="x", value=(2 * x + 1) * TABLET_RANGE // (2 * width))
        self._input("abs", axis="y", value=(2 * y + 1) * TABLET_RANGE // (2 * height))

    def button(self, down, name="left"):
        """`name` is left, right, middle, wheel-up or wheel-down."""
        self._input("btn", down=down, button=name)

    def click(self, x, y, name="left"):
        # The tablet reports its state, not its events: a move, a press and a release that the machine reads at once
        # look like a move alone. Each is held for a while, so that a busy machine reads it.
        self.move_pointer(x, y)
        time.sleep(CLICK_HOLD)
        self.button(True, name)
        time.sleep(CLICK_HOLD)
        self.button(False, name)

    def _input(self, kind, **data):
        self.qmp("input-send-event", events=[{"type": kind, "data": data}])


def key_events(key):
    names = [KEY_NAMES.get(name, name) for name in key.split("+")]
    presses = [(name, True) for name in names] + [(name, False) for name in reversed(names)]
    return [{"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": name}}} for name, down in presses]


def key_names(text):
    return (CHARACTER_KEYS.get(c, f"shift+{c.lower()}" if c.isupper() else c) for c in text)


def differs(a, b, box=None):
    return a.size != b.size or ImageChops.difference(a.crop(box), b.crop(box)).getbbox() is not None
