/*
 * Offers the boot entries and boots the one chosen. The same entries are shown in three ways: as a
 * list for the graphical menu, through PostServicesProtocol, and as a plain text menu. The last
 * two leave their choice in PostFlow().chosenBootPosition, an index into BootEntries(), and
 * BootPopupSelection boots from it. For that reason disabled or nameless entries keep their place
 * in the menus: dropping one would shift the positions after it.
 */
#include "post/flow/boot_popup.h"

#include <algorithm>

#include "engine/boot_order/load_options.h"
#include "engine/browser/hosts.h"
#include "engine/core/hooks.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/text/draw.h"
#include "engine/text/screen.h"
#include "engine/text/style.h"
#include "engine/variables/cache.h"
#include "include/protocols/post_services.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "post/boot/order.h"
#include "post/flow/boot_flows.h"
#include "post/flow/flow_state.h"
#include "strings/boot_popup.h"

namespace ovani {
namespace {

constexpr int kPopupRows = 8;
constexpr int kNameColumn = 20;
constexpr int kFrameColumn = 17;
constexpr int kFrameWidth = 35;
constexpr size_t kLongestName = 28;
// 25 characters and three dots make 28, so a shortened name is exactly as wide as the longest one
// shown whole.
constexpr size_t kShortenedLength = 25;
constexpr char16_t kScrollUpMark = u'\u25B2';
constexpr char16_t kScrollDownMark = u'\u25BC';

std::vector<BootPopupItem> popupList;

// First() + windowRow is the highlighted entry; index stays within the names and windowRow within
// the visible rows. Moving down from the top through 12 names, index 9 has windowRow 7, so First()
// is 2 and the window shows entries 2 to 9.
struct TextPopup {
    std::vector<std::u16string> names;
    int index = 0;      // in the list
    int windowRow = 0;  // of the highlight, in the window
    int Visible() const { return std::min<int>(static_cast<int>(names.size()), kPopupRows); }
    int First() const { return index - windowRow; }
};

void DrawTextPopup(const TextPopup& popup) {
    ScreenWriteText(30, 8, u"BBS MENU", kHighlightAttribute);
    ScreenDrawFrame({kFrameColumn, 7, kFrameWidth, 3}, kPlainAttribute, {.border = true});
    ScreenDrawFrame({kFrameColumn, 9, kFrameWidth, popup.Visible() + 2}, kPlainAttribute, {.border = true});
    if (ScreenRows() > 9) {
        ScreenWriteChar(kFrameColumn + kFrameWidth - 1, 9, u'\u2524', kPlainAttribute);
        ScreenWriteChar(kFrameColumn, 9, u'\u251C', kPlainAttribute);
    }
    for (int row = 0; row < popup.Visible(); ++row) {
        const int entry = popup.First() + row;
        // Thirty blanks from column 20 end at column 49: they wipe a longer name drawn there
        // before and leave the scroll mark in column 50 alone.
        ScreenWriteRepeated(kNameColumn, 10 + row, 30, u' ', kPlainAttribute);
        ScreenWriteText(kNameColumn, 10 + row, popup.names[entry],
                        row == popup.windowRow ? kHighlightAttribute : kPlainAttribute);
    }
    const int bottom = popup.Visible() + 9;
    ScreenWriteChar(50, 10, popup.First() > 0 ? kScrollUpMark : u' ', kPlainAttribute);
    if (bottom < ScreenRows()) {
        const bool below = popup.First() + popup.Visible() < static_cast<int>(popup.names.size());
        ScreenWriteChar(50, bottom, below ? kScrollDownMark : u' ', kPlainAttribute);
    }
    // With 8 visible names, these fill rows 10 to 17, bottom is 17 and the frame ends in row 18,
    // hence bottom + 1.
    ScreenMarkRowsDirty(7, std::min(bottom + 1, ScreenRows() - 1));
    ScreenFlush();
}

}  // namespace

std::u16string ShortenedEntryName(std::u16string_view name) {
    if (name.size() <= kLongestName) return std::u16string(name);
    return std::u16string(name.substr(0, kShortenedLength)) + u"...";
}

Status BuildBootPopupList() {
    // Hook 0xFFFF0003 runs there, once a boot: a second run would decorate the names again.
    if (SetupHost* setup = Hosts().setup) setup->PrepareSetupEntry();
    const uint16_t count = CountBootEntries();
    WriteVariable(kBootNowCountName, kBootNowCountGuid, efi::kVariableBootServiceAccess, BytesOf(count));
    RETURN_IF_FAILED(VariableCacheReload());
    ScreenSetSize(kMaxScreenColumns, kMaxScreenRows);
    const uint16_t stored = ReadVariableAs<uint16_t>(kBootNowCountName, kBootNowCountGuid).value_or(2);
    popupList.clear();
    const std::vector<BootEntry> entries = BootEntries();
    // The count read back sets the length, or 2 if it cannot be read. Positions past the entries
    // get an empty name: one entry and a count of 2 give its item and an empty one.
    for (uint32_t position = 0; position < stored; ++position) {
        const auto name = position < entries.size() ? GetBootEntryName(entries[position]) : std::nullopt;
        popupList.push_back({name.value_or(u""), position});
    }
    return Status::Success;
}

const std::vector<BootPopupItem>& BootPopupList() { return popupList; }

void ShowBootMenuPopup() {
    auto* services = LocateProtocol<PostServicesProtocol>();
    if (!services) return;
    ScreenClear();
    std::vector<PopupMenuItem> items;
    for (const BootEntry& entry : BootEntries()) {
        const std::optional<std::u16string> name = GetBootEntryName(entry);
        const bool shown = !IsBootEntryDisabled(entry) && !(FilterHiddenOptions() && (!name || name->empty()));
        items.push_back(
            {.text = shown ? AddStringToAllLanguages(kOwnPackage, name.value_or(u"")) : PopupMenuItem::kUnavailable});
    }
    items.push_back({.text = str::kEnterSetup});
    // Position 0 stands unless an entry is selected, so an aborted or failed menu leaves the first
    // entry chosen.
    PostFlow().chosenBootPosition = 0;
    uint16_t selected = 0;
    const Status status = services->PostMenu(nullptr, str::kSelectBootDevice, str::kBootPopupLegend, items.data(),
                                             static_cast<uint16_t>(items.size()), &selected);
    if (status == Status::Aborted) HookCallAll(hook::kBeforeDefaultBoot);
    if (Succeeded(status)) {
        // Setup is the item after the entries: with 3 entries there are 4 items, and a selection
        // of 3 asks for setup.
        if (selected + 1u == items.size()) {
            PostFlow().enterSetupRequest = true;
        } else {
            PostFlow().chosenBootPosition = selected;
        }
    }
    // The request is spent once the menu has closed. State and variable both go back to Normal, so
    // that the stored flow does not ask for the menu again.
    PostFlow().bootFlowRequest = BootFlow::Normal;
    WriteBootFlow(BootFlow::Normal);
}

void RunTextBootPopup() {
    if (!System().conOut) return;
    static_cast<void>(ScreenSelectTextMode());
    ScreenClearGraphics();
    ScreenClear();
    TextPopup popup;
    for (const BootEntry& entry : BootEntries()) {
        popup.names.push_back(ShortenedEntryName(GetBootEntryName(entry).value_or(u"")));
    }
    if (popup.names.empty()) return;
    DrawTextPopup(popup);
    const int last = static_cast<int>(popup.names.size()) - 1;
    for (;;) {
        const std::optional<KeyRecord> key = ReadKeyWithTimeout();
        if (!key) continue;
        if (key->scanCode == efi::kScanEsc) {
            PostFlow().chosenBootPosition = 0;
            HookCallAll(hook::kBeforeDefaultBoot);
            return;
        }
        if (key->unicodeChar == u'\r') {
            PostFlow().chosenBootPosition = static_cast<size_t>(popup.index);
            return;
        }
        if (key->scanCode == efi::kScanUp && popup.index > 0) {
            --popup.index;
            // At the edge of the window index moves alone, which scrolls the list by one;
            // elsewhere the highlight moves with it and First() stays the same.
            if (popup.windowRow > 0) --popup.windowRow;
        } else if (key->scanCode == efi::kScanDown && popup.index < last) {
            ++popup.index;
            if (popup.windowRow < popup.Visible() - 1) ++popup.windowRow;
        }
        DrawTextPopup(popup);
    }
}

void BootPopupHook() {
    // Written first, since the selection may hand over to a system that does not come back.
    WriteVariable(kBbsPopupCalledName, kBbsPopupCalledGuid, efi::kVariableBootServiceAccess, BytesOf(kBbsPopupCalled));
    BootPopupSelection();
}

void BootPopupSelection() {
    if (PostFlow().enterSetupRequest) return;
    const size_t chosen = PostFlow().chosenBootPosition;
    // Going on past this call means that the chosen entry did not take over the machine. It is
    // tried even when disabled, unlike the others: choosing 2 of 4 enabled entries gives the order
    // 2, 0, 1, 3.
    static_cast<void>(BootEntryByPosition(chosen));
    const uint16_t count = CountBootEntries();
    for (size_t position = 0; position < count; ++position) {
        if (position == chosen || IsBootEntryDisabled(position)) continue;
        static_cast<void>(BootEntryByPosition(position));
    }
}

}  // namespace ovani
