"""The internet update page under the real board, against dnsmasq and nginx: from the flash utility through the kind
of connection, the offer and the download with its progress box to the flashed ROM."""

import tempfile
import time
from contextlib import contextmanager
from pathlib import Path

import pytest

from harness.machine import differs
from harness.update_servers import UpdateServers
from make_update_archive import make_archive, make_index
from sign_image import HEADER_SIZE
from test_flash_utility import MODEL, UPDATE_REQUEST, next_release

INDEX = "/firmware/index/factory/Brask-M100-ORBIT.idx"


SLOW_RATE = 64 << 10  # bytes a second: the archive of a release (about 1 MB) then takes some 16 s to download


@contextmanager
def update_servers(rate=0, compress=False):
    with tempfile.TemporaryDirectory(prefix="ovani-www-") as root:
        with UpdateServers(Path(root), rate, compress=compress) as servers:
            yield servers


@pytest.fixture
def servers():
    with update_servers() as servers:
        yield servers


@pytest.fixture
def slow_servers():
    with update_servers(SLOW_RATE) as servers:
        yield servers


def publish(servers, release, versions=(1301, 1401, 1350)):
    entries = [(version, "15/01/2026", f"\\fw\\bd\\B{version}.zip") for version in versions]
    servers.put(INDEX, make_index(entries))
    for version in versions:
        data = release if version == max(versions) else b"old"
        servers.put(f"/fw/bd/B{version}.zip", make_archive(data, f"EFI\\B{version}.cap"))


def press_twice(machine):
    """A choice of the page and of the source dialog is taken at its second press; the first changes nothing seen."""
    machine.press("enter")
    time.sleep(1)
    machine.press("enter")


def open_page(machine, servers):
    """The flash utility opens by request; its source dialog leads to the page."""
    machine.build_rom(["setup_entry_probe"])
    machine.variables.set(*UPDATE_REQUEST, b"\x01", attributes=3)
    servers.join(machine).start().wait_for_log("^flash: utility open")
    machine.wait_for_log("^Setup opened")
    machine.settled_screen()
    machine.press_and_settle("tab")  # via Internet
    press_twice(machine)
    machine.wait_for_log("^net page: open, not connected")
    return machine.settled_screen(name="internet-update-connection-type")


def test_by_dhcp_the_offered_image_downloads_with_progress_and_is_flashed(machine, servers):
    release = next_release(machine)
    publish(servers, release)
    stick = machine.add_stick()
    open_page(machine, servers)
    press_twice(machine)  # DHCP
    machine.wait_for_log("^net page: offer 1401 /fw/bd/B1401.zip")
    machine.settled_screen(name="internet-update-offer")
    machine.press("enter")  # download
    machine.wait_for_log("^net page: downloading /fw/bd/B1401.zip, progress box EFI_SUCCESS")
    machine.wait_for_log(f"^net page: downloaded {len(release)} bytes")
    machine.wait_for_log(f"^update driver: the image of {MODEL} 1201 is good")
    machine.wait_for_log(r"^flash: ask Do you really want to update BIOS\?: Download successfully!\nBIOS information:")
    machine.settled_screen(name="internet-update-confirm")
    machine.press("enter")  # update: Yes
    machine.wait_for_log(f"^update driver: the ROM holds {MODEL} 1201")
    machine.wait_for_log(f"^update driver: started, for {MODEL} 1201")
    assert machine.rom.read_bytes()[: len(release) - HEADER_SIZE] == release[HEADER_SIZE:]
    assert stick.read("B1401.cap") == release


def test_from_a_server_that_compresses_when_asked_the_update_is_found_and_flashed(machine):
    """The index and the archive lie beside their gzip'd copies, which a client that accepts gzip is given."""
    with update_servers(compress=True) as servers:
        release = next_release(machine)
        publish(servers, release)
        open_page(machine, servers)
        press_twice(machine)  # DHCP
        found = machine.wait_for_log(r"^net page: (offer 1401 /fw/bd/B1401.zip|result \d.*)$")
        assert found.group(1).startswith("offer"), found.group(0)
        machine.settled_screen()
        machine.press("enter")  # download
        downloaded = machine.wait_for_log(r"^net page: (downloaded \d+ bytes|result \d.*)$")
        assert downloaded.group(1) == f"downloaded {len(release)} bytes", downloaded.group(0)
        machine.wait_for_log(r"^flash: ask Do you really want to update BIOS\?: Download successfully!")
        machine.settled_screen()
        machine.press("enter")  # update: Yes
        machine.wait_for_log(f"^update driver: the ROM holds {MODEL} 1201")
        assert machine.rom.read_bytes()[: len(release) - HEADER_SIZE] == release[HEADER_SIZE:]


# The user's own copy of that release, which only an image that the board has checked may replace.
OWN_COPY = b"the user's own copy"


def start_download_beside_own_copy(machine, servers, release):
    """Publishes the release, and by DHCP asks for its offer to be downloaded: the stick with the user's copy."""
    publish(servers, release)
    stick = machine.add_stick({"B1401.cap": OWN_COPY})
    open_page(machine, servers)
    press_twice(machine)  # DHCP
    machine.wait_for_log("^net page: offer 1401 /fw/bd/B1401.zip")
    machine.settled_screen()
    machine.press("enter")  # download
    return stick


