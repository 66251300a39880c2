#include "tests/post/boot_fixture.h"

#include <stdexcept>

#include "engine/boot_order/legacy_groups.h"
#include "engine/forms/loader.h"
#include "engine/variables/cache.h"
#include "platform/base/strings.h"
#include "platform/uefi/device_path_nodes.h"
#include "post/boot/entries.h"
#include "post/boot/order.h"
#include "post/boxes/boxes.h"
#include "tests/engine/text_screen.h"

namespace ovani::test {
namespace {

std::vector<VariableRecord> BootVariables() {
    std::vector<VariableRecord> variables = FixedVariables();
    const auto declare = [&variables](uint32_t index, std::u16string_view name, const Guid& guid, uint32_t attributes) {
        variables[index] = {.guid = guid, .name = std::u16string(name), .attributes = attributes, .size = 2};
    };
    declare(var::kBootOrder, u"BootOrder", efi::kGlobalVariableGuid, efi::kVariableNvBsRt);
    declare(var::kDriverOrder, u"DriverOrder", efi::kGlobalVariableGuid, efi::kVariableNvBsRt);
    declare(var::kLegacyDevOrder, kLegacyDevOrderName, kLegacyDevOrderGuid, efi::kVariableNvBsRt);
    declare(var::kBootOptionCount, u"BootManager", kBootManagerGuid, efi::kVariableBootServiceAccess);
    declare(var::kBootEntryCount, kBootNowCountName, kBootNowCountGuid, efi::kVariableBootServiceAccess);
    return variables;
}

}  // namespace

PostServicesProtocol& StartBootManager(fake::Firmware& firmware) {
    static PostServicesProtocol services{
        .PostMessageBox = PostMessageBoxText,
        .PostInfoBox = PostInfoBoxText,
        .PostMenu = PostMenuText,
        .PostMessageBoxEx = PostMessageBoxKeys,
        .PostProgressBox = PostProgressBoxText,
        .PostEditBox = PostEditBoxText,
    };
    StartTextScreen(firmware);
    const Bytes setupData = BuildSetupData({.rootGuid = kTestRootGuid, .variables = BootVariables()}).value();
    if (Failed(ParseSetupDataHeader(setupData)) || Failed(VariableCacheReload()) || Failed(InstallProtocol(services))) {
        throw std::runtime_error("the engine did not start");
    }
    return services;
}

DevicePath BbsPath(uint16_t deviceType) {
    return DevicePath().Append(efi::kBbsNode, ByteWriter().Write(efi::BbsNode{deviceType, 0}).U8(0).View());
}

Bytes LegacyGroupBytes(uint32_t type, const Order& devices) {
    return ByteWriter()
        .U32(type)
        .U16(static_cast<uint16_t>(2 + 2 * devices.size()))
        .Append(BytesOfElements(devices))
        .Take();
}

std::vector<std::string> BootTest::EntryNames() {
    std::vector<std::string> names;
    for (size_t position = 0; position < CountBootEntries(); ++position) {
        const std::string name = ToUtf8(GetBootEntryName(position).value_or(u"-"));
        names.push_back(IsBootEntryDisabled(position, OrderState::Edited) ? "[" + name + "]" : name);
    }
    return names;
}

}  // namespace ovani::test
