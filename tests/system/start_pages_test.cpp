// The Start page's tiles and the Boot Order page: what order they show, and that a dragged order is kept.
#include <gmock/gmock.h>

#include <cstring>

#include "platform/base/format.h"
#include "platform/base/load_option.h"
#include "post/boot/load_options.h"
#include "setupui/session/features.h"
#include "setupui/start/start_pages.h"
#include "tests/setupui/setup_user.h"
#include "tests/support/work_meter.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr Guid kLayoutOrderGuid = MakeGuid("4DB88A62-6721-47A0-9082-280B00323594");

Bytes Stored(std::vector<uint16_t> order) {
    return Bytes(reinterpret_cast<const uint8_t*>(order.data()),
                 reinterpret_cast<const uint8_t*>(order.data() + order.size()));
}

// In the order of the table.
constexpr const char16_t* kTileNames[] = {u"Setup", u"Exit", u"Shell", u"Boot Order", u"BBS Menu"};

// The line of tiles is wider than the page, and scrolls to the tile that has the focus.
std::vector<std::u16string> TilesInSight() {
    std::vector<VisibleText> tiles;
    for (const VisibleText& text : VisibleTexts()) {
        for (const auto* name : kTileNames) {
            if (text.text == name && text.rect.top > 240) tiles.push_back(text);
        }
    }
    std::sort(tiles.begin(), tiles.end(), [](auto& a, auto& b) { return a.rect.left < b.rect.left; });
    std::vector<std::u16string> names;
    for (const VisibleText& tile : tiles) names.push_back(tile.text);
    return names;
}

class StartPages : public SystemTest {
protected:
    ~StartPages() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    // The board's entry on the exit tab leads there, once the user agrees to drop unsaved changes.
    void ShowStart() {
        OpenTab(u"Exit");
        EnterRow(u"Back to the Start Page");
        firmware.Press(fake::kEnter);
        WaitForRest();
        ASSERT_TRUE(ShowsText(u"Drag a tile to give it another place."));
    }
};

TEST_F(StartPages, AStoredOrderIsTakenAsFarAsItNamesEachTileOnce) {
    const struct {
        std::vector<uint16_t> stored;
        std::vector<uint16_t> shown;
    } kCases[] = {
        {{}, {5, 6, 7, 8, 9}},
        {{9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},
        {{7, 3, 9, 8, 6}, {7, 5, 6, 8, 9}},
        {{6, 6, 9, 8, 7}, {6, 5, 7, 8, 9}},
        {{9, 8, 7, 6}, {5, 6, 7, 8, 9}},
        {{9, 8, 7, 6, 5, 5}, {5, 6, 7, 8, 9}},
    };
    for (const auto& [stored, shown] : kCases) EXPECT_THAT(ParseTileOrder(Stored(stored)), ElementsAreArray(shown));
}

TEST_F(StartPages, DraggedTilesKeepTheirOrderAfterASave) {
    InstallBoard();
    firmware.variables.Put(u"FPLayoutOrder", kLayoutOrderGuid, Stored({9, 8, 7, 6, 5}));
    EnterSetup();
    ShowStart();
    SaveScreenshot("start_page");
    ASSERT_THAT(TilesInSight(), ElementsAre(u"BBS Menu", u"Boot Order", u"Shell", u"Exit"));
    for (int i = 0; i < 4; ++i) firmware.Press(fake::kRight);
    WaitForRest();
    EXPECT_EQ(FocusedText(), u"Setup");
    EXPECT_EQ(TilesInSight().back(), u"Setup");
    firmware.Press(fake::Key{efi::kScanHome, 0});
    WaitForRest();
    ASSERT_EQ(TilesInSight().front(), u"BBS Menu");

    const auto bbs = FindText(u"BBS Menu");
    const auto exit = FindText(u"Exit");
    ASSERT_TRUE(bbs && exit);
    firmware.Drag(bbs->CenterX(), bbs->CenterY() - 40, exit->CenterX() + 10, exit->CenterY() - 40);
    WaitForRest();
    const auto moved = TilesInSight();
    ASSERT_NE(moved.front(), u"BBS Menu");

    ClickText(u"Setup");
    OpenTab(u"Tuning");
    ChooseOption(u"Overclock Tuner", u"Manual");
    firmware.Press(fake::Key{efi::kScanF10, 0});
    WaitForRest();
    firmware.Press(fake::kEnter);
    ASSERT_EQ(firmware.GetState(), fake::State::Reset);
    const auto* stored = firmware.variables.Find(u"FPLayoutOrder", kLayoutOrderGuid);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->data.size(), 10u);
    std::vector<std::u16string> order;
    for (size_t i = 0; i < 10; i += 2) order.push_back(kTileNames[stored->data[i] - kFirstTile]);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), order.begin()));

    firmware.resetType.reset();
    EnterSetup();
    ShowStart();
    const auto shown = TilesInSight();
    EXPECT_GE(shown.size(), 4u);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), order.begin()));
}

