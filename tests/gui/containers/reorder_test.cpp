// The containers whose tiles the user drags into another order.
#include <algorithm>

#include "gui/containers/column_container.h"
#include "gui/containers/grid_container.h"
#include "gui/controls/button.h"
#include "platform/base/format.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using enum Attribute;

constexpr int kTileWidth = 200;
constexpr int kTileHeight = 40;
constexpr int kGap = 4;
constexpr int kStride = kTileHeight + kGap;

// As the boot priorities: the value gives each tile the number of its boot option, and 0 is one of them.
const std::vector<uint16_t> kIds{7, 0, 3, 11, 1, 9, 4, 10, 2, 8, 6, 5};

class Reorder : public GuiTest {
protected:
    Reorder() {
        grid->SetValueType(GuiValueType::Unsigned16);
        grid->SetValue(kIds);
        for (const uint16_t id : kIds) {
            auto* tile = Add<CButton>(grid->GetContentContainer(), {{Width, kTileWidth}, {Height, kTileHeight}});
            SetText(tile, Format(u"Option %d", id));
            tiles.push_back(tile);
        }
        Settle();
    }

    // Presses on the middle of a tile and moves in small steps, as a hand does.
    void Drag(const CButton* tile, int dy) {
        const int x = tile->GetView()->GetAbsX() + kTileWidth / 2;
        const int y = tile->GetView()->GetAbsY() + kTileHeight / 2;
        firmware.MoveMouse(x, y);
        firmware.SetMouseButton(MouseButton::Primary);
        const int step = dy > 0 ? 6 : -6;
        for (int moved = step; std::abs(moved) < std::abs(dy); moved += step) firmware.MoveMouse(x, y + moved);
        firmware.MoveMouse(x, y + dy);
        firmware.SetMouseButton(MouseButton::None);
        Settle();
    }

    // The ids of the tiles as the Down key reaches them, from the first.
    std::vector<uint16_t> WalkByKeys() {
        std::vector<uint16_t> walked;
        MoveFocusTo(grid->GetContentContainer()->GetFirstChild());
        for (size_t i = 0; i < tiles.size(); ++i) {
            walked.push_back(static_cast<uint16_t>(Focused()->GetId()));
            firmware.Press(fake::kDown);
        }
        return walked;
    }

    // The order that the last release reported.
    std::vector<uint16_t> ReportedOrder() const {
        EXPECT_FALSE(notifications.empty());
        if (notifications.empty()) return {};
        EXPECT_EQ(notifications.back().event, ControlEvent::Activate);
        const auto* order = notifications.back().value.Order();
        return order ? *order : std::vector<uint16_t>{};
    }

