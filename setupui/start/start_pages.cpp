#include "setupui/start/start_pages.h"

#include <algorithm>
#include <cstring>

#include "engine/boot_order/load_options.h"
#include "engine/hii/strings.h"
#include "engine/ui/messages.h"
#include "platform/base/debug.h"
#include "platform/base/device_path.h"
#include "platform/base/variables.h"
#include "platform/uefi/device_path.h"
#include "post/boot/entries.h"
#include "post/boot/launcher.h"
#include "setupui/session/features.h"
#include "setupui/session/launch.h"
#include "setupui/session/session.h"
#include "setupui/start/boot_option_kind.h"
#include "setupui/theme/artwork.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/start.h"

namespace ovani {
namespace {

using Type = GuiControlType;
using enum Attribute;

constexpr Guid kLayoutOrderGuid = MakeGuid("4DB88A62-6721-47A0-9082-280B00323594");
constexpr char16_t kLayoutOrderName[] = u"FPLayoutOrder";
constexpr uint32_t kLayoutOrderAttributes = efi::kVariableNvBsRt;
constexpr Guid kShellFile = MakeGuid("C57AD6B7-0515-40A8-9D21-551652854E37");
constexpr Guid kGlobalVariables = MakeGuid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C");

enum : NodeId { kTiles = 1, kOptions, kEntries };

struct StartPages {
    WeakNode start;
    WeakNode bootOrderPage;
    WeakNode bbsPage;
    std::vector<uint16_t> tileOrder;  // as the user arranged it, until a save writes it
    bool tileOrderChanged = false;
    std::vector<uint16_t> bootOrder;  // as arranged on the Boot Order page, until the confirmation takes it
};
StartPages pages;

void OnStartSetup() { EnterGraphicalSetup(); }
void OnStartExit() { QuitSetup(); }

void OnStartShell() {
    static_cast<void>(LaunchFromSetup([] {
        const Status status = LaunchFvFile(kShellFile);
        return Failed(status) ? LaunchFirstFoundFile(u"shell.efi") : status;
    }));
}

void ShowBootOrderPage();
void ShowBbsPage();

/// The Boot Order and BBS pages open on their first button, which shows its focus, rather than on the back arrow.
ItemNode* FirstChildOf(const ItemNode& list) {
    return list.Children().empty() ? nullptr : list.Children().front().get();
}

/// The rows of the tiles in the order shown, for the log.
std::string TileOrderText(const std::vector<uint16_t>& order) {
    std::string text;
    for (const uint16_t row : order) text += static_cast<char>('0' + row);
    return text;
}

struct Tile {
    efi::StringId text;
    ImageSource image;
    ImageSource activeImage;
    void (*handler)();
};
// In the order of the table, from kFirstTile on.
const Tile kTileTable[kTileCount] = {
    {str::kStartSetup, art::kSetupTile, art::kActiveSetupTile, OnStartSetup},
    {str::kStartExit, art::kExitTile, art::kActiveExitTile, OnStartExit},
    {str::kStartShell, art::kShellTile, art::kActiveShellTile, OnStartShell},
    {str::kStartBootOrder, art::kBootOrderTile, art::kActiveBootOrderTile, ShowBootOrderPage},
    {str::kStartBbs, art::kBbsTile, art::kActiveBbsTile, ShowBbsPage},
};

// The tiles stand in one line near the foot of the page, which scrolls sideways to the tile that has the focus.
constexpr int kTileWidth = 195;
constexpr int kTileHeight = 122;
constexpr Box kTileBox{0, 450, kTileWidth, kTileHeight};
/// The line's height beyond the grid's, for tiles that stand that low in it.
constexpr int kTileLineExtra = 100;

const Style kTileStyle{&theme::kButton,
                       {{Fill, false},
                        {Border, false},
                        {FontSize, theme::kHeadingSize},
                        {TextAlignY, theme::kAlignEnd},
                        {MarginY, 12},
                        {FocusedTextColor, theme::kAccent}}};

class TileItem final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue&) override { kTileTable[Tag() - kFirstTile].handler(); }
};

// The grid reports the order of its tiles after every drag.
class TileGrid final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue& value) override {
        const auto* order = value.Order();
        if (!order || *order == pages.tileOrder) return;
        pages.tileOrder = *order;
        pages.tileOrderChanged = true;
        DebugPrint("Start page: tiles moved to %s\n", TileOrderText(pages.tileOrder));
    }
};

class StartRoot final : public BoardItem {
public:
    using BoardItem::BoardItem;
    bool OnBack() override { return true; }  // leaving goes through a tile
};

