/*
 * Builds view trees on the fake display and checks the pixels that come out, or the copies to the
 * display that the firmware recorded. The main loop does the drawing, so a test changes views and
 * then reads, mostly through Picture, PixelAt or TakeBlts, which let the loop settle first. One
 * test compares partial drawing with a full repaint under random changes; others pin down a single
 * effect with pixels worked out by hand. The DirtyRegion tests need neither display nor loop.
 */
#include <random>

#include "gui/core/frame_buffer.h"
#include "gui/text/text_box.h"
#include "gui/view/compositor.h"
#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr IntRect kScreen{0, 0, 1024, 768};
constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;

class Screen : public GuiTest {
protected:
    std::vector<IntRect> TakeBlts() {
        Settle();
        std::vector<IntRect> rects;
        for (const fake::BltRecord& blt : std::exchange(firmware.graphics.blts, {})) {
            rects.push_back(IntRect::FromSize(blt.x, blt.y, blt.width, blt.height));
        }
        return rects;
    }
};

// Changes one view of a tree at random.
class Shuffler {
public:
    Shuffler(CView* stage, unsigned seed) : stage_(stage), random_(seed) {}

    void Step() {
        // Views that are gone compare equal to null and drop out first, so the pick below finds a
        // live one.
        std::erase(views_, nullptr);
        if (views_.size() < 12 || Between(0, 9) == 0) return AddView();
        CView* view = views_[Between(0, static_cast<int>(views_.size()) - 1)];
        const std::function<void()> changes[] = {
            [&] { view->SetX(Between(-60, 200)); },
            [&] { view->SetPosition(Between(-60, 200), Between(-60, 150)); },
            [&] { view->SetWidth(Between(0, 160)); },
            [&] { view->SetHeight(Between(0, 120)); },
            [&] { view->SetVisible(Between(0, 2) != 0); },
            [&] { view->SetAlpha(Between(0, 1) ? 255 : Between(0, 255)); },
            [&] { view->SetBackgroundColor(AnyColor()); },
            [&] { view->SetClipChildren(Between(0, 1)); },
            [&] { view->SetCacheChildren(Between(0, 2) == 0); },
            [&] { view->SetRotation(Between(0, 2) == 0 ? Between(1, 359) : 0); },
            [&] { view->SetPivotX(Between(0, 80)); },
            [&] { view->BringToFront(); },
            [&] { view->SendToBack(); },
            [&] { view->Remove(); },
        };
        changes[Between(0, std::size(changes) - 1)]();
    }

private:
    // Both ends can come up: for Between(-60, 200) the remainder runs from 0 to 260, which gives
    // -60 to 200.
    int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
    Color AnyColor() { return Between(0, 1) ? random_() | kit2d::kBlack : random_(); }

    void AddView() {
        // One time in three, or while there is no other view, the parent is the stage; otherwise
        // an earlier view, so the tree grows deep as well as wide.
        CView* parent = views_.empty() || Between(0, 2) == 0 ? stage_ : views_[random_() % views_.size()].Get();
        auto* box = CreateWidget<CTextBox>(parent);
        if (Between(0, 1)) box->SetText(u"Some text");
        CView* view = views_.emplace_back(box->GetView());
        view->SetPosition(Between(-20, 150), Between(-20, 100));
        view->SetSize(Between(20, 160), Between(20, 120));
        view->SetBackgroundColor(AnyColor());
        view->SetForegroundColor(AnyColor());
    }

    CView* stage_;
    std::mt19937 random_;
    std::vector<WeakView> views_;
};

TEST_F(Screen, DrawnThroughDirtyRectanglesEqualsAFullRepaint) {
    firmware.graphics.SetModes({{320, 240}});
    ASSERT_EQ(GetGuiRoot().Open(&firmware.graphics.protocol), Status::Success);
    // The fixed seed repeats the same changes from run to run, so a failing round can be reached
    // again.
    Shuffler shuffler(Desktop(), 7);
    for (int round = 0; round < 400; ++round) {
        for (int change = 0; change <= round % 4; ++change) shuffler.Step();
        const kit2d::Bitmap piecemeal = Picture();

        // Every other round from nothing, so that stale caches both show up and get the chance to arise.
        if (round % 2 != 0) GetScreen().GetRootView()->DropCaches();
        // The same tree once more, now with the whole screen dirty; a change that failed to mark
        // its area shows as a difference.
        GetScreen().InvalidateAll();
        // A turned view is sampled in steps from the edge of the rectangle, which can round the other way.
        ASSERT_TRUE(LooksLike(piecemeal, Picture(), {.channel = 1})) << "round " << round;
    }
}

