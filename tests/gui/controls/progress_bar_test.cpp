/*
 * Checks how many pixels of a 400-wide bar are filled, by counting one colour in a single row of
 * the picture.
 */
#include "gui/controls/progress_bar.h"

#include "tests/gui/gui_fixture.h"

namespace ovani::test {
namespace {

using ProgressBar = GuiTest;

TEST_F(ProgressBar, FillsByWholePercent) {
    auto* bar = Add<CProgressBar>(Desktop(), {{Attribute::Width, 400}, {Attribute::Height, 10}});
    const struct {
        uint32_t value;
        uint32_t maximum;
        int filled;
    } cases[] = {{50, 0, 199}, {3, 4, 298}, {0, 100, 0}, {150, 0, 398}, {2'000'000'000, 4'000'000'000, 199}};
    for (const auto& [value, maximum, filled] : cases) {
        bar->SetProgress(value, maximum);
        const kit2d::Bitmap row = Picture({0, 5, 400, 6});
        EXPECT_EQ(std::count(row.Pixels().begin(), row.Pixels().end(), 0xFFF08040), filled) << value;
    }
}

}  // namespace
}  // namespace ovani::test
