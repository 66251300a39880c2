"""The graphical setup on the real machine, driven by keyboard and pointer as a user would."""

import re
from pathlib import Path

from PIL import ImageChops

from harness.machine import differs

# Boxes of the Advanced-mode frame at 1024x768.
TAB_BAR = (0, 81, 837, 111)
PAGE = (0, 111, 837, 577)
HELP_LINE = (0, 590, 837, 630)
PASSWORD_FIELDS = (472, 366, 768, 446)  # a typed key shows here; the hardware monitor beside goes on changing


def enter_by_del(machine):
    """Into the Advanced mode: the board's setup starts in its easy mode, which F7 leaves."""
    machine.wait_for_log("^POST: sign-on")
    machine.press("del")
    machine.wait_for_log("^Setup opened")
    assert "Setup mode: easy" in machine.log
    machine.press("f7")
    machine.wait_for_log("^Setup mode: advanced")


def open_setup(machine, probe=None):
    """By DEL at POST, or as another driver's SendForm when there is a probe."""
    machine.build_rom([probe] if probe else [])
    machine.start()
    if probe:
        machine.wait_for_log("^Setup opened")
    else:
        enter_by_del(machine)
    return machine.settled_screen()


def focused_rows(machine):
    return re.findall(r"^Setup row: (.*)$", machine.log, re.MULTILINE)


def opened_pages(machine):
    return re.findall(r"^Setup page (\d+): (.*)$", machine.log, re.MULTILINE)


def focus_row(machine, title, key="down"):
    """Moves the focus row by row until it is on the row with that prompt."""
    for _ in range(40):
        if focused_rows(machine)[-1:] == [title]:
            return
        before = len(focused_rows(machine))
        machine.press(key)
        try:
            machine.wait_until(lambda: len(focused_rows(machine)) > before, "the next row", timeout=10)
        except TimeoutError:
            pass  # a key that came while the setup was still busy with the one before is dropped
    raise AssertionError(f"no row {title}")


def open_row(machine, title, key="down"):
    focus_row(machine, title, key)
    machine.press_and_settle("enter", box=PAGE)


def save_and_reset(machine):
    """F10 and Enter; returns the changes that the event log lists once the machine has started again."""
    machine.press_and_settle("f10")
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    machine.wait_for_log("^POST: sign-on")
    _, *changes = machine.variables.get("BiosEventLog").decode("utf-16-le").rstrip("\0").split("\0")
    return changes


def test_setup_opens_on_main_and_browses_tabs_and_sub_pages_by_keys_and_pointer(machine):
    main = open_setup(machine)
    assert main.size == (1024, 768)
    assert opened_pages(machine)[-1] == ("10004", "Main")

    machine.press_and_settle("right", box=PAGE)
    assert opened_pages(machine)[-1] == ("10009", "Tuning")
    before = machine.screenshot()
    machine.press_and_settle("down", box=HELP_LINE)
    assert differs(before, machine.screenshot(), TAB_BAR) is False

    # Tuning's fifth row leads to a sub-page, which has a way back to the row that opened it.
    machine.press_and_settle("down", "down", "down", box=HELP_LINE)
    machine.press_and_settle("enter", box=PAGE)
    assert opened_pages(machine)[-1][1] == "DRAM Timing Control"
    machine.press_and_settle("esc", box=PAGE)
    assert opened_pages(machine)[-1] == ("10009", "Tuning")
    assert machine.log.rstrip().endswith("Setup row: DRAM Timing Control")

    # The pointer: a row's prompt focuses the row; the Main tab; the sub-page at its end.
    machine.click(100, 247)
    machine.wait_until(lambda: focused_rows(machine)[-1] == "Power Saving Mode", "the clicked row")
    machine.settled_screen(PAGE, name="setup-prompt-clicked")
    machine.click(213, 95)
    machine.wait_for_log("^Setup page 10004: Main")
    machine.settled_screen()
    machine.click(65, 538)
    machine.wait_for_log("^Setup page \\d+: Security")


