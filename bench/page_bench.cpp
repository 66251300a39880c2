// What opening a page costs as it grows: another driver's form of 2,000 text rows against one of 200, which should
// take at most 12 times as long. Each form set is opened three times through SendForm, as its driver would, from the
// call to the first Blt of the whole screen, the page's first frame; run.py leaves each opening with Esc and Enter.
#include <algorithm>
#include <array>
#include <utility>

#include "bench/blend_pass.h"
#include "board/forms/builder/formset_builder.h"
#include "board/forms/form_driver.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/libc/image.h"
#include "platform/uefi/graphics_output.h"
#include "tests/machine/probes/own_forms.h"

namespace ovani {
namespace {

constexpr int kOpenings = 3;
constexpr size_t kSmallPage = 200;
constexpr size_t kLargePage = 2000;

enum Text : StringId { kLanguage = 1, kTitle, kHelp, kPrompt, kValue };

class RowsDriver final : public board::FormDriver {
public:
    explicit RowsDriver(const Guid& guid) : guid_(guid) {}

    Status Install(size_t rows) {
        board::FormsetBuilder forms(guid_, {kTitle, kHelp});
        forms.Form(1, kTitle, [&] {
            for (size_t row = 0; row < rows; ++row) forms.Text({kPrompt, kHelp}, kValue);
        });
        board::BuiltFormset built = forms.Build();
        if (!built.error.empty()) return Status::Aborted;
        constexpr std::u16string_view kTexts[] = {u"English", u"Rows", u"A row of the bench's page.",
                                                  u"Measured Setting", u"Value of the setting"};
        return FormDriver::Install(board::MakePackageList(guid_, built.package, EnglishStrings(kTexts)), {});
    }

    Status SendForm() const { return SendOwnForms(*this, guid_); }

private:
    Status Callback(const board::CallbackRequest&) override { return Status::Unsupported; }

    Guid guid_;
};

RowsDriver smallPage(MakeGuid("7E2A9C41-3B58-4D16-A0F3-C81B6E25D947"));
RowsDriver largePage(MakeGuid("2F6D0B83-95C4-4A7E-8B21-D4E07A3C9F58"));

Status (*blt)(efi::GraphicsOutputProtocol*, efi::BltPixel*, efi::BltOperation, size_t, size_t, size_t, size_t, size_t,
              size_t, size_t) = nullptr;
uint64_t sendTick = 0;
uint64_t firstFrame = 0;

Status TimedBlt(efi::GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                size_t sourceY, size_t x, size_t y, size_t width, size_t height, size_t bytesPerRow) {
    const Status status = blt(self, buffer, operation, sourceX, sourceY, x, y, width, height, bytesPerRow);
    const bool wholeScreen = x == 0 && y == 0 && width == self->mode->info->horizontalResolution &&
                             height == self->mode->info->verticalResolution;
    if (sendTick && !firstFrame && operation == efi::BltOperation::BufferToVideo && wholeScreen) {
        firstFrame = bench::Ticks() - sendTick;
    }
    return status;
}

// The median of the openings, in hundredths of a blend pass timed just before each.
uint64_t OpeningCost(const RowsDriver& driver, int& opening) {
    std::array<uint64_t, kOpenings> costs{};
    for (uint64_t& cost : costs) {
        const uint64_t pass = bench::BlendPassTicks(5);
        firstFrame = 0;
        sendTick = bench::Ticks();
        const Status status = driver.SendForm();
        sendTick = 0;
        cost = firstFrame * 100 / pass;
        DebugPrint("bench: opening %d %r, %lu.%02lu blend passes\n", ++opening, status, cost / 100, cost % 100);
    }
    std::sort(costs.begin(), costs.end());
    return costs[kOpenings / 2];
}

}  // namespace

Status ImageMain() {
    RETURN_IF_FAILED(smallPage.Install(kSmallPage));
    RETURN_IF_FAILED(largePage.Install(kLargePage));
    auto* screen = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!screen) return Status::NotFound;
    blt = std::exchange(screen->Blt, TimedBlt);
    int opening = 0;
    const uint64_t small = OpeningCost(smallPage, opening);
    const uint64_t large = OpeningCost(largePage, opening);
    screen->Blt = blt;
    DebugPrint("opening a page of 200 rows: %lu.%02lu blend passes\n", small / 100, small % 100);
    bench::ReportHundredths("page_2000_against_200", large * 100 / std::max<uint64_t>(small, 1), 12);
    DebugPrint("bench: done\n");
    return Status::Success;
}

}  // namespace ovani
