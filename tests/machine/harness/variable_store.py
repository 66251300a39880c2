"""The non-volatile variables in OVMF's flash file, read at any time and written while the machine is off."""

import struct
from dataclasses import dataclass
from uuid import UUID

GLOBAL = UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")
BOARD_OVERLAY = UUID("0C5A7E91-42D6-4B38-A1F7-6E93D58B24C0")  # where the board keeps PlatformLang and Timeout
PASSWORDS = ("QuenthVaskSetup", UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34"))

FIRST_RECORD = 0x64  # behind the headers of the volume and of the store
RECORD = struct.Struct("<HBxI28xII16s")
START_ID = 0x55AA
STATE_ADDED, STATE_DELETED = 0x3F, 0x3C


@dataclass
class Variable:
    name: str
    guid: UUID
    attributes: int
    data: bytes
    offset: int


class VariableStore:
    def __init__(self, path):
        self.path = path

    def find(self, name, guid=None):
        """The variable, or None. Without a GUID the name alone decides, and the board's overlay comes first."""
        matches = [v for v in self.all() if v.name == name and guid in (None, v.guid)]
        return min(matches, key=lambda v: v.guid != BOARD_OVERLAY, default=None)

    def get(self, name, guid=None):
        variable = self.find(name, guid)
        return variable and variable.data

    def all(self):
        return self._walk()[0]

    def set(self, name, guid, data, attributes=7):
        old, end = self.find(name, guid), self._walk()[1]
        encoded = (name + "\0").encode("utf-16-le")
        with open(self.path, "r+b") as flash:
            if old:
                flash.seek(old.offset + 2)
                flash.write(bytes([STATE_DELETED]))
            flash.seek(end)
            flash.write(RECORD.pack(START_ID, STATE_ADDED, attributes, len(encoded), len(data), guid.bytes_le))
            flash.write(encoded + data)

    def delete(self, name, guid):
        """Whether there was such a variable."""
        old = self.find(name, guid)
        if old:
            with open(self.path, "r+b") as flash:
                flash.seek(old.offset + 2)
                flash.write(bytes([STATE_DELETED]))
        return old is not None

    def _walk(self):
        flash = self.path.read_bytes()
        variables, offset = [], FIRST_RECORD
        while True:
            start, state, attributes, name_size, data_size, guid = RECORD.unpack_from(flash, offset)
            name_at = offset + RECORD.size
            data_at = name_at + name_size
            if start != START_ID or data_at + data_size + RECORD.size > len(flash):
                return variables, offset
            if state == STATE_ADDED:
                name = flash[name_at : data_at - 2].decode("utf-16-le")
                variables.append(Variable(name, UUID(bytes_le=guid), attributes, flash[data_at : data_at + data_size], offset))
            offset = (data_at + data_size + 3) & ~3