TEST_F(Screen, AnIdlePassCopiesNothingAndACursorMoveOnlyTheCursor) {
    AddBox(Desktop(), kScreen, kBlue);
    TakeBlts();
    firmware.RunFor(500);
    EXPECT_THAT(TakeBlts(), IsEmpty());

    firmware.MoveMouse(100, 50);
    // The area the cursor leaves, at the centre of the 1024 x 768 screen, and the one it enters:
    // 32 x 32 pixels, so 100 + 32 = 132 and 50 + 32 = 82.
    EXPECT_THAT(TakeBlts(), ElementsAre(IntRect{512, 384, 544, 416}, IntRect{100, 50, 132, 82}));
}

TEST_F(Screen, APageBehindAnOpaqueOneIsNotRenderedUntilItIsUncovered) {
    auto* text = CreateWidget<CTextBox>(AddBox(Desktop(), kScreen, kRed));
    text->GetView()->SetSize(200, 30);
    text->GetView()->SetForegroundColor(kit2d::kWhite);
    text->SetText(u"Behind");
    CView* front = AddBox(Desktop(), kScreen, kBlue);
    Settle();
    // The cache surface is the evidence: text drawn while covered would have one.
    EXPECT_TRUE(text->GetView()->GetCacheSurface().IsEmpty());
    EXPECT_TRUE(front->GetCacheSurface().IsEmpty()) << "one colour needs no surface";
    EXPECT_FALSE(ShowsText(u"Behind"));

    front->SendToBack();
    Settle();
    EXPECT_FALSE(text->GetView()->GetCacheSurface().IsEmpty());
    EXPECT_TRUE(ShowsText(u"Behind"));
}

TEST_F(Screen, AnOpaqueImageOfTheViewsOwnSizeIsDrawnWithoutACopy) {
    constexpr uint16_t kBackdrop = 16384;
    CView* page = AddBox(Desktop(), kScreen, kit2d::kTransparent);
    ShowImage(page, ImageSource::FromPackage(kBackdrop));
    ASSERT_NE(page->GetImage(), nullptr);
    EXPECT_EQ(PixelAt(700, 200), page->GetImage()->At(700, 200));
    EXPECT_TRUE(page->GetCacheSurface().IsEmpty());

    page->SetShowImage(false);
    EXPECT_EQ(PixelAt(700, 200), kit2d::kBlack);
}

