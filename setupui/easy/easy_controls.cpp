#include "setupui/easy/easy_controls.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/boot_order/load_options.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "gui/controls/picture.h"
#include "include/protocols/memory_modules.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"
#include "setupui/board/board_info.h"
#include "setupui/board/dram_readouts.h"
#include "setupui/easy/easy_ids.h"
#include "setupui/start/boot_option_kind.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_table.h"
#include "strings/easy_mode.h"

namespace ovani {
namespace {

using namespace easy;
using enum Attribute;

struct PresetLook {
    efi::StringId name;
    uint16_t picture;
    uint16_t scene;
    uint32_t color;
};
constexpr std::array<PresetLook, kTuningPresetCount> kPresets = {{
    {str::kPresetPowerSaving, 1800, 1796, 0xFF6CE55A},
    {str::kPresetNormal, 1801, 1797, 0xFFFFFFFF},
    {str::kPresetOptimal, 1802, 1798, 0xFFFF0037},
    {str::kPresetCustomized, 1803, 1799, 0xFF1CECFE},
}};

struct ControlsState {
    WeakNode page;
    uint8_t selected = 0;
    std::optional<uint8_t> stepped;  // what the user stepped to, until it is handed over
    std::optional<uint8_t> drawn;    // the preset on display
    std::vector<uint16_t> listed;    // the boot options in the grid, in BootOrder's order
    std::optional<std::vector<uint16_t>> dragged;
    bool expanded = false;
};
ControlsState controls;

ItemNode& Node(NodeId id) { return *FindNodeById(*controls.page, id); }

// Processors that cannot save power offer only Normal and Optimal.
bool IsRestrictedProcessor() {
    const uint8_t generation = ReadChipsetStatusNibble().value_or(0);
    const bool model80F8x = (GetHardware().Cpuid(0x80000001).eax & 0x00FF0FF0) == 0x00800F80;
    return generation == 3 || generation == 4 || generation == 5 || model80F8x;
}

void ReadTuningPreset() { controls.selected = static_cast<uint8_t>(GetTuningPreset().value_or(TuningPreset::Normal)); }

void SetAttribute(ItemNode& node, const StyleEntry& entry) {
    AppendAttribute(node.attributes, entry);
    node.Raise(UpdateLevel::Rebuild);
}

void ShowTuningPreset() {
    if (!controls.stepped) ReadTuningPreset();
    const PresetLook& look = kPresets[std::min<size_t>(controls.selected, kPresets.size() - 1)];
    ItemNode& name = Node(kPresetName);
    name.Board().SetText(look.name);
    for (const Attribute color : {TextColor, FocusedTextColor, HoverTextColor, HoverFocusedTextColor})
        SetAttribute(name, {color, look.color});
    // A step by the user fades to the new pictures; anything else shows them at once.
    const bool fade = controls.stepped && controls.drawn && *controls.drawn != controls.selected;
    for (const auto& [id, image] : {std::pair(kPresetPicture, look.picture), std::pair(kPresetScene, look.scene)}) {
        ItemNode& node = Node(id);
        auto* picture = node.WidgetAs<CPicture>();
        AppendAttribute(node.attributes, {Image, ImageSource::FromPackage(image)});
        if (fade && picture) {
            picture->SetPictureId(image);
            picture->StartPictureFade();
        } else {
            node.Raise(UpdateLevel::Rebuild);
        }
    }
    controls.drawn = controls.selected;
    SyncNodeWidgets(*controls.page);
}

void Step(uint8_t preset) {
    controls.selected = preset;
    controls.stepped = preset;
    ShowTuningPreset();
}

// The memory profile.

MemoryProfileProtocol* LocateMemoryProfiles() { return LocateProtocol<MemoryProfileProtocol>(); }

struct ProfileChoices {
    OneOfOptions options;
    size_t disabled = 0;  // the index of "Disabled"
};

ProfileChoices ProfileChoicesOf(MemoryProfiles available) {
    ProfileChoices choices;
    const bool first = available == MemoryProfiles::First || available == MemoryProfiles::Both;
    const bool second = available == MemoryProfiles::Second || available == MemoryProfiles::Both;
    if (first) choices.options.texts.push_back(GetString(str::kProfileOne));
    if (second) choices.options.texts.push_back(GetString(str::kProfileTwo));
    choices.disabled = choices.options.texts.size();
    choices.options.texts.push_back(GetString(str::kProfileDisabled));
    return choices;
}

std::u16string Description(const MemoryProfileProtocol& profiles) {
    return {profiles.description, std::find(std::begin(profiles.description), std::end(profiles.description), 0)};
}

/// Its choices are read in the language in use whenever the page's texts are.
class ProfileDropDown final : public BoardItem {
public:
    using BoardItem::BoardItem;

