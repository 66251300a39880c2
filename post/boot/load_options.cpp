#include "post/boot/load_options.h"

#include <algorithm>

#include "engine/variables/cache.h"
#include "platform/base/debug.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "post/boot/hot_keys.h"
#include "post/boot/order.h"
#include "post/devices/storage.h"
#include "post/flow/flow_state.h"

namespace ovani {
namespace {

// Collects the options of one list, and remembers whether the variable store let it down.
class OptionLoader {
public:
    explicit OptionLoader(LoadOptionList& list) : list_(list) {
        list_.options.clear();
        list_.positions.clear();
        list_.deleted.clear();
    }

    void Load(std::u16string_view name, uint16_t number) {
        Bytes variable;
        if (list_.Find(number) || !Read(name, variable)) return;
        if (std::optional<LoadOption> option = LoadOption::Parse(variable)) {
            list_.Add({std::move(*option), number});
        } else {
            DebugPrint("%s is malformed\n", name);
        }
    }

    void LoadNamed(std::span<const VariableName> variables) {
        for (const VariableName& variable : variables) {
            if (variable.vendor != efi::kGlobalVariableGuid) continue;
            if (const auto number = ParseOptionNumber(variable.name, list_.prefix)) Load(variable.name, *number);
        }
    }

    std::vector<uint16_t> ReadOrder() {
        Bytes order;
        Read(list_.orderName, order);
        return OrderFromBytes(order);
    }

    void LoadNumbered(std::span<const uint16_t> numbers) {
        for (const uint16_t number : numbers) Load(list_.VariableName(number), number);
    }

    // The first failure of the store, if there was one.
    Status Finish() {
        list_.disabledMarker = UINT16_MAX;
        while (list_.disabledMarker > 0 && list_.Find(list_.disabledMarker)) --list_.disabledMarker;
        return status_;
    }

private:
    bool Read(std::u16string_view name, Bytes& data) {
        const Status status = ReadVariable(name, efi::kGlobalVariableGuid, data);
        if (Failed(status) && status != Status::NotFound && Succeeded(status_)) status_ = status;
        return Succeeded(status);
    }

    LoadOptionList& list_;
    Status status_ = Status::Success;
};

Status LoadList(LoadOptionList& list, std::span<const VariableName> variables, Status walk) {
    OptionLoader loader(list);
    loader.LoadNamed(variables);
    const std::vector<uint16_t> order = loader.ReadOrder();
    // What the walk did not reach can still be booted, as far as the order names it.
    if (Failed(walk)) loader.LoadNumbered(order);
    const Status status = loader.Finish();
    return Failed(walk) ? walk : status;
}

void AppendDeviceSizes() {
    for (LoadOptionEntry& option : BootOptions().options) {
        const std::optional<std::u16string> size = DeviceSizeText(option.devicePath);
        if (size) option.description = std::u16string(TrimEnd(option.description)) + *size;
    }
}

Status LoadFirstOptionOnly() {
    std::vector<uint16_t> order = OrderFromBytes(VariableCacheCopy(var::kBootOrder));
    OptionLoader boot(BootOptions());
    if (order.empty()) order = boot.ReadOrder();
    order.resize(std::min<size_t>(order.size(), 1));
    boot.LoadNumbered(order);
    AppendDeviceSizes();
    OptionLoader(DriverOptions()).Finish();
    LoadBootOptionHotKeys({});
    return boot.Finish();
}

}  // namespace

Status EnumerateLoadOptions() {
    const Bytes flow = ReadVariable(kBootFlowName, kBootFlowGuid).value_or(Bytes());
    if (ReadAt<BootFlow>(flow) == BootFlow::PostOnly) return LoadFirstOptionOnly();

    std::vector<VariableName> variables;
    const Status walk = ListVariables(variables);
    const Status boot = LoadList(BootOptions(), variables, walk);
    const Status drivers = LoadList(DriverOptions(), variables, walk);
    AppendDeviceSizes();
    LoadBootOptionHotKeys(variables);

    if (Succeeded(boot)) RebuildBootOrder();
    if (Succeeded(drivers)) RebuildDriverOrder();
    PublishOptionCounts();
    return Failed(boot) ? boot : drivers;
}

}  // namespace ovani