def test_a_download_that_fails_the_boards_check_leaves_the_users_copy_on_the_stick(machine, servers):
    release = bytearray(next_release(machine))
    release[-1] ^= 1  # past the header: the signature no longer holds
    stick = start_download_beside_own_copy(machine, servers, bytes(release))
    machine.wait_for_log(f"^net page: downloaded {len(release)} bytes")
    machine.wait_for_log("^flash: box .*: Selected file is not a UEFI BIOS!")
    machine.settled_screen(name="internet-update-tampered")
    assert stick.read("B1401.cap") == OWN_COPY
    assert not [name for name in stick.list() if name.upper().startswith("B1401.CAP.")]  # no copy on its way


def test_a_checked_download_replaces_the_users_copy_and_leaves_a_read_only_one_alone(machine, servers):
    """The new copy takes the old one's name by renames on FAT; a read-only copy fails the copy, with nothing beside it."""
    release = next_release(machine)
    locked = machine.add_stick({"B1401.cap": OWN_COPY})
    locked.make_read_only("B1401.cap")
    stick = start_download_beside_own_copy(machine, servers, release)
    machine.wait_for_log(r"^flash: ask Do you really want to update BIOS\?")
    machine.stop()
    assert stick.read("B1401.cap") == release
    assert locked.read("B1401.cap") == OWN_COPY
    for drive in (stick, locked):
        assert [name for name in drive.list() if name.upper().startswith("B1401.CAP")] == ["B1401.cap"]
    assert "Copy to USB: open the old copy: EFI_ACCESS_DENIED" in machine.log


def test_esc_on_the_progress_box_ends_a_slow_download(machine, slow_servers):
    stick = start_download_beside_own_copy(machine, slow_servers, next_release(machine))
    machine.wait_for_log("^net page: downloading /fw/bd/B1401.zip, progress box EFI_SUCCESS")
    time.sleep(2)
    started = time.monotonic()
    machine.press("esc")
    machine.wait_for_log("^net page: result 3: Server connection failed.")
    assert time.monotonic() - started < 10, "the download of some 16 s ends at once"
    assert "HTTP download cancelled" in machine.log
    machine.settled_screen(name="internet-update-cancelled")
    assert stick.read("B1401.cap") == OWN_COPY


# QEMU's user network: the machine's own address, and the gateway that reaches the namespace's resolver and web server.
FIXED_ADDRESSES = ("10.0.2.15", "255.255.255.0", "10.0.2.2", "10.0.2.2")


def test_by_fixed_address_typed_into_the_page_the_download_shows_its_progress_and_is_flashed(machine, slow_servers):
    release = next_release(machine)
    publish(slow_servers, release)
    stick = machine.add_stick()
    open_page(machine, slow_servers)
    machine.press_and_settle("tab", "tab")  # Fixed IP
    press_twice(machine)
    machine.settled_screen()
    for address in FIXED_ADDRESSES:
        for octet in address.split("."):
            if octet != "0":  # each box starts at 0, and a key that changes nothing on screen cannot be waited for
                machine.type(octet)
            machine.press_and_settle("tab")
    machine.press_and_settle("tab")  # past Back, to OK
    machine.settled_screen(name="internet-update-fixed-addresses")
    machine.press("enter")
    machine.wait_for_log("^net page: offer 1401 /fw/bd/B1401.zip")
    assert "Locate Handle Buffer support Ip4 Config" not in machine.log
    machine.settled_screen()
    machine.press("enter")  # download
    machine.wait_for_log("^net page: downloading /fw/bd/B1401.zip, progress box EFI_SUCCESS")
    time.sleep(2)
    early = machine.screenshot(name="internet-update-progress")
    time.sleep(2)
    assert differs(early, machine.screenshot()), "the progress box moves on while the download lasts"
    assert "net page: downloaded" not in machine.log
    machine.wait_for_log(f"^net page: downloaded {len(release)} bytes")
    machine.wait_for_log(r"^flash: ask Do you really want to update BIOS\?: Download successfully!\nBIOS information:")
    machine.settled_screen()
    machine.press("enter")  # update: Yes
    machine.wait_for_log(f"^update driver: the ROM holds {MODEL} 1201")
    assert stick.read("B1401.cap") == release


INTERNET_BUTTON = (175, 241)  # the flash utility's "Internet (Offline)" button, which opens the page again


def test_without_a_link_the_connection_fails_at_once_and_the_next_try_finds_the_version_up_to_date(machine, servers):
    """The link comes back for the second try; after "up to date" the page reopens on the same connection."""
    publish(servers, b"old", versions=(1200,))
    open_page(machine, servers)
    machine.qmp("set_link", name="nic0", up=False)
    started = time.monotonic()
    press_twice(machine)  # DHCP
    machine.wait_for_log("^net page: result 0: Please check your network connection and try again.")
    assert time.monotonic() - started < 30
    assert "ovanicable->Start = EFI_NO_MEDIA" in machine.log
    machine.settled_screen(name="internet-update-no-link")

    machine.qmp("set_link", name="nic0", up=True)
    machine.press("enter")  # OK
    machine.settled_screen()
    machine.click(*INTERNET_BUTTON)
    machine.wait_for_log("^net page: open, not connected")
    machine.settled_screen()
    press_twice(machine)  # DHCP
    machine.wait_for_log("^net page: result 4: BIOS version is already up to date!")
    machine.settled_screen(name="internet-update-up-to-date")

    machine.press("enter")  # OK
    machine.settled_screen()
    leases = machine.log.count("Cable_Init")
    machine.click(*INTERNET_BUTTON)
    machine.wait_for_log("^net page: open, connected")
    machine.wait_for_log("^net page: result 4: BIOS version is already up to date!")
    assert machine.log.count("Cable_Init") == leases, "the index is read again without a new bring-up"
