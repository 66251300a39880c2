// Watching the console and the displays for drawing while another driver's code runs.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/base/draw_watch.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

using efi::BltOperation;

class Drawing : public testing::Test {
protected:
    fake::Firmware& firmware = fake::PowerOn();
    efi::SimpleTextOutputProtocol& console = *System().conOut;
    efi::GraphicsOutputProtocol& display = firmware.graphics.protocol;

    void Fill(efi::GraphicsOutputProtocol& output, BltOperation operation = BltOperation::VideoFill) {
        efi::BltPixel pixels[4]{};
        output.Blt(&output, pixels, operation, 0, 0, 0, 0, 2, 2, 0);
    }
};

TEST_F(Drawing, IsSeenOnTheConsoleAndTheDisplayAndNothingElseIs) {
    struct Case {
        const char* what;
        std::function<void()> call;
        bool draws;
    };
    const Case cases[] = {
        {"text", [&] { console.OutputString(&console, u"ERROR"); }, true},
        {"clear", [&] { console.ClearScreen(&console); }, true},
        {"cursor", [&] { console.SetCursorPosition(&console, 3, 4); }, true},
        {"text mode", [&] { console.SetMode(&console, 0); }, true},
        {"fill", [&] { Fill(display); }, true},
        {"picture", [&] { Fill(display, BltOperation::BufferToVideo); }, true},
        {"graphics mode", [&] { display.SetMode(&display, 0); }, true},
        {"a colour chosen", [&] { console.SetAttribute(&console, efi::kWhite); }, false},
        {"a text measured", [&] { console.TestString(&console, u"ERROR"); }, false},
        {"the screen read", [&] { Fill(display, BltOperation::VideoToBuffer); }, false},
    };
    for (const Case& c : cases) {
        const DrawWatch watch;
        c.call();
        EXPECT_EQ(watch.SawDrawing(), c.draws) << c.what;
    }
    // Each call reached the device.
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"ERROR"));
    EXPECT_EQ(firmware.console.mode.attribute, efi::kWhite);
    EXPECT_EQ(firmware.graphics.blts.size(), 3u);
}

TEST_F(Drawing, TheEntriesAreGivenBackWhenTheOutermostWatchEnds) {
    const efi::SimpleTextOutputProtocol consoleBefore = console;
    const efi::GraphicsOutputProtocol displayBefore = display;
    {
        const DrawWatch outer;
        {
            const DrawWatch inner;
            EXPECT_FALSE(inner.SawDrawing());
        }
        EXPECT_NE(console.OutputString, consoleBefore.OutputString);
        EXPECT_NE(display.Blt, displayBefore.Blt);
        const DrawWatch inner;
        Fill(display);
        EXPECT_TRUE(inner.SawDrawing());
        EXPECT_TRUE(outer.SawDrawing());
    }
    EXPECT_EQ(std::memcmp(&console, &consoleBefore, sizeof console), 0);
    EXPECT_EQ(std::memcmp(&display, &displayBefore, sizeof display), 0);

    const DrawWatch later;
    Fill(display);
    EXPECT_TRUE(later.SawDrawing());
}