def test_a_change_is_listed_saved_and_kept_after_the_reset(machine):
    open_setup(machine)
    machine.press_and_settle("right", box=PAGE)
    machine.press_and_settle("down", "down", box=HELP_LINE)
    assert machine.log.rstrip().endswith("Setup row: Performance Boost")
    machine.press_and_settle("enter", box=PAGE)
    machine.press_and_settle("f10")
    machine.screenshot("setup-save-and-reset")
    assert machine.variables.get("VARSTORE_OCMR_SETTINGS_NAME")[15] == 0

    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    enter_by_del(machine)
    assert machine.variables.get("VARSTORE_OCMR_SETTINGS_NAME")[15] == 1
    stamp, *changes = machine.variables.get("BiosEventLog").decode("utf-16-le").rstrip("\0").split("\0")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", stamp)
    assert changes == ["Performance Boost [Disabled]->[Enabled]"]

    # Last Modified shows them again.
    machine.settled_screen()
    machine.click(390, 722)
    machine.settled_screen(name="setup-last-modified")


def test_another_driver_opens_setup_six_times_and_cannot_nest_it(machine):
    open_setup(machine, "send_form_probe")
    for opening in range(1, 6):
        machine.press_and_settle("esc")  # leave without saving
        machine.press("enter")
        machine.wait_for_log(f"^probe: opening {opening} EFI_SUCCESS")
        machine.wait_for_log("^Setup opened")
    assert [page for _, page in opened_pages(machine)] == ["Sample Adapter"] * 6

    # Its Apply asks for a setup inside this one, which says no in a box of its own.
    machine.settled_screen()
    machine.click(113, 476)
    machine.wait_for_log("^probe: nesting")
    refused = machine.settled_screen(name="setup-send-form-refused")
    machine.press("enter")
    machine.wait_for_log("^probe: nested EFI_UNSUPPORTED")
    assert differs(refused, machine.settled_screen(), PAGE)

    # Its mode switch takes its forms away from under the open page.
    machine.click(665, 134)
    machine.settled_screen()
    machine.press_and_settle("down")
    machine.press("enter")
    machine.wait_for_log("^probe: removed EFI_SUCCESS")
    machine.settled_screen(name="setup-forms-removed")
    machine.press_and_settle("esc")
    machine.press("enter")
    machine.wait_for_log("^probe: opening 6 EFI_SUCCESS")