constexpr PageRow kStartRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .item = MakeItem<StartRoot>},
    {.control = Type::StateImage, .box = kFullScreen, .style = {&theme::kBackdrop}},
    {.id = kTiles,
     .control = Type::Grid,
     .box = {90, 105, 844, 508},
     .style = {nullptr, {{LayoutHorizontal, 1}, {LayoutCrossSize, kTileLineExtra}}},
     .item = MakeItem<TileGrid>},
    {.control = Type::Label, .box = {90, 705, 700}, .style = {&theme::kNote}, .text = str::kStartFooter},
    {.control = Type::Label, .box = {90, 50, 400}, .style = {&theme::kTitle, {{FontSize, 50}}}, .text = str::kStart},
};

ItemNode& BuildStartPage() {
    ItemNode& page = BuildPage(kStartRows);
    page.hidesKeyboard = true;
    ItemNode& grid = *FindNodeById(page, kTiles);
    grid.Board().SetValue(pages.tileOrder);
    for (const uint16_t row : pages.tileOrder) {
        const Tile& tile = kTileTable[row - kFirstTile];
        ItemNode& node = AppendRow(grid, {.control = Type::Button,
                                          .box = kTileBox,
                                          .style = {&kTileStyle},
                                          .text = tile.text,
                                          .tag = row,
                                          .item = MakeItem<TileItem>});
        for (const StyleEntry entry : {StyleEntry{Image, tile.image}, StyleEntry{FocusedImage, tile.activeImage},
                                       StyleEntry{HoverImage, tile.activeImage}}) {
            AppendAttribute(node.attributes, entry);
        }
    }
    return page;
}

void ShowStartPage() {
    if (!pages.start) pages.start = BuildStartPage();
    SwitchToPage(*pages.start);
    DebugPrint("Start page: tiles %s\n", TileOrderText(pages.tileOrder));
}

Status SaveTileOrder() {
    if (!pages.tileOrderChanged) return Status::Success;
    const Status status = WriteVariable(
        kLayoutOrderName, kLayoutOrderGuid, kLayoutOrderAttributes,
        ByteSpan(reinterpret_cast<const uint8_t*>(pages.tileOrder.data()), pages.tileOrder.size() * sizeof(uint16_t)));
    if (!Failed(status)) pages.tileOrderChanged = false;
    return status;
}

// The Boot Order page: a tile for each option, dragged into the order that the confirmation then writes.
ImageSource IconImage(BootOptionKind kind) {
    switch (kind) {
        case BootOptionKind::Floppy:
            return art::kFloppyOption;
        case BootOptionKind::Disc:
            return art::kDiscOption;
        case BootOptionKind::Usb:
            return art::kUsbOption;
        case BootOptionKind::Drive:
            break;
    }
    return art::kDriveOption;
}

std::vector<uint16_t> StoredBootOrder() {
    const auto bytes = ReadVariable(u"BootOrder", kGlobalVariables).value_or(Bytes());
    std::vector<uint16_t> order(bytes.size() / sizeof(uint16_t));
    if (!order.empty()) std::memcpy(order.data(), bytes.data(), order.size() * sizeof(uint16_t));
    return order;
}

class OptionGrid final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue& value) override {
        if (const auto* order = value.Order()) pages.bootOrder = *order;
        DebugPrint("Boot Order page: options moved\n");
    }
};

class OptionTile final : public BoardItem {
public:
    using BoardItem::BoardItem;
    GuiValue GetNodeText() override {
        const LoadOptionEntry* option = FindBootOption(static_cast<uint16_t>(Tag()));
        return option ? option->description : u"";
    }
    void OnActivate(const GuiValue&) override { ConfirmLeaving(); }

    static void ConfirmLeaving() { Features().confirm(msg::kSaveAndExit, ConfirmAction::WriteBootOrder); }
};

constexpr int kOptionWidth = 530;
constexpr int kOptionHeight = 50;
constexpr int kOptionIconSize = 24;

// A boot option shows the kind of its device before its name; an entry of the BBS page is its name alone.
const Style kOptionStyle{
    &theme::kButton,
    {{Width, kOptionWidth}, {Height, kOptionHeight}, {FontSize, 20}, {TextAlign, theme::kAlignStart}, {MarginX, 20}}};
const Style kBootOptionStyle{
    &kOptionStyle,
    {{MarginX, 14}, {IconSize, kOptionIconSize}, {Attribute::IconPlacement, ovani::IconPlacement::Left}}};

void BackFromBootOrder() { OptionTile::ConfirmLeaving(); }

constexpr PageRow kBootOrderRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .handler = BackFromBootOrder},
    {.control = Type::StateImage, .box = kFullScreen, .style = {&theme::kBackdrop}},
    {.control = Type::Button,
     .box = {40, 80, 48, 48},
     .style = {nullptr, {{Focusable, true}, {Image, art::kBackArrow}}},
     .handler = BackFromBootOrder},
    {.control = Type::Label,
     .box = {100, 80, 600},
     .style = {&theme::kTitle, {{FontSize, 40}}},
     .text = str::kBootTitle},
    {.control = Type::Label, .box = {100, 140, 220}, .style = {&theme::kHeading}, .text = str::kBootOrderTitle},
    {.id = kOptions,
     .control = Type::Grid,
     .box = {340, 130, 580, 568},
     .style = {nullptr, {{LayoutHorizontal, 0}, {ListStart, 10}, {ListGap, 10}}},
     .item = MakeItem<OptionGrid>},
};

