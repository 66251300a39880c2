"""The internet update's road over OVMF's network stack, against dnsmasq and nginx in a namespace of their own."""

import random
import struct
import uuid
import re
import tempfile
import time
import zlib
from pathlib import Path

import pytest

from harness.update_servers import UpdateServers
from make_update_archive import make_archive, make_index

INDEX = "/firmware/index/factory/Brask-M100-ORBIT.idx"
NETWORK_STACK = uuid.UUID("D1405D16-7AFC-4695-BB12-41459D3695A2")
UPDATE_REQUEST = uuid.UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7")
IMAGE = random.Random(1401).randbytes(3 << 20)
# The probe connects twice: by fixed address first, then by DHCP.


@pytest.fixture
def servers():
    with tempfile.TemporaryDirectory(prefix="ovani-www-") as root:
        with UpdateServers(Path(root)) as servers:
            yield servers


def publish(servers, versions, image=IMAGE):
    entries = [(version, "15/01/2026", f"\\fw\\bd\\B{version}.zip") for version in versions]
    servers.put(INDEX, make_index(entries))
    for version in versions:
        servers.put(f"/fw/bd/B{version}.zip", make_archive(image if version == max(versions) else b"old",
                                                           f"EFI\\B{version}.cap"))


def stamp_running_version(machine):
    """The ROM says which firmware runs: version 12.00, as the update's image tool stamps a release."""
    identity = machine.state / "identity.bin"
    identity.write_bytes(b"Brask M100-ORBIT".ljust(40, b"\0") + b"12\0\0" + b"00\0\0" + b"01/15/2026".ljust(16, b"\0"))

    def add(files):
        files.append({"guid": "6B0E2C41-93D5-4A7F-B8C6-1F54A0D37E92", "type": "freeform",
                      "sections": [{"type": "raw", "path": str(identity)}]})

    return add


def run(machine, servers):
    machine.build_rom(["internet_update_probe"], stamp_running_version(machine))
    servers.join(machine).start().wait_for_log("^probe done")
    return machine.log


def lines(log, prefix):
    return re.findall(rf"^net: {prefix}(.*)$", log, re.MULTILINE)


# The user's own copy of that release, which only an image that the board has checked may replace.
OWN_COPY = b"the user's own copy"


def test_by_fixed_address_and_by_dhcp_the_newest_image_downloads_and_no_unchecked_copy_reaches_the_stick(machine,
                                                                                                         servers):
    publish(servers, [1301, 1401, 1350])
    stick = machine.add_stick({"B1401.cap": OWN_COPY})
    log = run(machine, servers)
    assert lines(log, "connect ") == ["EFI_SUCCESS "] * 2
    assert lines(log, "offer ") == ["1401 /fw/bd/B1401.zip"] * 2
    assert lines(log, "image ") == [f"{len(IMAGE)} bytes, crc {zlib.crc32(IMAGE):x}"] * 2
    assert stick.read("B1401.cap") == OWN_COPY


def test_the_same_version_is_up_to_date(machine, servers):
    publish(servers, [1200])
    assert lines(run(machine, servers), "result ") == ["4"] * 2


def test_a_missing_index_and_a_damaged_archive_fail_and_leave_no_copy(machine, servers):
    stick = machine.add_stick()
    log = run(machine, servers)
    assert lines(log, "result ") == ["2"] * 2
    machine.stop()

    publish(servers, [1401])
    archive = bytearray(make_archive(IMAGE, "EFI\\B1401.cap"))
    archive[14] ^= 1  # the entry's CRC-32
    servers.put("/fw/bd/B1401.zip", bytes(archive))
    machine.start().wait_for_log("^probe done")
    assert lines(machine.log, "image ") == ["0 bytes, crc 0"] * 2
    assert "B1401.cap" not in stick.list()


def test_a_silent_dns_server_ends_the_bring_up(machine, servers):
    servers.stop_dns()
    log = run(machine, servers)
    assert lines(log, "connect ") == ["EFI_TIMEOUT ovanidns->GetIPbyName = EFI_TIMEOUT"] * 2


def test_a_disabled_network_stack_is_enabled_by_a_reset_and_the_update_then_runs(machine, servers):
    publish(servers, [1401])
    machine.add_stick()
    machine.variables.set("NetworkStackVar", NETWORK_STACK, struct.pack("8B", 0, 0, 0, 0, 0, 0, 0, 0))
    log = run(machine, servers)
    assert lines(log, "the stack is off") == ["; turning it on"]
    assert lines(log, "stack ") == ["on"]  # after the reset
    assert machine.variables.get("NetworkStackVar", NETWORK_STACK)[0] == 1
    assert machine.variables.get("EnterPellUpdate", UPDATE_REQUEST) == b"\x01"
    assert lines(log, "offer ") == ["1401 /fw/bd/B1401.zip"] * 2


@pytest.mark.parametrize("fault", ["cut", "stall"])
def test_a_body_cut_short_or_stalled_fails_in_bounded_time_and_the_next_try_downloads_it(machine, fault):
    """The first answer for the archive stops halfway; the second road's request gets it whole."""
    with tempfile.TemporaryDirectory(prefix="ovani-www-") as root, UpdateServers(Path(root), fault=fault) as servers:
        publish(servers, [1401])
        stick = machine.add_stick({"B1401.cap": OWN_COPY})
        machine.build_rom(["internet_update_probe"], stamp_running_version(machine))
        servers.join(machine).start().wait_for_log("^net: offer ")
        started = time.monotonic()
        machine.wait_for_log("^net: image ")
        assert time.monotonic() - started < 20  # a receive waits 10 s at most
        machine.wait_for_log("^probe done")
    assert lines(machine.log, "image ") == ["0 bytes, crc 0", f"{len(IMAGE)} bytes, crc {zlib.crc32(IMAGE):x}"]
    assert stick.read("B1401.cap") == OWN_COPY