def test_entries_that_another_driver_took_while_setup_ran_work_after_it(machine):
    open_setup(machine, "late_entries_probe")
    machine.click(113, 476)  # its Apply keeps a progress box, the display's Blt and the console's OutputString
    machine.wait_for_log("^probe: kept")
    machine.press_and_settle("esc")  # leave without saving
    machine.press("enter")
    assert machine.wait_for_log(r"^probe: setup (\S+)")[1] == "EFI_SUCCESS"

    assert machine.wait_for_log(r"^probe: box (\S+)")[1] == "EFI_SUCCESS"
    assert "probe: fill EFI_SUCCESS" in machine.log
    machine.wait_until(lambda: console_blue_pixels(machine.screenshot()), "the text-mode progress box")
    box = machine.settled_screen(name="setup-late-progress-box")
    assert box.getpixel((10, 10)) == (0xFF, 0, 0)
    # Laid out for the text mode that the console has after setup, it stands in the middle of the screen.
    blue = [index for index, colour in enumerate(box.getdata()) if colour == CONSOLE_BLUE]
    columns = [index % box.width for index in blue]
    rows = [index // box.width for index in blue]
    assert abs((min(columns) + max(columns)) / 2 - box.width / 2) < 16
    assert abs((min(rows) + max(rows)) / 2 - box.height / 2) < 24
    machine.press("a")
    assert machine.wait_for_log(r"^probe: box closed (\S+)")[1] == "EFI_SUCCESS"
    # Its hook stayed where it put it, and what it put back prints as before.
    printed = machine.wait_for_log(r"^probe: printed (\S+), hooked (\d) (\d+)")
    assert printed.groups()[:2] == ("EFI_SUCCESS", "1")
    assert int(printed[3]) >= 1


def test_another_drivers_condition_that_would_take_more_memory_than_there_is_leaves_its_form_usable(machine):
    open_setup(machine, "long_text_probe")
    assert [page for _, page in opened_pages(machine)] == ["Long Text"]
    machine.settled_screen(name="setup-long-condition")
    machine.press_and_settle("down", box=PAGE)
    assert focused_rows(machine)[-1] == "Behind the Long Condition"  # a condition that fails is false
    machine.press_and_settle("esc")
    machine.press("enter")
    machine.wait_for_log("^probe: setup returned EFI_SUCCESS")


def test_another_drivers_page_of_texts_alone_is_read_to_its_end_and_back_with_the_keys(machine):
    """None of its rows takes the focus, which stays on its one tab."""
    open_setup(machine, "page_of_texts_probe")
    assert [page for _, page in opened_pages(machine)] == ["Texts"]
    machine.move_pointer(400, 300)  # where the wheel turns, and so drawn in each picture alike
    top = machine.settled_screen(box=PAGE)
    roads = [("pagedown", "pageup"), ("end", "home"), ("down", "up"), ("wheel-down", "wheel-up")]
    for forward, back in roads:
        for gesture in (forward, back):
            before = machine.screenshot()
            if gesture.startswith("wheel"):
                machine.click(400, 300, gesture)
            else:
                machine.press(gesture)
            machine.wait_for_change(before, PAGE)
            machine.settled_screen(PAGE, name=f"setup-page-of-texts-{gesture}", looks=3)
        assert not differs(top, machine.screenshot(), PAGE), f"{back} did not come back to the first line"
    machine.press_and_settle("esc")
    machine.press("enter")
    machine.wait_for_log("^probe: setup returned EFI_SUCCESS")


def password_fields_alike(screen):
    """The new password's field and its confirmation's, 50 pixels below, show the same."""
    left, top, right, bottom = PASSWORD_FIELDS
    first = screen.crop((left, top, right, bottom - 50)).convert("RGB")
    second = screen.crop((left, top + 50, right, bottom)).convert("RGB")
    return ImageChops.difference(first, second).getbbox() is None


def test_a_password_set_in_its_dialog_is_kept_after_the_reset(machine):
    open_setup(machine)
    machine.press_and_settle("down", "down", "down", box=HELP_LINE)
    assert machine.log.rstrip().endswith("Setup row: Security")
    machine.press_and_settle("enter", box=PAGE)
    machine.press_and_settle("down", box=HELP_LINE)  # past the way back
    assert machine.log.rstrip().endswith("Setup row: Administrator Password")
    machine.press_and_settle("enter")
    machine.type("secret", box=PASSWORD_FIELDS)
    machine.press("tab")
    machine.type("secret", box=PASSWORD_FIELDS)
    # The pointer is read apart from the keys: the click waits until the last key has reached the field. Tab takes
    # the focus from it, after which the two fields look alike.
    machine.press("tab")
    machine.move_pointer(584, 525)  # onto Ok, off the fields
    machine.wait_until(lambda: password_fields_alike(machine.screenshot()), "both password fields filled alike")
    machine.screenshot("setup-password-dialog")
    machine.click(584, 525)
    machine.settled_screen()
    assert machine.variables.get("QuenthVaskSetup")[:80] == bytes(80)

    machine.press_and_settle("f10")
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    machine.wait_for_log("^POST: sign-on")
    assert machine.variables.get("QuenthVaskSetup")[:80] != bytes(80)

    # Now setup asks for it, in any case, before it opens.
    openings = machine.log.count("Setup opened")
    machine.press("del")
    machine.wait_for_log("^POST: setup requested")
    machine.settled_screen(name="setup-entry-password")
    assert machine.log.count("Setup opened") == openings
    machine.type("SeCrEt")
    machine.press("enter")
    machine.wait_for_log("^Setup opened")


def test_keys_typed_in_bursts_all_reach_a_text_row_and_the_password_fields(machine):
    """Three keys at once, 0.3 s apart, as from a fast typist or a paste through a remote console."""
    open_setup(machine)
    machine.click(403, 95)  # Advanced
    machine.wait_for_log("^Setup page \\d+: Advanced")
    machine.settled_screen(box=HELP_LINE)
    open_row(machine, "Network Stack Configuration")
    focus_row(machine, "Host Name")
    machine.type_in_bursts("qwerty\r")
    machine.settled_screen(name="setup-text-typed-in-bursts")

    machine.click(213, 95)  # Main
    machine.wait_for_log("^Setup page 10004: Main")
    machine.settled_screen(box=HELP_LINE)
    open_row(machine, "Security")
    # Enter goes on to the next field, and from the last one to Ok, which the last Enter presses.
    for typed in ["qwerty\rqwerty\r\r", "qwerty\rasdfgh\rasdfgh\r\r"]:
        focus_row(machine, "Administrator Password")
        rows = len(focused_rows(machine))
        machine.press_and_settle("enter")
        machine.type_in_bursts(typed)
        machine.wait_until(lambda: len(focused_rows(machine)) > rows, "the dialog to close")
        machine.settled_screen()

    changes = save_and_reset(machine)
    assert "Host Name [orbit]->[qwerty]" in changes
    machine.press("del")
    machine.wait_for_log("^POST: setup requested")
    machine.settled_screen()
    machine.type_in_bursts("asdfgh\r")
    machine.wait_for_log("^Setup opened")


def test_keys_queued_behind_one_that_leaves_a_box_or_steps_it_are_dropped(machine):
    """A held key's repeats reach the machine faster than it shows them: sent together, they move one row."""
    open_setup(machine)
    machine.press_and_settle("right", box=PAGE)
    open_row(machine, "DRAM Timing Control")
    focus_row(machine, "CAS Latency (tCL)")
    rows = len(focused_rows(machine))
    machine.press_together(*["down"] * 5)
    machine.settled_screen(box=HELP_LINE, name="setup-held-down-on-text-rows")
    assert focused_rows(machine)[rows:] == ["RAS to CAS Read Delay (tRCDRD)"]

    # Held '+' steps a number once; what is typed fast into a text, '+', '-' and spaces too, is all kept.
    machine.press_and_settle("esc", box=PAGE)
    machine.click(403, 95)  # Advanced
    machine.wait_for_log("^Setup page \\d+: Advanced")
    machine.settled_screen(box=HELP_LINE)
    open_row(machine, "Network Stack Configuration")
    focus_row(machine, "PXE Wait Time (s)")
    machine.press_together("plus", "plus", "plus")
    focus_row(machine, "Host Name")
    machine.type_in_bursts("my-host+1 x\r")
    rows = len(focused_rows(machine))
    machine.press_together("up", "up", "up")
    machine.settled_screen(box=HELP_LINE, name="setup-held-up-from-a-text-row")
    assert focused_rows(machine)[rows:] == ["PXE Wait Time (s)"]

    changes = save_and_reset(machine)
    assert "PXE Wait Time (s) [0]->[1]" in changes
    assert "Host Name [orbit]->[my-host+1 x]" in changes


OVMF_FORM_SETS = ["Secure Boot Configuration", "Driver Health Manager", "RAM Disk Configuration",
                  "Tls Auth Configuration", "OVMF Platform Configuration", "iSCSI Configuration", "VLAN Configuration",
                  "IPv4 Network Configuration", "IPv6 Network Configuration", "HTTP Boot Configuration"]


def test_the_advanced_tab_lists_each_form_set_of_ovmf_once_and_each_opens(machine):
    open_setup(machine)
    machine.press_and_settle("right", "right", box=PAGE)
    assert opened_pages(machine)[-1] == ("10010", "Advanced")
    for _ in range(40):
        start = len(focused_rows(machine))
        machine.press("down")
        machine.wait_until(lambda: len(focused_rows(machine)) > start, "the next row")
        if focused_rows(machine)[-1] == focused_rows(machine)[-2]:
            break  # the last row keeps the focus
    rows = focused_rows(machine)[:-1]
    for title in OVMF_FORM_SETS:
        assert rows.count(title) == 1, title
    machine.screenshot("setup-advanced-end")

    # Each of them opens, from the bottom up, and leads back.
    for title in reversed(OVMF_FORM_SETS):
        open_row(machine, title, "up")
        assert opened_pages(machine)[-1][1] == title
        machine.press_and_settle("esc", box=PAGE)
        assert opened_pages(machine)[-1] == ("10010", "Advanced")


CONSOLE_BLUE = (0, 0, 0x98)  # the background of the platform's own text-mode message box


def console_blue_pixels(screen):
    return sum(colour == CONSOLE_BLUE for colour in screen.getdata())


def test_a_message_box_that_another_driver_draws_on_the_console_is_gone_once_it_is_answered(machine):
    open_setup(machine)
    machine.press_and_settle("right", "right", box=PAGE)
    open_row(machine, "HTTP Boot Configuration")
    focus_row(machine, "Boot URI")
    machine.type_in_bursts("ftp://x\r")
    machine.wait_until(lambda: console_blue_pixels(machine.screenshot()), "the driver's message box")
    machine.screenshot("setup-driver-message-box")
    machine.press("enter")
    after = machine.settled_screen(name="setup-driver-message-box-answered")
    assert console_blue_pixels(after) == 0
    assert focused_rows(machine)[-1] == "Boot URI"


PLATFORM = "OVMF Platform Configuration"
KEPT_RESOLUTION = (541, 158, 790, 187)  # the platform driver's text of the resolution it keeps


def resolution(machine):
    stored = machine.variables.get("PlatformConfig")
    return stored and (int.from_bytes(stored[0:4], "little"), int.from_bytes(stored[4:8], "little"))


def choose_next_resolution(machine, key="down"):
    """The mode listed after the one that the drop-down shows."""
    focus_row(machine, "Change Preferred Resolution for Next Boot", key)
    machine.press_and_settle("enter")
    machine.press_and_settle("down")
    machine.press_and_settle("enter")


def test_the_platform_drivers_resolution_is_committed_by_its_button_and_by_f10_and_kept(machine):
    open_setup(machine)
    setup = machine.variables.get("Setup")
    machine.press_and_settle("right", "right", box=PAGE)
    open_row(machine, PLATFORM)
    unset = machine.settled_screen().crop(KEPT_RESOLUTION)

    # The driver's own button stores what the drop-down shows and goes back.
    choose_next_resolution(machine)
    assert resolution(machine) is None
    focus_row(machine, "Commit Changes and Exit")
    machine.press("enter")
    machine.wait_for_log("^Setup page 10010: Advanced")
    machine.wait_until(lambda: resolution(machine), "the stored resolution")
    assert resolution(machine) == (640, 480)

    # A RAM disk of another size is the RAM disk driver's business, not a setting of the board's.
    open_row(machine, "RAM Disk Configuration", "up")
    open_row(machine, "Create raw")
    focus_row(machine, "Size (Hex):")
    machine.type("2000")
    machine.press("enter")
    focus_row(machine, "Create & Exit")
    machine.press("enter")
    machine.wait_until(lambda: opened_pages(machine)[-1][1] == "RAM Disk Configuration", "the RAM disk's page")
    machine.settled_screen(name="setup-ram-disk-created")
    machine.press_and_settle("esc", box=PAGE)

    # F10 stores the next one, and the driver has it after the reset.
    open_row(machine, PLATFORM)
    choose_next_resolution(machine, "up")  # the page keeps the row that was focused last
    machine.press_and_settle("f10")
    machine.screenshot("setup-resolution-save-and-reset")
    machine.press("enter")
    machine.wait_for_log("^Setup closed: EFI_SUCCESS")
    enter_by_del(machine)
    assert resolution(machine) == (800, 480)
    assert machine.variables.get("Setup") == setup
    machine.settled_screen()
    machine.press_and_settle("right", "right", box=PAGE)
    open_row(machine, PLATFORM)
    assert differs(unset, machine.settled_screen(name="setup-resolution-kept").crop(KEPT_RESOLUTION))


# Debian's GRUB, going straight back to the boot manager.
GRUB = Path("/usr/lib/grub/x86_64-efi/monolithic/grubx64.efi")
GRUB_THAT_RETURNS = {"EFI/BOOT/BOOTX64.EFI": GRUB.read_bytes(), "EFI/debian/grub.cfg": b"set timeout=0\nmenuentry back { exit }\n"}
EASY_TITLE = (120, 12, 420, 44)  # "UEFI Setup Utility / Easy Mode": the easy page's clock and charts never rest
DIALOG_BAND = (0, 240, 1024, 630)


def test_f8_on_the_easy_page_boots_the_chosen_entry_in_the_edited_order_and_setup_comes_back(machine):
    machine.add_disk({"EFI/BOOT/BOOTX64.EFI": b"not a program"})
    machine.add_stick(GRUB_THAT_RETURNS)
    open_setup(machine)
    stored_order = machine.variables.get("BootOrder")

    # The Boot tab puts the stick first, and the store is not told yet.
    for _ in range(4):
        machine.press_and_settle("right", box=PAGE)
    assert opened_pages(machine)[-1] == ("10015", "Boot")
    focus_row(machine, "Boot Option #1")
    machine.press_and_settle("enter")
    machine.press_and_settle("down")
    machine.press_and_settle("enter")
    machine.press("f7")
    machine.wait_until(lambda: machine.log.count("Setup mode: easy") == 2, "the easy mode")
    easy = machine.settled_screen(EASY_TITLE)

    machine.press("f8")
    machine.wait_for_change(easy, DIALOG_BAND)
    menu = machine.settled_screen(DIALOG_BAND, name="setup-boot-menu")
    assert "Booting Boot" not in machine.log
    machine.press("enter")
    assert machine.wait_for_log(r"^Booting Boot(\S+): (.*?) *$").groups() == ("0001", "UEFI: QEMU USB HARDDRIVE (64MB)")
    machine.wait_for_log("^Boot0001 returned: EFI_SUCCESS")

    # The popup is gone and the page is back as it was.
    machine.wait_until(lambda: not differs(easy, machine.screenshot(), EASY_TITLE), "the easy page")
    back = machine.settled_screen(EASY_TITLE, name="setup-after-boot")
    assert differs(menu, back, DIALOG_BAND)
    assert "Setup closed" not in machine.log
    assert machine.variables.get("BootOrder") == stored_order


def test_the_favourites_tree_opens_every_branch_and_turns_its_pages_by_its_buttons(machine):
    open_setup(machine)
    tree = (143, 108, 612, 624)
    before = machine.screenshot()
    machine.press("f3")
    machine.wait_for_change(before, tree)
    main = machine.settled_screen(tree, looks=3)
    machine.click(45, 197)  # the Advanced tab's tree
    machine.wait_for_change(main, tree)
    collapsed = machine.settled_screen(tree, looks=3)
    machine.click(222, 641)  # expand all
    machine.wait_for_change(collapsed, tree)
    expanded = machine.settled_screen(tree, looks=3, name="setup-favourites-tree-expanded")
    machine.click(192, 641)  # a page down
    machine.wait_for_change(expanded, tree)
    scrolled = machine.settled_screen(tree, looks=3, name="setup-favourites-tree-scrolled")
    machine.click(162, 641)  # and up again
    machine.wait_for_change(scrolled, tree)
    machine.settled_screen(tree, looks=3, name="setup-favourites-tree-back")
