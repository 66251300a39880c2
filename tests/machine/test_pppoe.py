"""The PPPoE connection against Debian's pppoe-server and pppd in a second machine, joined to ours by a socket
network on loopback: the session with PAP and with CHAP, IPv4 inside it, a wrong password, and no concentrator."""

import re
import socket

import pytest

from harness.ppp_peer import CLIENT_ADDRESS, SERVER_ADDRESS, PppPeer

PASSWORD = "pass-word"  # the probe's account: ovani, pass-word


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture
def peer(tmp_path):
    """A concentrator, not yet started, and the machine's end of the wire to it."""
    made = []

    def make(machine, **options):
        ours, theirs = free_port(), free_port()
        machine.network = f"socket,udp=127.0.0.1:{theirs},localaddr=127.0.0.1:{ours}"
        machine.build_rom(["pppoe_probe"])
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
