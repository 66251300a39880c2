#include "setupui/questions/list_entries.h"

#include "engine/boot_order/load_options.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/marked_controls.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/format.h"
#include "platform/base/scope.h"
#include "post/boot/entries.h"
#include "post/controls/choices.h"
#include "post/devices/driver_health.h"
#include "setupui/session/features.h"
#include "strings/advanced_mode.h"

namespace ovani {
namespace {

// The count comes from a variable, which anyone may have written.
constexpr uint16_t kMaxEntries = 512;

// One entry of var::kSetupTable, after its 16-bit count.
struct SetupTableEntry {
    uint64_t handle;
    efi::StringId prompt;
    efi::StringId help;
} __attribute__((packed));
static_assert(sizeof(SetupTableEntry) == 12);

uint16_t CountEntries(VariableIndex list) {
    const VariableRecord* variable = Tables().Variable(list);
    if (variable && variable->name == u"PlatformLangCodes") return 1;
    if (list == var::kSetupTable) VariableCacheRefresh(list);
    uint16_t count = 0;
    VariableFieldGet(list, 0, MutableBytesOf(count));
    return std::min(count, kMaxEntries);
}

// Where the condition holds the id that makes the control a list.
std::optional<size_t> FindListId(const ControlRecord& control) {
    for (IfrOpcode at = control.condition; at && at.IsBefore(control.opcode); at = at.Next()) {
        const size_t field =
            at.Is(efi::IfrOp::EqIdVal) ? offsetof(efi::IfrEqIdVal, value) : sizeof(efi::IfrEqIdValList);
        if (at.Is(efi::IfrOp::EqIdVal, efi::IfrOp::EqIdValList) && at.As<uint16_t>(field) == kSpecialListId) {
            return at.Data(field).data() - control.condition.Data().data();
        }
    }
    return std::nullopt;
}

// The copy has IFR of its own, the whole scope of the condition, in which `id` takes the list id's place.
std::unique_ptr<ControlRecord> CopyControl(const ControlRecord& control, size_t idOffset, uint16_t id) {
    const ByteSpan stream = control.condition.Stream();
    const size_t length = stream.size() - control.condition.NextSibling().Stream().size();
    const size_t opcodeOffset = stream.size() - control.opcode.Stream().size();
    auto ifr = std::make_shared<Bytes>(ToBytes(stream.first(opcodeOffset < length ? length : stream.size())));
    CopyBytes(MutableByteSpan(*ifr).subspan(idOffset), BytesOf(id));

    auto copy = std::make_unique<ControlRecord>(control);
    copy->condition = IfrOpcode(*ifr);
    copy->opcode = IfrOpcode(ByteSpan(*ifr).subspan(opcodeOffset));
    copy->ifr = std::move(ifr);
    return copy;
}

// The boot entries, taken once for all the rows of a list: each look-up by position would take them anew.
class BootEntryList {
public:
    explicit BootEntryList(bool needed) : entries_(needed ? BootEntries() : std::vector<BootEntry>()) {}

