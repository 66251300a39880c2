"""The PPPoE connection against Debian's pppoe-server and pppd in a second machine, joined to ours by a socket
network on loopback: the session with PAP and with CHAP, IPv4 inside it, a wrong password, and no concentrator."""

import re
import socket
import random
import time
import zlib

import pytest

from harness.ppp_peer import CLIENT_ADDRESS, SERVER_ADDRESS, PppPeer
from make_update_archive import make_archive, make_index
from test_flash_utility import UPDATE_REQUEST, next_release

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
        machine.build_rom([probe] if isinstance(probe, str) else probe)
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
INDEX = "/firmware/index/factory/Brask-M100-ORBIT.idx"
UPDATE_FILES = {
    INDEX: make_index(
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


def connect_on_the_page(machine, screenshot=None):
    """From the page's connection types, once it is open, to the PPPoE step, with the probe's account, and OK."""
    machine.settled_screen()
    machine.press_and_settle("tab")  # PPPoE
    press_twice(machine)
    machine.settled_screen(name=screenshot)
    machine.type("ovani")
    machine.press_and_settle("tab")
    machine.type(PASSWORD)
    machine.press_and_settle("tab", "tab")  # Back, OK
    machine.press("enter")


def open_the_page(machine):
    """From the flash utility's source dialog to the page."""
    machine.variables.set(*UPDATE_REQUEST, b"\x01", attributes=3)
    machine.start().wait_for_log("^Setup opened")
    machine.settled_screen()
    machine.press_and_settle("tab")  # via Internet
    press_twice(machine)


def test_without_a_concentrator_the_page_says_connection_failed(machine, peer):
    peer(machine, probe="setup_entry_probe")
    open_the_page(machine)
    machine.wait_for_log("^net page: open")
    connect_on_the_page(machine, screenshot="internet-update-pppoe")
    machine.wait_for_log("^net page: result 0: Please check your network connection and try again.")
    assert len(re.findall(r"^PPPOE PADI$", machine.log, re.MULTILINE)) == 6
    machine.settled_screen(name="internet-update-connection-failed")
    assert PASSWORD not in machine.log


WATCHED = ["network_watch_probe", "setup_entry_probe"]  # the watch first: the other one opens setup and stays there
INTERNET_BUTTON = (175, 241)  # the flash utility's internet button, which opens the page again


def last_watched(machine):
    """What the probe that watches the session record and the network instances saw last."""
    seen = re.findall(r"^watch: (.*)$", machine.log, re.MULTILINE)
    return seen[-1] if seen else ""


def watched(machine, pattern):
    """Waits until what the probe saw last matches."""
    return machine.wait_until(lambda: re.fullmatch(pattern, last_watched(machine)) and last_watched(machine),
                              f"the watch line {pattern!r}")


def instances(line):
    return line.partition(", ")[2]


def connect_watched(machine, concentrator, answer):
    """Connects through the page until `answer` is logged and the session is up: the instances from before."""
    concentrator.start(*concentrator.ports)
    open_the_page(machine)
    machine.wait_for_log("^net page: open, not connected")
    before = instances(last_watched(machine))
    connect_on_the_page(machine)
    machine.wait_for_log(answer)
    watched(machine, "pppoe valid, .*")
    return before


OFFER_1401 = "^net page: offer 1401 /fw/bd/B1401.zip"


def test_the_offer_declined_or_downloaded_leaves_no_session_nor_connection(machine, peer):
    """Cancel on the offer, and the download whose flash the user then declines: each ends the session at once."""
    release = next_release(machine)
    index = make_index([(1401, "15/01/2026", "\\fw\\bd\\B1401.zip")])
    www = {INDEX: index, "/fw/bd/B1401.zip": make_archive(release, "EFI\\B1401.cap")}
    concentrator = peer(machine, probe=WATCHED, auth="pap", password=PASSWORD, www=www)
    before = connect_watched(machine, concentrator, OFFER_1401)
    machine.settled_screen(name="internet-update-pppoe-offer")
    machine.press_and_settle("tab")  # Cancel
    machine.press("enter")
    watched(machine, "pppoe invalid, " + re.escape(before))

    machine.settled_screen()
    machine.click(*INTERNET_BUTTON)
    machine.wait_for_log("^net page: open, not connected")
    connect_on_the_page(machine)
    machine.wait_for_log(OFFER_1401)
    watched(machine, "pppoe valid, .*")
    machine.settled_screen()
    machine.press("enter")  # download
    machine.wait_for_log(r"^flash: ask Do you really want to update BIOS\?: Download successfully!")
    watched(machine, "pppoe invalid, " + re.escape(before))
    machine.settled_screen(name="internet-update-pppoe-confirm")
    rom = machine.rom.read_bytes()
    machine.press_and_settle("right")  # No
    machine.press("enter")
    machine.settled_screen()
    assert machine.rom.read_bytes() == rom
    assert "watch: pppoe valid" not in machine.log[machine.log.rindex("watch: pppoe invalid"):]
    assert PASSWORD not in machine.log


def test_after_up_to_date_the_session_ends_when_the_flash_utility_is_left(machine, peer):
    """The session stays for the next check while the utility is shown, as the page reopens on it."""
    index = make_index([(1200, "15/01/2026", "\\fw\\bd\\B1200.zip")])
    concentrator = peer(machine, probe=WATCHED, auth="chap", password=PASSWORD, www={INDEX: index})
    before = connect_watched(machine, concentrator, "^net page: result 4: BIOS version is already up to date!")
    machine.settled_screen(name="internet-update-pppoe-up-to-date")
    machine.press("enter")  # OK
    machine.settled_screen()
    machine.click(*INTERNET_BUTTON)
    machine.wait_for_log("^net page: open, connected")
    machine.wait_for_log("^net page: result 4: BIOS version is already up to date!")
    assert last_watched(machine).startswith("pppoe valid")
    machine.press("enter")  # OK
    machine.settled_screen()
    machine.press("esc")
    machine.wait_for_log("^flash: ask PellUpdate: Do you want to leave PELL Update?")
    machine.settled_screen()
    machine.press("enter")  # Yes
    watched(machine, "pppoe invalid, " + re.escape(before))
    assert PASSWORD not in machine.log