// A driver may keep an entry that it read while a watch lived, to call it long after.
TEST_F(Drawing, EntriesReadDuringAWatchStillReachTheDeviceAfterIt) {
    efi::SimpleTextOutputProtocol kept{};
    efi::GraphicsOutputProtocol keptDisplay{};
    {
        const DrawWatch watch;
        kept = console;
        keptDisplay = display;
    }
    ASSERT_NE(kept.OutputString, console.OutputString);
    efi::BltPixel pixel{};
    struct Case {
        const char* what;
        std::function<Status()> call;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        {"text", [&] { return kept.OutputString(&console, u"late"); },
         [&] { return firmware.console.transcript.ends_with(u"late"); }},
        {"cursor", [&] { return kept.SetCursorPosition(&console, 7, 2); },
         [&] { return firmware.console.mode.cursorColumn == 7; }},
        {"cursor hidden", [&] { return kept.EnableCursor(&console, false); },
         [&] { return !firmware.console.mode.cursorVisible; }},
        {"clear", [&] { return kept.ClearScreen(&console); }, [&] { return !firmware.console.Shows(u"late"); }},
        {"text mode", [&] { return kept.SetMode(&console, 2); }, [&] { return firmware.console.Columns() == 100; }},
        {"reset", [&] { return kept.Reset(&console, false); }, [&] { return firmware.console.mode.mode == 0; }},
        {"fill", [&] { return keptDisplay.Blt(&display, &pixel, BltOperation::VideoFill, 0, 0, 0, 0, 2, 2, 0); },
         [&] { return firmware.graphics.blts.size() == 1; }},
        {"graphics mode", [&] { return keptDisplay.SetMode(&display, 1); },
         [&] { return firmware.graphics.Width() == 640; }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), Status::Success) << c.what;
        EXPECT_TRUE(c.reached()) << c.what;
    }

    // Kept through a later watch as well, which sees them.
    {
        const DrawWatch watch;
        keptDisplay.Blt(&display, &pixel, BltOperation::VideoFill, 0, 0, 0, 0, 2, 2, 0);
        EXPECT_TRUE(watch.SawDrawing());
    }
    kept.OutputString(&console, u"later");
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"later"));
    EXPECT_EQ(firmware.graphics.blts.size(), 2u);

    // A table copied out of a watched one has nothing of its own to hand the call on to.
    fake::TextConsole other;
    EXPECT_EQ(kept.OutputString(&other.output, u"elsewhere"), Status::Unsupported);
    EXPECT_TRUE(other.transcript.empty());
}

using OutputString = decltype(efi::SimpleTextOutputProtocol::OutputString);

// Another driver's hook on the console, which counts the calls that it hands on to the next in its chain.
OutputString next = nullptr;
size_t theirs = 0;
constexpr OutputString hook = [](efi::SimpleTextOutputProtocol* self, const char16_t* text) {
    ++theirs;
    return next(self, text);
};

// A driver that kept an entry during one watch may hook the console with it afterwards, as the next in its chain.
TEST_F(Drawing, AHookPutOnBetweenWatchesOverAKeptEntryRunsOncePerCall) {
    const auto original = console.OutputString;
    {
        const DrawWatch watch;
        next = console.OutputString;
    }
    console.OutputString = hook;
    const size_t before = firmware.console.outputCalls;
    for (int round = 0; round < 3; ++round) {
        const DrawWatch watch;
        console.OutputString(&console, u"during");
        EXPECT_TRUE(watch.SawDrawing());
    }
    console.OutputString(&console, u"after");
    EXPECT_EQ(firmware.console.outputCalls - before, 4u);
    EXPECT_EQ(theirs, 4u);
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"duringduringduringafter"));
    EXPECT_EQ(console.OutputString, hook);

    console.OutputString = next;
    { const DrawWatch watch; }
    EXPECT_EQ(console.OutputString, original);
}

// A hook put on between watches over the console's own entry, during whose call a notify function prints too: the
// print that interrupts it comes back to ours as a round would, but it is none, and the hook and the watches keep
// seeing each print.
TEST_F(Drawing, APrintOfANotifyFunctionThatInterruptsAHookedOneReachesTheHookToo) {
    static Event* clock = nullptr;
    constexpr OutputString ticking = [](efi::SimpleTextOutputProtocol* self, const char16_t* text) {
        if (std::u16string_view(text) == u"line") clock->Signal();
        return hook(self, text);
    };
    Event ticks = Event::Notifying([] { System().conOut->OutputString(System().conOut, u"tick"); }, efi::Tpl::Notify);
    clock = &ticks;
    { const DrawWatch first; }
    next = console.OutputString;
    console.OutputString = ticking;

    for (int round = 0; round < 3; ++round) {
        const DrawWatch watch;
        console.OutputString(&console, u"line");
        EXPECT_TRUE(watch.SawDrawing()) << round;
    }
    EXPECT_EQ(theirs, 6u);
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"ticklineticklinetickline"));
    EXPECT_EQ(console.OutputString, ticking);
}