    std::optional<std::u16string> Name(size_t position) const {
        return position < entries_.size() ? GetBootEntryName(entries_[position]) : std::nullopt;
    }
    bool IsDisabled(size_t position) const {
        return position < entries_.size() && IsBootEntryDisabled(entries_[position]);
    }

private:
    std::vector<BootEntry> entries_;
};

bool IsHiddenEntry(const ControlRecord& control, VariableIndex list, size_t entry, const BootEntryList& bootEntries) {
    if (!FilterHiddenOptions() || var::IsOptionEditor(control.variable)) return false;
    if (list == var::kBootEntryCount) return !bootEntries.Name(entry);
    if (list != var::kBootOptionCount && list != var::kDriverOptionCount) return false;
    const auto& options = (list == var::kBootOptionCount ? BootOptions() : DriverOptions()).options;
    return entry < options.size() && options[entry].IsHidden();
}

bool ListsBootEntries(VariableIndex list) { return list == var::kBootOptionCount || list == var::kBootEntryCount; }

bool IsDisabledEntry(const ControlRecord& control, VariableIndex list, size_t entry, const BootEntryList& bootEntries) {
    return ListsBootEntries(list) && control.type != ControlType::OneOf && bootEntries.IsDisabled(entry);
}

void FillChoices(RowSubject& row, SpecialKind kind, size_t entry, int visibleNumber) {
    ControlRecord& control = row.control;
    row.prompt = Format(HiiGetString(control.handle, control.prompt).value_or(u" "), visibleNumber);
    control.valueOffset = static_cast<uint16_t>(row.entry * sizeof(uint16_t));
    if (kind == SpecialKind::BootNow && control.variable == var::kBootOrder) {
        BuildBootOptionChoices(control, entry);
    } else if (kind == SpecialKind::Language) {
        BuildLanguageChoices(control);
    } else if (kind == SpecialKind::LegacyGroup) {
        BuildLegacyDeviceChoices(control, entry);
    } else if (kind == SpecialKind::DriverOrder && control.variable == var::kDriverOrder) {
        BuildDriverOptionChoices(control, entry);
    }
}

std::optional<std::u16string> LegacyGroupTitle(size_t group) {
    constexpr uint16_t kHardDisk = 2;
    constexpr std::pair<uint16_t, efi::StringId> kTitles[] = {
        {1, str::kFloppyPriorities}, {kHardDisk, str::kHardDrivePriorities},
        {3, str::kCdRomPriorities},  {4, str::kPcmciaPriorities},
        {5, str::kUsbPriorities},    {6, str::kNetworkPriorities},
        {0x80, str::kBevPriorities}};

    const LoadOptionEntry* option = FindLegacyOption(group);
    if (!option) return std::nullopt;
    if (option->LegacyDeviceType() == kHardDisk && option->description == u"USB") return GetString(str::kUsbPriorities);
    for (const auto& [type, title] : kTitles) {
        if (type == option->LegacyDeviceType()) return GetString(title);
    }
    return GetString(str::kUnknownPriorities);
}

void FillFromSetupTable(RowSubject& row) {
    const size_t offset = sizeof(uint16_t) + row.entry * sizeof(SetupTableEntry);
    const auto entry = ReadAt<SetupTableEntry>(WorkingCache().View(var::kSetupTable), offset);
    if (!entry || entry->handle == 0) return;
    row.control.handle = reinterpret_cast<efi::HiiHandle>(entry->handle);
    row.control.help = entry->help;
    row.prompt = GetString(row.control.handle, entry->prompt);
}

// False when there is no such form set.
bool LeadToRuntimeFormset(RowSubject& row) {
    size_t skip = row.entry;
    for (PageRecord& page : Tables().pages) {
        if (!page.IsLive() || !page.flags.runtimeTop || skip-- > 0) continue;
        row.prompt = GetString(page.handle, page.title);
        if (const auto formset = GetFormsetTitle(page.handle); formset && formset->help != 0) {
            row.help = GetString(page.handle, formset->help);
        }
        row.control.destination = page.index;
        page.parent = ConfiguredParentPage = row.control.page;
        return true;
    }
    return false;
}

// False when the entry is to have no row after all.
bool FillSpecialControlPrompt(RowSubject& row, SpecialKind kind, const BootEntryList& bootEntries) {
    switch (kind) {
        case SpecialKind::BootNow:
            row.prompt = bootEntries.Name(row.entry);
            break;
        case SpecialKind::FormCallback:
            FillFromSetupTable(row);
            break;
        case SpecialKind::LegacyGroup:
            row.prompt = LegacyGroupTitle(row.entry);
            break;
        case SpecialKind::DriveSecurity:
            row.prompt = Features().securityDriveName(row.entry);
            break;
        case SpecialKind::RuntimeFormsets:
            return LeadToRuntimeFormset(row);
        case SpecialKind::DriverHealth:
            row.prompt = GetDriverHealthName(row.entry);
            break;
        case SpecialKind::ControllerHealth:
            row.prompt = GetControllerHealthName(row.entry);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

std::vector<std::shared_ptr<const RowSubject>> ExpandControlEntries(const ControlRecord& control) {
    const SpecialControlTest special = FindSpecialControlTest(control);
    const std::optional<size_t> idOffset = FindListId(control);
    if (!special.entry || !idOffset) return {};
    // Building choices writes to the cache, but is no change by the user.
    const ScopedValue unchanged(Changes().valuesChanged, Changes().valuesChanged);
    if (special.entry->callbackBeforeExpansion) CallSpecialControlCallback(control.handle, kNotSpecial, *special.entry);

    const VariableIndex list = special.variable;
    const bool isChoice = control.type == ControlType::OneOf;
    // The edited orders hold no hidden options, so their slots are numbered without gaps.
    const bool numbersSlots = isChoice && (list == var::kBootOptionCount || list == var::kDriverOptionCount);
    std::vector<std::shared_ptr<const RowSubject>> rows;
    const uint16_t count = CountEntries(list);
    const BootEntryList bootEntries(count > 0 &&
                                    (ListsBootEntries(list) || special.entry->kind == SpecialKind::BootNow));
    for (uint16_t entry = 0; entry < count; ++entry) {
        if (IsDisabledEntry(control, list, entry, bootEntries) || IsHiddenEntry(control, list, entry, bootEntries)) {
            continue;
        }
        const auto id = static_cast<uint16_t>(numbersSlots ? rows.size() : entry);
        std::unique_ptr<ControlRecord> copy = CopyControl(control, *idOffset, id);
        RowSubject row{.control = *copy, .copy = std::move(copy), .entry = id};

        if (isChoice) FillChoices(row, special.entry->kind, entry, static_cast<int>(rows.size()) + 1);
        if (control.type == ControlType::Ref && !FillSpecialControlPrompt(row, special.entry->kind, bootEntries)) {
            continue;
        }
        rows.push_back(std::make_shared<RowSubject>(std::move(row)));
    }
    return rows;
}

}  // namespace ovani