    void Offer(MemoryProfiles available) {
        available_ = available;
        Node().Raise(UpdateLevel::Value);
    }
    OptionSet BuildOptionSet() override { return ProfileChoicesOf(available_).options; }

private:
    MemoryProfiles available_ = MemoryProfiles::None;
};

void ShowMemoryProfile() {
    auto& dropDown = static_cast<ProfileDropDown&>(Node(kProfileDropDown).Item());
    BoardItem& text = Node(kProfileText).Board();
    MemoryProfileProtocol* profiles = LocateMemoryProfiles();
    const MemoryProfiles available = profiles ? profiles->GetAvailable() : MemoryProfiles::None;
    const size_t disabled = ProfileChoicesOf(available).disabled;
    dropDown.Offer(available);
    uint8_t selection = MemoryProfileProtocol::kNoSelection;
    if (profiles && available != MemoryProfiles::None) profiles->GetSelection(&selection);
    const bool none = selection == MemoryProfileProtocol::kNoSelection || selection >= disabled;
    dropDown.SetValue(none ? disabled : selection);
    const std::u16string description = none || !profiles ? std::u16string() : Description(*profiles);
    if (description.empty()) {
        text.SetText(str::kProfileDisabled);
    } else {
        text.SetValue(description);
    }
}

// The boot list.

struct EntryPictures {
    BootOptionKind kind;
    uint16_t normal, focused, hover;
};
constexpr EntryPictures kEntryPictures[] = {
    {BootOptionKind::Floppy, 1818, 1819, 1820},
    {BootOptionKind::Drive, 1809, 1810, 1811},
    {BootOptionKind::Disc, 1806, 1807, 1808},
    {BootOptionKind::Usb, 1812, 1813, 1814},
};

constexpr int kEntryHeight = 54;
constexpr int kEntryTextX = 56;  // beside the kind's tile in the pictures
// The pictures are the entry's face and frame. The name's lines start at the left of its box, which stands at TextX.
constexpr Style kBootEntryStyle{&theme::kButton,
                                {{FontSize, theme::kSmallSize},
                                 {TextAlign, theme::kAlignStart},
                                 {TextAlign, Alignment::None},
                                 {TextX, kEntryTextX},
                                 {Fill, false},
                                 {Border, false}}};

const EntryPictures& PicturesOf(BootOptionKind kind) {
    for (const EntryPictures& pictures : kEntryPictures) {
        if (pictures.kind == kind) return pictures;
    }
    return kEntryPictures[1];  // a drive
}

void AppendBootEntry(ItemNode& grid, const LoadOptionEntry& option) {
    const EntryPictures& pictures = PicturesOf(BootOptionIconKind(option.number));
    ItemNode& entry = AppendRow(grid, {.control = GuiControlType::Button,
                                       .box = {.width = 271, .height = kEntryHeight},
                                       .style = {&kBootEntryStyle},
                                       .valueType = GuiValueType::Text,
                                       .tag = option.number});
    for (const StyleEntry& image : {StyleEntry{Image, ImageSource::FromPackage(pictures.normal)},
                                    StyleEntry{FocusedImage, ImageSource::FromPackage(pictures.focused)},
                                    StyleEntry{HoverImage, ImageSource::FromPackage(pictures.hover)},
                                    StyleEntry{HoverFocusedImage, ImageSource::FromPackage(pictures.focused)}}) {
        AppendAttribute(entry.attributes, image);
    }
    entry.Board().SetValue(option.description);
}

std::vector<uint16_t> WorkingBootOrder() {
    const Bytes bytes = VariableCacheCopy(var::kBootOrder);
    std::vector<uint16_t> order(bytes.size() / 2);
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return order;
}

/// The options of the working BootOrder that the grid lists: those known to the boot manager and not hidden.
std::vector<uint16_t> ListableBootOrder() {
    std::vector<uint16_t> listable;
    for (const uint16_t number : WorkingBootOrder()) {
        const LoadOptionEntry* option = FindBootOption(number);
        if (option && !option->IsHidden()) listable.push_back(number);
    }
    return listable;
}

/// Sorted copies rather than a search per entry, so that a long list costs no more than its sort.
bool IsReorderingOf(std::vector<uint16_t> order, std::vector<uint16_t> listed) {
    std::sort(order.begin(), order.end());
    std::sort(listed.begin(), listed.end());
    return order == listed;
}

/// A drag not yet handed over is the user's and stays through any showing of the page, while it still orders the
/// options that the working values list; only defaults, a discard or a commit end it.
void BuildEasyBootList() {
    ItemNode& grid = Node(kBootGrid);
    FreeChildNodes(grid);
    controls.listed = ListableBootOrder();
    if (controls.dragged && !IsReorderingOf(*controls.dragged, controls.listed)) controls.dragged.reset();
    const std::vector<uint16_t>& shown = controls.dragged ? *controls.dragged : controls.listed;
    for (const uint16_t number : shown) {
        const LoadOptionEntry& option = *FindBootOption(number);
        AppendBootEntry(grid, option);
        DebugPrint("Easy mode boot option: %s\n", option.description);
    }
    grid.Board().SetValue(shown);
    grid.Raise(UpdateLevel::Rebuild);
}

/// The listed options take the places that they held, in their new order; hidden ones keep theirs.
std::vector<uint16_t> MergedBootOrder(const std::vector<uint16_t>& working, const std::vector<uint16_t>& dragged) {
    std::vector<uint16_t> merged = working;
    size_t next = 0;
    for (uint16_t& number : merged) {
        const bool listed = std::find(controls.listed.begin(), controls.listed.end(), number) != controls.listed.end();
        if (listed && next < dragged.size()) number = dragged[next++];
    }
    return merged;
}

void CommitEasyBootOrder() {
    if (!controls.dragged) return;
    const std::vector<uint16_t> working = WorkingBootOrder();
    const std::vector<uint16_t> merged = MergedBootOrder(working, *controls.dragged);
    if (merged.size() == working.size() && merged != working)
        WorkingCache().Entry(var::kBootOrder) = ToBytes(BytesOfElements(merged));
    controls.listed = *controls.dragged;
    controls.dragged.reset();
}

void LayOutRightColumn() {
    ItemNode& tuning = Node(kTuning);
    ItemNode& boot = Node(kBootPanel);
    ItemNode& grid = Node(kBootGrid);
    tuning.Board().SetState(controls.expanded ? ControlState::Hidden : ControlState::Normal);
    const int bootY = controls.expanded ? 6 : 236;
    const int gridHeight = controls.expanded ? 492 : 262;
    for (const auto& entry : {StyleEntry{Y, bootY}, StyleEntry{Height, gridHeight + 68}})
        AppendAttribute(boot.attributes, entry);
    AppendAttribute(grid.attributes, {Height, gridHeight});
    // Made anew in its new place, the list starts again at its first entry.
    boot.Raise(UpdateLevel::Rebuild);
}

}  // namespace

std::unique_ptr<ItemDescriptor> MakeProfileDropDown(const PageRow& row) { return MakeItem<ProfileDropDown>(row); }

void PrepareEasyControls(ItemNode& page) {
    controls = {};
    controls.page = page;
    CheckTuningPresetCustomized();
    ShowTuningPreset();
    ShowMemoryProfile();
}

// A step not yet handed over is the user's, as a drag is, and stays through any showing of the page.
void RefreshEasyControls(ItemNode& page) {
    controls.page = page;
    BuildEasyBootList();
    ShowMemoryProfile();
    CheckTuningPresetCustomized();
    ShowTuningPreset();
}

void CommitEasyControls() {
    if (!controls.page) return;
    CommitEasyBootOrder();
    if (controls.stepped) SetTuningPreset(static_cast<TuningPreset>(*controls.stepped));
    controls.stepped.reset();
}

void DropEasyControls() {
    controls.stepped.reset();
    controls.dragged.reset();
    if (controls.page) {
        BuildEasyBootList();
        ShowTuningPreset();
    }
}

void OnTuningPresetPrevious() {
    const uint8_t count = static_cast<uint8_t>(kTuningPresetCount);
    uint8_t k = controls.selected;
    if (k > 0) {
        k = IsRestrictedProcessor() && k == 1 ? 2 : k - 1;
    } else {
        k = count - 2;
    }
    Step(k);
}

void OnTuningPresetNext() {
    const uint8_t count = static_cast<uint8_t>(kTuningPresetCount);
    uint8_t k = controls.selected < count - 2 ? controls.selected + 1 : 0;
    if (IsRestrictedProcessor() && k == 0) k = 1;
    Step(k);
}

void OnMemoryProfileChanged(BoardItem& dropDown) {
    MemoryProfileProtocol* profiles = LocateMemoryProfiles();
    if (!profiles) return;
    const ProfileChoices choices = ProfileChoicesOf(profiles->GetAvailable());
    const auto index = static_cast<uint8_t>(dropDown.Value().Number());
    profiles->Select(index < choices.disabled ? index : MemoryProfileProtocol::kNoSelection);
    ShowMemoryProfile();
    SyncNodeWidgets(*controls.page);
}

// Only a drag that changed the order counts; a plain click on an entry hands over nothing.
void OnBootListReordered(BoardItem& grid) {
    const std::vector<uint16_t>* order = grid.Value().Order();
    if (!order || *order == (controls.dragged ? *controls.dragged : controls.listed)) return;
    controls.dragged = *order;
}

void OnSwitchAllBootList() {
    controls.expanded = !controls.expanded;
    LayOutRightColumn();
    SyncNodeWidgets(*controls.page);
}

}  // namespace ovani
