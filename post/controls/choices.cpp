#include "post/controls/choices.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

#include "engine/boot_order/legacy_groups.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "platform/base/work_meter.h"
#include "post/boot/entries.h"
#include "post/boot/order.h"
#include "strings/engine.h"

namespace ovani {
namespace {

enum class Subject : uint8_t { BootOption, DriverOption, LegacyDevice, Language, Disabled };

// A package never gives a string id back, and the lists are built at every refresh, so each text keeps its id. Every
// row of a boot order lists every option, so the ids are found by their key rather than by a scan.
using NameKey = std::tuple<efi::HiiHandle, Subject, size_t>;
std::map<NameKey, StringId> nameTokens;

StringId TokenFor(efi::HiiHandle package, Subject subject, size_t number, std::u16string_view text) {
    CountWork();
    StringId& token = nameTokens.try_emplace({package, subject, number}, kInvalidStringId).first->second;

    const auto current = token == kInvalidStringId ? std::nullopt : HiiGetString(package, token);
    if (current == text) return token;
    // Once there are edits, the list of changes may still show the earlier text under its id.
    const bool replace = current && !Changes().valuesChanged;
    token = replace ? HiiSetStringAllLanguages(package, token, text) : AddStringToAllLanguages(package, text);
    return token;
}

// Writes ONE_OF_OPTION opcodes as wide as the question's value.
class ChoiceList {
public:
    explicit ChoiceList(ControlRecord& control) : control_(control), width_(IfrStorageWidth(control.opcode)) {
        if (!control.opcode.Is(efi::IfrOp::OneOf)) width_ = sizeof(uint16_t);
    }

    void Add(StringId text, uint64_t value, bool chosen = false) {
        const auto size = static_cast<uint8_t>(std::countr_zero(width_));
        const auto length = static_cast<uint8_t>(sizeof(efi::IfrOneOfOption) + width_);
        const auto flags = static_cast<uint8_t>(size | (chosen ? efi::kIfrOptionDefault : 0));
        opcodes_.Write(efi::IfrOneOfOption{{efi::IfrOp::OneOfOption, length}, text, flags, efi::IfrType{size}});
        opcodes_.Append(BytesOf(value).first(width_));
    }

    void AddDisabled(uint16_t marker) {
        Add(TokenFor(control_.handle, Subject::Disabled, 0, GetString(str::kDisabled)), marker);
    }

    void Install() {
        ReserveOptionOpcodes(control_, opcodes_.View());
        control_.help = IfrHelpToken(control_.opcode);
    }

private:
    ControlRecord& control_;
    size_t width_;
    ByteWriter opcodes_;
};

void BuildOptionChoices(ControlRecord& control, const LoadOptionList& list,
                        StringId (*nameToken)(efi::HiiHandle, size_t), size_t chosen) {
    ChoiceList choices(control);
    for (size_t index = 0; index < list.options.size(); ++index) {
        const LoadOptionEntry& option = list.options[index];
        if (!IsFilteredOut(option)) choices.Add(nameToken(control.handle, index), option.number, index == chosen);
    }
    choices.AddDisabled(list.disabledMarker);
    choices.Install();
}

}  // namespace

StringId BootOptionNameToken(efi::HiiHandle package, size_t index) {
    if (index >= BootOptions().options.size()) return kInvalidStringId;
    const LoadOptionEntry& option = BootOptions().options[index];
    return TokenFor(package, Subject::BootOption, option.number, GetBootOptionName(option));
}

StringId DriverOptionNameToken(efi::HiiHandle package, size_t index) {
    if (index >= DriverOptions().options.size()) return kInvalidStringId;
    const LoadOptionEntry& option = DriverOptions().options[index];
    return TokenFor(package, Subject::DriverOption, option.number, option.description);
}

void BuildBootOptionChoices(ControlRecord& control, size_t chosen) {
    BuildOptionChoices(control, BootOptions(), BootOptionNameToken, chosen);
}

void BuildDriverOptionChoices(ControlRecord& control, size_t chosen) {
    BuildOptionChoices(control, DriverOptions(), DriverOptionNameToken, chosen);
}

void BuildLegacyDeviceChoices(ControlRecord& control, size_t chosen) {
    const LoadOptionEntry* option = CurrentLegacyGroup();
    if (!option) return;
    if (control.opcode.Is(efi::IfrOp::OneOf)) {
        control.valueOffset += static_cast<uint16_t>(option->legacyGroupOffset + LegacyGroup::kHeaderSize);
    }
    ChoiceList choices(control);
    for (size_t index = 0; index < option->legacyDevices.size(); ++index) {
        const LegacyDeviceEntry& device = option->legacyDevices[index];
        choices.Add(TokenFor(control.handle, Subject::LegacyDevice, device.bbsIndex, device.name), device.bbsIndex,
                    index == chosen);
    }
    choices.AddDisabled(BootOptions().disabledMarker);
    choices.Install();
}

void BuildLanguageChoices(ControlRecord& control) {
    ChoiceList choices(control);
    for (size_t index = 0; index < Languages().size(); ++index) {
        choices.Add(TokenFor(control.handle, Subject::Language, index, Languages()[index].name), index);
    }
    choices.Install();
}

}  // namespace ovani