TEST_F(Screen, ContentCanBeScaledRecolouredOrWrittenDirectly) {
    CView* view = AddBox(Desktop(), {0, 0, 2, 1}, kit2d::kTransparent);
    const std::array<Color, 2> pixels{kRed, kRed};
    view->SetImageFromPixels({reinterpret_cast<const uint8_t*>(pixels.data()), sizeof pixels}, Guid{1});
    view->SetShowImage(true);
    view->SetSize(100, 100);
    // This scales the content inside the view, not the view: the picture stretched to 100 x 100
    // now ends at 50, so 40 is red and 60 black.
    view->SetScale(0.5F);
    EXPECT_EQ(PixelAt(40, 40), kRed);
    EXPECT_EQ(PixelAt(60, 60), kit2d::kBlack);

    // Four rows of five factors, for red, green, blue and alpha: blue takes the old red, alpha
    // keeps itself, and the rest becomes zero.
    constexpr kit2d::ColorMatrix kRedToBlue{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    view->SetColorMatrix(&kRedToBlue);
    EXPECT_EQ(PixelAt(40, 40), kBlue);

    view->SetKeepCacheContents(true);
    // The last cache pixel is (99, 99), as the view is still 100 x 100. Red is written and blue
    // comes out, because the matrix applies when the cache is drawn.
    view->GetCachePixels().back() = kRed;
    view->MarkDirty();
    EXPECT_EQ(PixelAt(99, 99), kBlue);
}

TEST_F(Screen, AlphaMultipliesDownTheTreeOnceWithOrWithoutAChildCache) {
    CView* parent = AddBox(Desktop(), {0, 0, 100, 100}, kit2d::kTransparent);
    CView* child = AddBox(parent, {0, 0, 50, 50}, kit2d::kWhite);
    parent->SetAlpha(128);
    child->SetAlpha(128);
    for (const bool cached : {false, true}) {
        parent->SetCacheChildren(cached);
        // 128 * 128 / 255 is about 64. Applying one alpha a second time would give about 32, and
        // dropping one would give 128.
        EXPECT_NEAR(kit2d::RedOf(PixelAt(10, 10)), 64, 1);
    }
}

TEST_F(Screen, ARotatedViewTurnsAboutItsPivot) {
    CView* bar = AddBox(Desktop(), {100, 100, 200, 110}, kRed);
    bar->SetPivotX(50);
    bar->SetPivotY(5);
    bar->SetRotation(90);
    // The pivot lies at (150, 105) on the screen. The 100 x 10 bar now stands upright around it,
    // from x 145 to 155 and y 55 to 155, so the place of its old left end is bare.
    EXPECT_EQ(PixelAt(150, 60), kRed);
    EXPECT_EQ(PixelAt(110, 105), kit2d::kBlack);
}

TEST_F(Screen, AFrostedViewBlursTheWholeScreenBehindIt) {
    AddBox(Desktop(), {0, 0, 100, 768}, kit2d::kWhite);
    CView* panel = AddBox(Desktop(), {300, 300, 400, 400}, kRed);
    panel->SetFrosted(true);
    // The blur averages 21 pixels, 10 to either side: at x = 100 these are 90 to 110, of which 90
    // to 99 are white, so 2550 / 21 = 121.
    EXPECT_EQ(kit2d::RedOf(PixelAt(100, 50)), 255 * 10 / 21);
    EXPECT_EQ(PixelAt(300, 300), kRed);

    TakeBlts();
    firmware.MoveMouse(600, 600);
    EXPECT_THAT(TakeBlts(), ElementsAre(kScreen));
    EXPECT_EQ(kit2d::RedOf(PixelAt(100, 50)), 255 * 10 / 21) << "blurred twice";

    panel->Remove();
    EXPECT_EQ(PixelAt(100, 50), kit2d::kBlack);
}

TEST_F(Screen, ASavedPictureIsRestoredAsFarAsItFitsTheNewMode) {
    AddBox(Desktop(), {600, 400, 700, 500}, kRed);
    Settle();
    GetFrameBuffer().SaveFrameBuffer();
    for (const fake::Resolution mode : {fake::Resolution{640, 480}, fake::Resolution{1280, 800}}) {
        firmware.graphics.SetModes({mode});
        GetFrameBuffer().RestoreFrameBuffer();
        // Read without a Settle, so the pixel comes from the restore and not from a fresh drawing
        // by the loop.
        EXPECT_EQ(firmware.graphics.Pixel(620, 450), kRed & 0xFFFFFF);
    }
}

TEST_F(Screen, OpensAgainAndAgainWithoutFillingTheTables) {
    for (int run = 0; run < 12; ++run) ASSERT_EQ(GetGuiRoot().Open(&firmware.graphics.protocol), Status::Success);
    AddBox(Desktop(), {0, 0, 10, 10}, kRed);
    EXPECT_EQ(PixelAt(5, 5), kRed);
}

TEST(DirtyRegion, MergesUntilNothingOverlaps) {
    const struct {
        std::vector<IntRect> added;
        std::vector<IntRect> expected;
    } cases[] = {
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {{{-5, -5, 10, 10}, {2000, 0, 2010, 10}}, {{0, 0, 10, 10}}},
        // The last one misses the first, which only its union with the second reaches.
        {{{40, 40, 50, 50}, {0, 0, 10, 60}, {5, 0, 60, 10}}, {{0, 0, 60, 60}}},
    };
    // In the first case the rectangles share the line x = 10 but no pixel, so they stay apart. In
    // the second, one is cut to the screen and the other, wholly outside, is dropped.
    for (const auto& [added, expected] : cases) {
        DirtyRegion region;
        for (const IntRect& rect : added) region.Add(rect, kScreen);
        EXPECT_THAT(region.Rects(), testing::ElementsAreArray(expected));
    }
}

TEST(DirtyRegion, BecomesTheWholeScreenAtTheFortyFirstRectangle) {
    DirtyRegion region;
    // Gaps of 10 pixels keep the 40 rectangles from merging, and the last ends at 790, within the
    // screen.
    for (int i = 0; i < 40; ++i) region.Add(IntRect::FromSize(i * 20, 0, 10, 10), kScreen);
    EXPECT_EQ(region.Rects().size(), 40U);
    region.Add({0, 100, 10, 110}, kScreen);
    EXPECT_THAT(region.Rects(), ElementsAre(kScreen));
}

}  // namespace
}  // namespace ovani::test