    static std::vector<uint16_t> Sorted(std::vector<uint16_t> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    CGridContainer* grid = Add<CGridContainer>(
        Desktop(), {{X, 100}, {Y, 60}, {Width, kTileWidth}, {Height, 600}, {LayoutHorizontal, 0}, {ListGap, kGap}});
    std::vector<CButton*> tiles;
};

TEST_F(Reorder, TwelveTilesTradePlacesByDragAndNoneIsLost) {
    // The second tile, id 0, goes down past three others; then the last one comes up to the top.
    Drag(tiles[1], 3 * kStride + 4);
    std::vector<uint16_t> expected{7, 3, 11, 1, 0, 9, 4, 10, 2, 8, 6, 5};
    EXPECT_EQ(ReportedOrder(), expected);
    Drag(tiles[11], -11 * kStride - 4);
    expected.insert(expected.begin(), 5);
    expected.pop_back();
    EXPECT_EQ(ReportedOrder(), expected);
    EXPECT_EQ(Sorted(ReportedOrder()), Sorted(kIds));

    // Every tile sits in its slot again, and the keys walk them in the new order.
    for (size_t slot = 0; const CView* tile : grid->GetContentContainer()->Children()) {
        EXPECT_EQ(tile->GetY(), kStride * static_cast<int>(slot++)) << tile->GetId();
    }
    EXPECT_EQ(WalkByKeys(), expected);
}

TEST_F(Reorder, AShortDragSnapsBackAndKeepsTheOrder) {
    Drag(tiles[4], kTileHeight / 2 - 4);
    EXPECT_EQ(ReportedOrder(), kIds);
    EXPECT_EQ(tiles[4]->GetView()->GetY(), 4 * kStride);
    // Nor can a tile be dragged out of the line.
    Drag(tiles[0], -200);
    EXPECT_EQ(ReportedOrder(), kIds);
    EXPECT_EQ(tiles[0]->GetView()->GetY(), 0);
    EXPECT_EQ(WalkByKeys(), kIds);
}

TEST_F(Reorder, ATileOfAScrolledLineIsDraggedWhereItShows) {
    grid->GetView()->SetHeight(200);
    MoveFocusTo(tiles.back()->GetView());
    firmware.RunFor(300);
    // The line has scrolled to its end, and the last tile is in sight.
    const CView* last = tiles.back()->GetView();
    ASSERT_LT(grid->GetContentContainer()->GetY(), 0);
    ASSERT_GE(last->GetAbsY(), 60);
    ASSERT_LE(last->GetAbsY() + kTileHeight, 260);

    Drag(tiles.back(), -kStride - 4);
    std::vector<uint16_t> expected = kIds;
    std::swap(expected[10], expected[11]);
    EXPECT_EQ(ReportedOrder(), expected);
    EXPECT_EQ(last->GetY(), 10 * kStride);
}

TEST_F(Reorder, AtItsEndsTheLineNeitherWrapsNorLosesTheFocus) {
    for (const bool passOn : {true, false}) {
        grid->SetPassOnAtEnds(passOn);
        MoveFocusTo(tiles.back()->GetView());
        firmware.Press(fake::kDown);
        EXPECT_EQ(Focused(), tiles.back()->GetView());
        MoveFocusTo(tiles.front()->GetView());
        firmware.Press(fake::kUp);
        EXPECT_EQ(Focused(), tiles.front()->GetView());
    }
}

// Rows of four tiles, 60 wide with a gap of 4.
class Columns : public GuiTest {
protected:
    Columns() {
        for (int i = 0; i < 12; ++i) {
            auto* tile = Add<CButton>(columns->GetContentContainer(), {{Width, 60}, {Height, 40}});
            SetText(tile, Format(u"%d", i));
            tiles.push_back(tile);
        }
        Settle();
    }

    std::pair<int, int> PlaceOf(int tile) const {
        return {tiles[tile]->GetView()->GetX(), tiles[tile]->GetView()->GetY()};
    }

    CColumnContainer* columns = Add<CColumnContainer>(
        Desktop(), {{X, 100}, {Y, 100}, {Width, 300}, {Height, 200}, {LayoutGapX, 4}, {LayoutGapY, 4}});
    std::vector<CButton*> tiles;
};

TEST_F(Columns, ATileTradesPlacesInItsRowAndTheKeysFollowTheColumns) {
    EXPECT_EQ(PlaceOf(4), std::pair(0, 44));
    // Half a tile and more to the right: the first two trade places.
    firmware.MoveMouse(130, 120);
    firmware.SetMouseButton(MouseButton::Primary);
    for (int x = 136; x <= 172; x += 6) firmware.MoveMouse(x, 120);
    firmware.SetMouseButton(MouseButton::None);
    Settle();
    EXPECT_EQ(PlaceOf(0), std::pair(64, 0));
    EXPECT_EQ(PlaceOf(1), std::pair(0, 0));

    // The new order goes by x alone, so the keys walk down each column before the next.
    const std::vector<int> expected{1, 4, 8, 0, 5, 9, 2, 6, 10, 3, 7, 11};
    MoveFocusTo(tiles[1]->GetView());
    for (const int tile : expected) {
        EXPECT_EQ(Focused(), tiles[tile]->GetView()) << tile;
        firmware.Press(fake::kRight);
    }
}

}  // namespace
}  // namespace ovani::test
