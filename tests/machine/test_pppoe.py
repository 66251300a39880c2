"""The PPPoE connection against Debian's pppoe-server and pppd in a second machine, joined to ours by a socket
network on loopback: the session with PAP and with CHAP, IPv4 inside it, a wrong password, and no concentrator."""

import re
import socket
import random
import time
import zlib
from uuid import UUID

import pytest

from harness.ppp_peer import CLIENT_ADDRESS, SERVER_ADDRESS, PppPeer
from make_update_archive import make_archive, make_index

PASSWORD = "pass-word"  # the probe's account: ovani, pass-word


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture
def peer(tmp_path):
    """A concentrator, not yet started, and the machine's end of the wire to it."""
    made = []

    def make(machine, probe="pppoe_probe", **options):
        ours, theirs = free_port(), free_port()
        machine.network = f"socket,udp=127.0.0.1:{theirs},localaddr=127.0.0.1:{ours}"
        machine.build_rom([probe])
        made.append(PppPeer(tmp_path, **options))
        made[-1].ports = (theirs, ours)
        return made[-1]

    yield make
    for concentrator in made:
        print(concentrator.log[-3000:])
        concentrator.stop()


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_the_session_comes_up_and_carries_ipv4_in_session_frames(machine, peer, auth):
    concentrator = peer(machine, auth=auth, password=PASSWORD)
    concentrator.start(*concentrator.ports)
    machine.start().wait_for_log("^pppoe: session ")
    assert f"pppoe: session EFI_SUCCESS, address {CLIENT_ADDRESS}, dns {SERVER_ADDRESS}" in machine.log
    concentrator.wait_for("peer: link up")
    concentrator.wait_for("peer: ping ")
    # pppd sees the echo replies only if the filter wrapped them into the session.
    assert "peer: ping answered" in concentrator.log
    assert PASSWORD not in machine.log


def test_a_wrong_password_fails_cleanly(machine, peer):
    concentrator = peer(machine, auth="pap", password="another-word")
    concentrator.start(*concentrator.ports)
    machine.start().wait_for_log("^pppoe: stop ")
    assert "pppoe: session EFI_INVALID_PARAMETER" in machine.log
    assert "PAP_FAIL" in machine.log
    assert PASSWORD not in machine.log and "another-word" not in machine.log
    assert "peer: link up" not in concentrator.log


def test_without_a_concentrator_discovery_fails_after_six_padis(machine, peer):
    peer(machine)
    machine.start().wait_for_log("^pppoe: stop ")
    assert "pppoe: discovery EFI_UNSUPPORTED" in machine.log
    assert len(re.findall(r"^PPPOE PADI$", machine.log, re.MULTILINE)) == 6


def press_twice(machine):
    """A choice of the page and of its source dialog is taken at its second press; the first changes nothing seen."""
    machine.press("enter")
    time.sleep(1)
    machine.press("enter")


IMAGE = random.Random(19).randbytes(2 << 20)
UPDATE_FILES = {
    "/firmware/index/factory/Brask-M100-ORBIT.idx": make_index(
        [(version, "15/01/2026", f"\\fw\\bd\\B{version}.zip") for version in (1301, 1401, 1350)]),
    "/fw/bd/B1401.zip": make_archive(IMAGE, "EFI\\B1401.cap"),
}


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_the_index_and_the_image_arrive_through_the_session(machine, peer, auth):
    """The concentrator's resolver and web server have no address but the session's: what arrives came through it."""
    concentrator = peer(machine, probe="pppoe_update_probe", auth=auth, password=PASSWORD, www=UPDATE_FILES)
    concentrator.start(*concentrator.ports)
    machine.start().wait_for_log("^probe done", timeout=240)
    assert "net: connect EFI_SUCCESS" in machine.log
    assert "net: offer 1401 /fw/bd/B1401.zip" in machine.log
    assert f"net: image {len(IMAGE)} bytes, crc {zlib.crc32(IMAGE):x}" in machine.log
    assert "factory.ovani.test" in concentrator.log  # the resolver's query log
    assert PASSWORD not in machine.log


def test_without_a_concentrator_the_page_says_connection_failed(machine, peer):
    """From the flash utility's source dialog to the page's PPPoE step, with an account, and OK."""
    peer(machine, probe="setup_entry_probe")
    machine.variables.set("EnterPellUpdate", UUID("96569704-FCF8-4D11-9972-95C0E1FF65B7"), b"\x01", attributes=3)
    machine.start().wait_for_log("^Setup opened")
    machine.settled_screen()
    machine.press_and_settle("tab")  # via Internet
    press_twice(machine)
    machine.wait_for_log("^net page: open")
    machine.settled_screen()
    machine.press_and_settle("tab")  # PPPoE
    press_twice(machine)
    machine.settled_screen(name="internet-update-pppoe")
    machine.type("ovani")
    machine.press_and_settle("tab")
    machine.type(PASSWORD)
    machine.press_and_settle("tab", "tab")  # Back, OK
    machine.press("enter")
    machine.wait_for_log("^net page: result 0: Please check your network connection and try again.")
    assert len(re.findall(r"^PPPOE PADI$", machine.log, re.MULTILINE)) == 6
    machine.settled_screen(name="internet-update-connection-failed")
    assert PASSWORD not in machine.log
