import tempfile
from pathlib import Path

import pytest

from harness.machine import Machine

LOG_TAIL = 4000


@pytest.fixture
def machine(request):
    """A machine of the test's own, not yet started. Its last screen is kept in build/screenshots."""
    with tempfile.TemporaryDirectory(prefix="ovani-") as state:  # short, for the sake of the socket's name
        machine = Machine(Path(state))
        try:
            yield machine
            print(machine.log[-LOG_TAIL:])  # pytest shows this when the test has failed
            if machine.is_running:
                machine.screenshot(f"last-{request.node.name}")
        finally:
            machine.stop()