TEST_F(StartPages, BootOrderTilesAreTheOptionsAndADraggedOrderIsWritten) {
    const auto put = [&](uint16_t number, std::u16string description) {
        const LoadOption option{kLoadOptionActive, std::move(description), DevicePath().AppendFile(u"\\none.efi")};
        firmware.variables.Put(OptionVariableName(u"Boot", number), efi::kGlobalVariableGuid, option.ToVariable());
    };
    put(1, u"First disk");
    put(2, u"Network");
    firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(std::vector<uint16_t>{1, 2}));
    firmware.Start([] { (void)EnumerateLoadOptions(); });
    EnterSetup();
    Features().showBootOrderPage();
    WaitForRest();
    SaveScreenshot("boot_order_options");
    const auto first = FindText(u"First disk");
    const auto network = FindText(u"Network");
    ASSERT_TRUE(first && network);
    ASSERT_LT(first->rect.top, network->rect.top);

    firmware.Drag(network->CenterX(), network->CenterY(), network->CenterX(), first->rect.top - 6);
    WaitForRest();
    ASSERT_LT(FindText(u"Network")->rect.top, FindText(u"First disk")->rect.top);
    // Leaving asks, and Yes writes the order.
    firmware.Press(fake::kEsc);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Save & Exit Setup"));
    firmware.Press(fake::kEnter);
    WaitForRest();
    const Bytes stored = firmware.variables.Data(u"BootOrder", efi::kGlobalVariableGuid);
    std::vector<uint16_t> order(stored.size() / 2);
    std::memcpy(order.data(), stored.data(), stored.size());
    EXPECT_THAT(order, ElementsAre(2, 1));
}

TEST_F(StartPages, TheBbsTileListsEveryBootEntryDisabledOnesToo) {
    const auto put = [&](uint16_t number, uint32_t attributes, std::u16string description) {
        const LoadOption option{attributes, std::move(description), DevicePath().AppendFile(u"\\none.efi")};
        firmware.variables.Put(OptionVariableName(u"Boot", number), efi::kGlobalVariableGuid, option.ToVariable());
    };
    put(1, kLoadOptionActive, u"First disk");
    put(2, 0, u"Switched off");
    firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(std::vector<uint16_t>{1, 2}));
    firmware.Start([] { (void)EnumerateLoadOptions(); });
    EnterSetup();
    ShowStart();
    for (int i = 0; i < 4; ++i) firmware.Press(fake::kRight);
    WaitForRest();
    ASSERT_EQ(FocusedText(), u"BBS Menu");
    firmware.Press(fake::kEnter);
    WaitForRest();
    SaveScreenshot("bbs_page");
    EXPECT_TRUE(ShowsText(u"BBS Menu"));
    const auto first = FindText(u"First disk");
    const auto off = FindText(u"Switched off");
    ASSERT_TRUE(first && off);
    EXPECT_LT(first->rect.top, off->rect.top);
    EXPECT_EQ(FocusedText(), u"First disk");

    // Back asks first; Cancel stays, Ok goes back to the Start page.
    firmware.Press(fake::kEsc);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Save & Exit Setup"));
    firmware.Press(fake::kEnter);
    WaitForRest();
    EXPECT_TRUE(ShowsText(u"Drag a tile to give it another place."));
}

// A machine may hold thousands of options.
class ManyOptions : public StartPages {
protected:
    /// Setup opened over that many options, and the work of what it is then asked to show.
    template <typename Show>
    uint64_t StepsToShow(uint16_t count, Show show) {
        std::vector<uint16_t> order;
        for (uint16_t number = 1; number <= count; ++number) {
            const LoadOption option{kLoadOptionActive, Format(u"Disk %d", number), DevicePath().AppendFile(u"\\a.efi")};
            firmware.variables.Put(OptionVariableName(u"Boot", number), efi::kGlobalVariableGuid, option.ToVariable());
            order.push_back(number);
        }
        firmware.variables.Put(u"BootOrder", efi::kGlobalVariableGuid, BytesOfElements(order));
        firmware.Start([] { (void)EnumerateLoadOptions(); });
        EnterSetup();
        const uint64_t steps = StepsOf(show);
        EXPECT_TRUE(ShowsText(u"Disk 1"));
        CloseSetup();
        return steps;
    }
};

// Each tile of the Boot Order page finds its option by number, and the BBS page takes the boot entries once for all
// its buttons, so ten times the options cost about ten times the work.
TEST_F(ManyOptions, TheBootOrderAndBbsPagesTakeWorkInLineWithThem) {
    const auto show = [] {
        Features().showBootOrderPage();
        WaitForRest();
        Features().showBbsPage();
        WaitForRest();
    };
    const uint64_t small = StepsToShow(20, show);
    const uint64_t large = StepsToShow(200, show);
    EXPECT_LE(large, 12 * small);
}

// Each row of the boot order lists every option, which grows with the square of the options; finding the name of
// an option for a row adds no further factor.
TEST_F(ManyOptions, TheBootTabTakesWorkInLineWithItsRowsTimesTheOptions) {
    const auto show = [] { OpenTab(u"Boot"); };
    const uint64_t small = StepsToShow(20, show);
    const uint64_t large = StepsToShow(200, show);
    EXPECT_LE(large, 120 * small);
}

}  // namespace
}  // namespace ovani::test
