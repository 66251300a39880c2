#include "post/boot/order.h"

#include <algorithm>

#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/order_edit.h"
#include "engine/variables/cache.h"
#include "platform/base/variables.h"
#include "post/boot/entries.h"
#include "post/boot/legacy_order.h"

namespace ovani {
namespace {

constexpr Guid kDriverManagerGuid = MakeGuid("C0B4FB05-15E5-4588-9FE9-B3D39C067715");

std::vector<uint16_t> MendedOrder(LoadOptionList& list) {
    std::vector<uint16_t> order;
    OptionNumberSet taken;
    const auto take = [&](const LoadOptionEntry* option, bool active) {
        if (option && option->IsActive() == active && taken.Insert(option->number)) order.push_back(option->number);
    };
    for (const uint16_t number : list.StoredOrder()) take(list.Find(number), true);
    for (const LoadOptionEntry& option : list.options) take(&option, true);
    for (const LoadOptionEntry& option : list.options) take(&option, false);
    MoveHiddenOptionsBack(list, order);
    return order;
}

// An order that is already stored is not written again, which spares the flash.
void StoreOrder(const LoadOptionList& list, std::span<const uint16_t> order) {
    const Bytes stored = ReadVariable(list.orderName, efi::kGlobalVariableGuid).value_or(Bytes());
    if (SameBytes(stored, BytesOfElements(order))) return;
    WriteVariable(list.orderName, efi::kGlobalVariableGuid, efi::kVariableNvBsRt, BytesOfElements(order));
}

void RefreshEditCopy(uint32_t variable) {
    VariableCacheRefresh(variable);
    if (!WorkingCache().View(variable).empty()) MarkDisabledEntries(variable, WorkingCache().Entry(variable));
}

void WriteCount(std::u16string_view name, const Guid& vendor, size_t count) {
    WriteVariable(name, vendor, efi::kVariableBootServiceAccess, BytesOf(static_cast<uint16_t>(count)));
}

}  // namespace

void MoveHiddenOptionsBack(LoadOptionList& list, std::span<uint16_t> order) {
    const auto isListed = [&list](uint16_t number) {
        const LoadOptionEntry* option = list.Find(number);
        return !option || !IsFilteredOut(*option);
    };
    for (auto position = order.begin(); position != order.end(); ++position) {
        const auto listed = std::find_if(position, order.end(), isListed);
        if (listed == order.end()) return;
        std::iter_swap(position, listed);
    }
}

void RebuildBootOrder() {
    std::vector<uint16_t> order = MendedOrder(BootOptions());
    RebuildLegacyDevOrder(order);
    StoreOrder(BootOptions(), order);
    RefreshEditCopy(var::kBootOrder);
    RefreshEditCopy(var::kLegacyDevOrder);
}

void RebuildDriverOrder() {
    StoreOrder(DriverOptions(), MendedOrder(DriverOptions()));
    RefreshEditCopy(var::kDriverOrder);
}

void PublishOptionCounts() {
    WriteCount(u"BootManager", kBootManagerGuid, BootOptions().options.size());
    WriteCount(kBootNowCountName, kBootNowCountGuid, CountBootEntries());
    WriteCount(u"DriverManager", kDriverManagerGuid, DriverOptions().options.size());
}

}  // namespace ovani
