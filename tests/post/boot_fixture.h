// The boot manager on a fresh fake firmware: the engine with its boot variables, and the text boxes as POST services.
#pragma once

#include "engine/boot_order/load_options.h"
#include "include/protocols/post_services.h"
#include "tests/engine/engine_fixture.h"

namespace ovani::test {

using Order = std::vector<uint16_t>;

/// Does what the driver's start-up does for the boot manager, and gives the services that it has installed.
PostServicesProtocol& StartBootManager(fake::Firmware& firmware);

/// The path of a legacy boot option.
DevicePath BbsPath(uint16_t deviceType);

/// One group of `LegacyDevOrder`.
Bytes LegacyGroupBytes(uint32_t type, const Order& devices);

class BootTest : public EngineTest {
protected:
    void PutGlobal(std::u16string_view name, ByteSpan data) {
        firmware.variables.Put(name, efi::kGlobalVariableGuid, data);
    }
    Bytes Global(std::u16string_view name) { return firmware.variables.Data(name, efi::kGlobalVariableGuid); }

    void PutOption(uint16_t number, const LoadOption& option) {
        PutGlobal(OptionVariableName(u"Boot", number), option.ToVariable());
    }
    /// With a path that leads nowhere.
    void PutOption(uint16_t number, std::u16string description, uint32_t attributes = kLoadOptionActive) {
        PutOption(number, {attributes, std::move(description), DevicePath().AppendFile(u"\\none.efi")});
    }
    void PutOrder(const Order& order) { PutGlobal(u"BootOrder", BytesOfElements(order)); }
    Order StoredOrder() { return OrderFromBytes(Global(u"BootOrder")); }

    /// The names of all boot entries, those of disabled ones in brackets.
    static std::vector<std::string> EntryNames();

    PostServicesProtocol& services = StartBootManager(firmware);
    fake::TextConsole& console = firmware.console;
};

}  // namespace ovani::test
