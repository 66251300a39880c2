#include "post/boot/hot_keys.h"

#include "engine/input/keys.h"
#include "platform/base/events.h"
#include "platform/base/services.h"
#include "post/boot/load_options.h"

namespace ovani {
namespace {

constexpr std::u16string_view kBootOptionSupportName = u"BootOptionSupport";
constexpr uint32_t kSupportsKeys = 0x1;

constexpr uint32_t kKeyCountShift = 30;
// The modifiers of a record's first word, from this bit on.
constexpr uint32_t kFirstModifierBit = 0x100;
constexpr uint32_t kModifiers[] = {kEitherShift, kEitherControl,       kEitherAlt,
                                   kEitherLogo,  efi::kMenuKeyPressed, efi::kSysReqPressed};

std::vector<BootOptionHotKey> hotKeys;

std::optional<BootOptionHotKey> ParseKeyOption(ByteSpan variable) {
    ByteReader reader(variable);
    const uint32_t keyData = reader.U32();
    BootOptionHotKey hotKey;
    hotKey.optionCrc = reader.U32();
    hotKey.bootOption = reader.U16();
    for (uint32_t i = 0; i < keyData >> kKeyCountShift; ++i) {
        hotKey.key.scanCode |= reader.U16();
        hotKey.key.unicodeChar |= reader.U16();
    }
    hotKey.key.shiftState = efi::kShiftStateValid;
    for (size_t i = 0; i < std::size(kModifiers); ++i) {
        if (keyData & kFirstModifierBit << i) hotKey.key.shiftState |= kModifiers[i];
    }
    return reader.Overran() ? std::nullopt : std::optional(hotKey);
}

bool IsCurrent(const BootOptionHotKey& hotKey) {
    const auto option = ReadVariable(BootOptions().VariableName(hotKey.bootOption), efi::kGlobalVariableGuid);
    uint32_t crc = 0;
    return option && Succeeded(Boot().CalculateCrc32(option->data(), option->size(), &crc)) && crc != 0 &&
           crc == hotKey.optionCrc;
}

void AddBootOptionHotKey(std::u16string_view name) {
    const auto hotKey = ParseKeyOption(ReadVariable(name, efi::kGlobalVariableGuid).value_or(Bytes()));
    if (hotKey && IsCurrent(*hotKey)) hotKeys.push_back(*hotKey);
}

void AnnounceKeySupport() {
    Bytes stored;
    uint32_t attributes = 0;
    const Status status = ReadVariable(kBootOptionSupportName, efi::kGlobalVariableGuid, stored, &attributes);
    const uint32_t support = ReadAt<uint32_t>(stored).value_or(0) | kSupportsKeys;
    WriteVariable(kBootOptionSupportName, efi::kGlobalVariableGuid, Failed(status) ? efi::kVariableBsRt : attributes,
                  BytesOf(support));
}

}  // namespace

const std::vector<BootOptionHotKey>& BootOptionHotKeys() { return hotKeys; }

void LoadBootOptionHotKeys(std::span<const VariableName> variables) {
    // The hot-key poll reads the list from its timer.
    const RaisedTpl noTimers(efi::Tpl::Callback);
    hotKeys.clear();
    for (const VariableName& variable : variables) {
        if (variable.vendor == efi::kGlobalVariableGuid && ParseOptionNumber(variable.name, u"Key")) {
            AddBootOptionHotKey(variable.name);
        }
    }
}

void RebuildKeyList() {
    AnnounceKeySupport();
    LoadBootOptionHotKeys(ListVariables());
}

}  // namespace ovani