// A hook put on between watches is taken off during the next one: its driver puts back what the hook covered. A copy
// of ours calls no hook that is gone, and the next watch sees the console again.
TEST_F(Drawing, AHookTakenOffDuringAWatchIsNoLongerCalled) {
    { const DrawWatch first; }
    next = console.OutputString;
    console.OutputString = hook;
    OutputString kept = nullptr;
    {
        const DrawWatch watch;
        kept = console.OutputString;
        console.OutputString = next;
    }
    EXPECT_EQ(console.OutputString, next);

    EXPECT_EQ(kept(&console, u"kept"), Status::Success);
    EXPECT_EQ(theirs, 0u);
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"kept"));
    {
        const DrawWatch watch;
        console.OutputString(&console, u"seen");
        EXPECT_TRUE(watch.SawDrawing());
    }
    EXPECT_EQ(console.OutputString, next);
}

// One that arrives while a watch lives has been drawn on as far as the watch can tell, and is watched from then on.
TEST_F(Drawing, AConsoleOrDisplayThatAppearsDuringAWatchCounts) {
    fake::Graphics screen;
    fake::TextConsole text;
    const efi::GraphicsOutputProtocol screenBefore = screen.protocol;
    const efi::SimpleTextOutputProtocol textBefore = text.output;
    efi::SimpleTextOutputProtocol* const platformConsole = System().conOut;
    efi::Handle handle = nullptr;
    {
        const DrawWatch outer;
        {
            const DrawWatch watch;
            ASSERT_EQ(InstallProtocol(handle, static_cast<efi::GraphicsOutputProtocol&>(screen.protocol)),
                      Status::Success);
            EXPECT_TRUE(watch.SawDrawing());
        }
        {
            const DrawWatch watch;
            System().conOut = &text.output;
            EXPECT_TRUE(watch.SawDrawing());
        }
        const DrawWatch quiet;
        EXPECT_FALSE(quiet.SawDrawing());
        const DrawWatch inner;
        Fill(screen.protocol);
        EXPECT_TRUE(inner.SawDrawing());
        const DrawWatch last;
        text.output.OutputString(&text.output, u"new");
        EXPECT_TRUE(last.SawDrawing());
    }
    EXPECT_EQ(screen.blts.size(), 1u);
    EXPECT_EQ(text.transcript, u"new");
    EXPECT_EQ(std::memcmp(&screen.protocol, &screenBefore, sizeof screenBefore), 0);
    EXPECT_EQ(std::memcmp(&text.output, &textBefore, sizeof textBefore), 0);
    System().conOut = platformConsole;
    ASSERT_EQ(UninstallProtocol(handle, static_cast<efi::GraphicsOutputProtocol&>(screen.protocol)), Status::Success);
}

// What another driver holds is not written over: a wrapper it put over ours, or a display that it stopped.
TEST_F(Drawing, TheWatchLeavesAloneWhatAnotherDriverChangedMeanwhile) {
    static decltype(efi::SimpleTextOutputProtocol::OutputString) next = nullptr;
    static size_t theirs = 0;
    const auto original = console.OutputString;
    const auto wrapper = [](efi::SimpleTextOutputProtocol* self, const char16_t* text) {
        ++theirs;
        return next(self, text);
    };

    auto screen = std::make_unique<fake::Graphics>();
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, static_cast<efi::GraphicsOutputProtocol&>(screen->protocol)), Status::Success);
    {
        const DrawWatch watch;
        next = std::exchange(console.OutputString, +wrapper);
        ASSERT_EQ(UninstallProtocol(handle, static_cast<efi::GraphicsOutputProtocol&>(screen->protocol)),
                  Status::Success);
        screen.reset();  // the sanitizer sees a write into it
    }
    EXPECT_EQ(console.OutputString, +wrapper);
    {
        const DrawWatch watch;
        console.OutputString(&console, u"still");
        EXPECT_TRUE(watch.SawDrawing());
    }
    EXPECT_EQ(theirs, 1u);
    EXPECT_TRUE(firmware.console.transcript.ends_with(u"still"));

    // Once it is gone, the original comes back with the next watch's end.
    console.OutputString = next;
    { const DrawWatch watch; }
    EXPECT_EQ(console.OutputString, original);
}

}  // namespace
}  // namespace ovani