void FillBootOrderList(ItemNode& grid) {
    FreeChildNodes(grid);
    pages.bootOrder = StoredBootOrder();
    grid.Board().SetValue(pages.bootOrder);
    for (const uint16_t number : pages.bootOrder) {
        ItemNode& node = AppendRow(
            grid, {.control = Type::Button, .style = {&kBootOptionStyle}, .tag = number, .item = MakeItem<OptionTile>});
        AppendAttribute(node.attributes, {Icon, IconImage(BootOptionIconKind(number))});
    }
}

void ShowBootOrderPage() {
    if (!pages.bootOrderPage) pages.bootOrderPage = BuildPage(kBootOrderRows);
    ItemNode& grid = *FindNodeById(*pages.bootOrderPage, kOptions);
    FillBootOrderList(grid);
    SwitchToPage(*pages.bootOrderPage, FirstChildOf(grid));
    DebugPrint("Boot Order page: %d options\n", pages.bootOrder.size());
}

std::vector<uint16_t> TakePendingBootOrder() {
    std::vector<uint16_t> order = std::move(pages.bootOrder);
    pages.bootOrder.clear();
    return order == StoredBootOrder() ? std::vector<uint16_t>() : order;
}

// The BBS page: every entry of the boot menu, disabled ones too, as a button that boots it.
class EntryButton final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue&) override { static_cast<void>(BootEntryFromSetup(Tag())); }
};

void BackFromBbs() { Features().confirm(msg::kSaveAndExit, ConfirmAction::BackToStart); }

constexpr PageRow kBbsRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .handler = BackFromBbs},
    {.control = Type::StateImage, .box = kFullScreen, .style = {&theme::kBackdrop}},
    {.control = Type::Button,
     .box = {40, 80, 48, 48},
     .style = {nullptr, {{Focusable, true}, {Image, art::kBackArrow}}},
     .handler = BackFromBbs},
    {.control = Type::Label,
     .box = {100, 80, 600},
     .style = {&theme::kTitle, {{FontSize, 40}}},
     .text = str::kBbsTitle},
    {.id = kEntries,
     .control = Type::VerticalList,
     .box = {340, 130, 580, 568},
     .style = {nullptr, {{ListStart, 10}, {ListGap, 10}}}},
};

void ShowBbsPage() {
    if (!pages.bbsPage) {
        ItemNode& page = BuildPage(kBbsRows);
        ItemNode& list = *FindNodeById(page, kEntries);
        const std::vector<BootEntry> entries = BootEntries();
        for (size_t position = 0; position < entries.size(); ++position) {
            AppendRow(list, {.control = Type::Button,
                             .style = {&kOptionStyle},
                             .tag = static_cast<uint32_t>(position),
                             .item = MakeItem<EntryButton>})
                .Board()
                .SetValue(entries[position].Name());
        }
        pages.bbsPage = page;
    }
    SwitchToPage(*pages.bbsPage, FirstChildOf(*FindNodeById(*pages.bbsPage, kEntries)));
}

void LoadTileOrder() {
    const auto stored = ReadVariable(kLayoutOrderName, kLayoutOrderGuid);
    pages = {};
    pages.tileOrder = ParseTileOrder(stored ? ByteSpan(*stored) : ByteSpan());
}

void ForgetStartPages() { pages = {}; }

}  // namespace

void BindStartPages(SetupFeatures& features) {
    features.screensBuilt.push_back(LoadTileOrder);
    features.showStartPage = ShowStartPage;
    features.showBootOrderPage = ShowBootOrderPage;
    features.showBbsPage = ShowBbsPage;
    features.takePendingBootOrder = TakePendingBootOrder;
    features.saveWhenLeaving.push_back(SaveTileOrder);
    features.closing.push_back(ForgetStartPages);
}

std::vector<uint16_t> ParseTileOrder(ByteSpan stored) {
    std::vector<uint16_t> order;
    if (stored.size() == kTileCount * sizeof(uint16_t)) {
        ByteReader reader(stored);
        for (uint16_t i = 0; i < kTileCount; ++i) {
            const uint16_t row = reader.U16();
            const bool isTile = row >= kFirstTile && row < kFirstTile + kTileCount;
            if (!isTile || std::find(order.begin(), order.end(), row) != order.end()) break;
            order.push_back(row);
        }
    }
    for (uint16_t row = kFirstTile; row < kFirstTile + kTileCount; ++row) {
        if (std::find(order.begin(), order.end(), row) == order.end()) order.push_back(row);
    }
    return order;
}

}  // namespace ovani
