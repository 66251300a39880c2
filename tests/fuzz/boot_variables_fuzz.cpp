// The boot variables, all of which an operating system can write. The input is a list of records: a byte that picks a
// variable, a byte of length, and its data.
#include "board/simulated/legacy_bios.h"
#include "engine/boot_order/legacy_groups.h"
#include "engine/variables/save.h"
#include "post/boot/entries.h"
#include "post/boot/hot_keys.h"
#include "post/boot/launcher.h"
#include "post/boot/load_options.h"
#include "post/devices/names.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

// The first byte of a record, modulo the nine entries, is the index here: byte 10 picks Boot0001.
// Moving or adding an entry changes which variables the inputs already in a corpus reach.
const VariableName kVariables[] = {
    {u"Boot0000", efi::kGlobalVariableGuid},
    {u"Boot0001", efi::kGlobalVariableGuid},
    {u"BootFFFF", efi::kGlobalVariableGuid},
    {u"BootOrder", efi::kGlobalVariableGuid},
    {u"Driver0000", efi::kGlobalVariableGuid},
    {u"DriverOrder", efi::kGlobalVariableGuid},
    {u"Key0000", efi::kGlobalVariableGuid},
    {std::u16string(kLegacyDevOrderName), kLegacyDevOrderGuid},
    {std::u16string(kDisabledDevsName), kBootManagerGuid},
};

// The firmware and the started boot manager outlive a single input, so Load has to undo by hand
// what the previous one left.
struct Machine {
    Machine() {
        test::StartBootManager(firmware);
        InstallProtocol<efi::LegacyBiosProtocol>(bios);
        bios.AddDevice(efi::kBbsHardDisk, firmware.AddSataDrive().disk.handle);
        bios.AddDevice(efi::kBbsHardDisk, firmware.AddUsbDrive().disk.handle);
        // A device without a handle, beside two that have one.
        bios.AddDevice(efi::kBbsCdRom, nullptr);
    }

    void Load(ByteReader input) {
        // Without this, variables from an earlier input would remain, and a failure could not be
        // repeated from its own input alone.
        for (const VariableName& variable : kVariables) firmware.variables.Erase(variable.name, variable.vendor);
        while (!input.AtEnd()) {
            const VariableName& variable = kVariables[input.U8() % std::size(kVariables)];
            const ByteSpan data = input.Bytes(input.U8());
            // A record of length zero stores nothing and leaves what an earlier record put there.
            if (!data.empty()) firmware.variables.Put(variable.name, variable.vendor, data);
        }
        // The logs would otherwise grow from run to run.
        firmware.variables.writeLog.clear();
        firmware.handles.installLog.clear();
        firmware.statusCodes.clear();
        firmware.debugLog.clear();
        bios.booted.clear();
    }

    fake::Firmware& firmware = fake::PowerOn();
    board::SimulatedLegacyBios bios;
};

void RunBootManager() {
    // Load writes straight to the firmware's variables, so the cache is reloaded before the steps
    // below.
    static_cast<void>(VariableCacheReload());
    RebuildKeyList();
    EnumerateLoadOptions();
    DecorateBootOptionNames();
    for (const LoadOptionEntry& option : BootOptions().options) {
        GetBootOptionName(option);
        ShortDevicePathText(option.devicePath);
        BootOptionByNumber(option.number, BootOptions().StoredOrder());
    }
    // Goes one past the last entry on purpose: with three entries, positions 0 to 3 are asked for,
    // and the accessors must cope with 3.
    for (size_t position = 0; position <= CountBootEntries(); ++position) {
        GetBootEntryName(position);
        if (!IsBootEntryDisabled(position, OrderState::Edited)) BootEntryByPosition(position);
    }
    static_cast<void>(SaveAllVariables());
}

}  // namespace
}  // namespace ovani

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and never destroyed, so no destructor runs at exit.
    static auto& machine = *new ovani::Machine;
    machine.Load(ovani::ByteReader({data, size}));
    ovani::RunBootManager();
    return 0;
}
