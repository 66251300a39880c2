#include "board/boot/boot_options.h"

#include <algorithm>

#include "platform/base/files.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/usb_io.h"

namespace ovani::board {
namespace {

constexpr std::u16string_view kPrefix = u"Boot";
constexpr std::u16string_view kOrderName = u"BootOrder";

// The device paths of the options that the board has made, one behind the other. No other option is ever removed.
constexpr std::u16string_view kOwnOptionsName = u"BoardBootPaths";
constexpr Guid kOwnOptionsGuid = MakeGuid("4E2B7D60-91C5-4A3F-B8D4-27F05A6C13E9");

constexpr uint16_t kUsbEnglish = 0x0409;

struct StoredOption {
    uint16_t number;
    LoadOption option;
};

struct BootableVolume {
    DevicePath path;
    LoadOption option;
};

std::vector<StoredOption> ReadOptions() {
    std::vector<StoredOption> options;
    for (const VariableName& variable : ListVariables()) {
        const std::optional<uint16_t> number = ParseOptionNumber(variable.name, kPrefix);
        if (!number || variable.vendor != efi::kGlobalVariableGuid) continue;
        auto option = LoadOption::Parse(ReadVariable(variable.name, variable.vendor).value_or(Bytes()));
        if (option) options.push_back({*number, std::move(*option)});
    }
    return options;
}

// An order that cannot be read is left alone: the setup driver adds the options that it lacks.
void EditOrder(const std::function<void(std::vector<uint16_t>&)>& edit) {
    Bytes stored;
    const Status status = ReadVariable(kOrderName, efi::kGlobalVariableGuid, stored);
    if (Failed(status) && status != Status::NotFound) return;
    std::vector<uint16_t> order = OrderFromBytes(stored);
    edit(order);
    WriteVariable(kOrderName, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, BytesOfElements(order));
}

bool HasBootFile(efi::Handle volume) {
    File root;
    File file;
    return Succeeded(File::OpenRoot(volume, root)) &&
           Succeeded(root.Open(kRemovableMediaBootFile, efi::kFileModeRead, file));
}

std::u16string ProductName(const DevicePath& volume) {
    const std::optional<LocatedDevice> device = LocateDevice(efi::UsbIoProtocol::kGuid, volume);
    auto* usb = device ? ProtocolOn<efi::UsbIoProtocol>(device->handle) : nullptr;
    efi::UsbDeviceDescriptor descriptor{};
    PoolPtr<char16_t> product;
    if (!usb || Failed(usb->UsbGetDeviceDescriptor(usb, &descriptor)) ||
        Failed(usb->UsbGetStringDescriptor(usb, kUsbEnglish, descriptor.productString, product.Out()))) {
        return u"Removable Drive";
    }
    return std::u16string(Trim(ViewOf(product.Get())));
}

// The partition alone, by which a disk is still found after it has moved to another port.
std::optional<DevicePath> ShortFormOf(const DevicePath& volume) {
    const std::optional<DevicePathNode> partition = volume.Find(efi::kHardDriveNode);
    return partition ? std::optional(DevicePath().Append(*partition)) : std::nullopt;
}

LoadOption OptionFor(const DevicePath& volume, bool removable) {
    if (removable) return {.description = u"UEFI: " + ProductName(volume), .devicePath = volume};
    DevicePath path = ShortFormOf(volume).value_or(volume);
    return {.description = u"UEFI OS", .devicePath = path.AppendFile(kRemovableMediaBootFile)};
}

std::vector<BootableVolume> FindBootableVolumes() {
    std::vector<BootableVolume> volumes;
    for (const bool removable : {false, true}) {
        for (const efi::Handle handle : HandlesWith<efi::SimpleFileSystemProtocol>()) {
            const std::optional<DevicePath> path = DevicePath::Of(handle);
            const auto* drive = ProtocolOn<efi::BlockIoProtocol>(handle);
            if (!path || !drive || (drive->media->removableMedia || path->Find(efi::kUsbNode)) != removable) continue;
            if (HasBootFile(handle)) volumes.push_back({*path, OptionFor(*path, removable)});
        }
    }
    return volumes;
}

bool LeadsTo(const LoadOption& option, const DevicePath& volume) {
    const std::optional<DevicePath> shortForm = ShortFormOf(volume);
    return option.devicePath.StartsWith(volume) || (shortForm && option.devicePath.StartsWith(*shortForm));
}

}  // namespace

std::optional<uint16_t> AddBootOption(const LoadOption& option) {
    for (uint16_t number = 0; number < UINT16_MAX; ++number) {
        const std::u16string name = OptionVariableName(kPrefix, number);
        Bytes existing;
        const Status status = ReadVariable(name, efi::kGlobalVariableGuid, existing);
        if (Succeeded(status)) continue;
        if (status != Status::NotFound) break;
        if (Failed(WriteVariable(name, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, option.ToVariable()))) break;
        EditOrder([number](std::vector<uint16_t>& order) {
            std::erase(order, number);
            order.push_back(number);
        });
        return number;
    }
    return std::nullopt;
}

void RemoveBootOptions(const std::function<bool(const LoadOption&)>& matches) {
    for (const StoredOption& stored : ReadOptions()) {
        if (!matches(stored.option)) continue;
        DeleteVariable(OptionVariableName(kPrefix, stored.number), efi::kGlobalVariableGuid);
        EditOrder([&stored](std::vector<uint16_t>& order) { std::erase(order, stored.number); });
    }
}

void RefreshBootOptions() {
    const std::vector<BootableVolume> volumes = FindBootableVolumes();
    const Bytes madeEarlier = ReadVariable(kOwnOptionsName, kOwnOptionsGuid).value_or(Bytes());
    RemoveBootOptions([&](const LoadOption& option) {
        const auto isItsVolume = [&option](const BootableVolume& volume) { return LeadsTo(option, volume.path); };
        return option.devicePath.IsListedIn(madeEarlier) && std::none_of(volumes.begin(), volumes.end(), isItsVolume);
    });

    const std::vector<StoredOption> options = ReadOptions();
    ByteWriter made;
    for (const BootableVolume& volume : volumes) {
        const auto leadsThere = [&volume](const StoredOption& stored) { return LeadsTo(stored.option, volume.path); };
        const bool added = std::none_of(options.begin(), options.end(), leadsThere) && AddBootOption(volume.option);
        if (added || volume.option.devicePath.IsListedIn(madeEarlier)) made.Append(volume.option.devicePath.View());
    }
    if (!SameBytes(made.View(), madeEarlier)) {
        WriteVariable(kOwnOptionsName, kOwnOptionsGuid, efi::kVariableNvBs, made.View());
    }
}

}  // namespace ovani::board
