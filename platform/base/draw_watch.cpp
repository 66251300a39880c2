#include "platform/base/draw_watch.h"

#include <algorithm>
#include <list>
#include <vector>

#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/stand_in.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace {

using efi::GraphicsOutputProtocol;
using efi::SimpleTextOutputProtocol;

uint64_t drawings = 0;  // calls of a wrapped drawing entry point, and consoles or displays that appeared
size_t watches = 0;     // the watches alive, outermost included

struct WatchedConsole {
    SimpleTextOutputProtocol* instance;
    StandIn<decltype(SimpleTextOutputProtocol::Reset)> reset;
    StandIn<decltype(SimpleTextOutputProtocol::OutputString)> outputString;
    StandIn<decltype(SimpleTextOutputProtocol::SetMode)> setMode;
    StandIn<decltype(SimpleTextOutputProtocol::ClearScreen)> clearScreen;
    StandIn<decltype(SimpleTextOutputProtocol::SetCursorPosition)> setCursorPosition;
    StandIn<decltype(SimpleTextOutputProtocol::EnableCursor)> enableCursor;
};

struct WatchedDisplay {
    GraphicsOutputProtocol* instance;
    StandIn<decltype(GraphicsOutputProtocol::SetMode)> setMode;
    StandIn<decltype(GraphicsOutputProtocol::Blt)> blt;
};

// An instance stays listed once it was watched, at the same place: its driver, or one that copied an entry out of it,
// may call our wrapper at any later time. Its memory is touched only while the instance is there, at either end of a
// watch.
std::list<WatchedConsole> consoles;
std::list<WatchedDisplay> displays;

// While a watch lives: tells of the displays installed since the outermost one began. They are looked for when a
// watch begins or is asked, never from a notify function, so the lists change at those points only.
Event appearingDisplays;
SimpleTextOutputProtocol* watchedConsole = nullptr;  // the console that the watches know, the newest one

template <typename Record, typename Protocol>
Record* Find(std::list<Record>& list, const Protocol* instance) {
    for (Record& record : list) {
        if (record.instance == instance) return &record;
    }
    return nullptr;
}

// Each wrapper hands the call on to what it stands for on that instance. An instance that was never listed (a copy
// of a watched table, say) has nothing to hand on to.
template <typename Record, typename Protocol, typename Entry, typename... Arguments>
Status HandOn(std::list<Record>& list, Protocol* self, StandIn<Entry> Record::*standIn, Arguments... arguments) {
    Record* record = nullptr;
    {
        const RaisedTpl held(efi::Tpl::Notify);  // a watch that begins in a notify function may add to the list
        record = Find(list, self);
    }
    return record ? (record->*standIn).HandOn(self, arguments...) : Status::Unsupported;
}

template <typename Entry, typename... Arguments>
Status Drawn(StandIn<Entry> WatchedConsole::*standIn, SimpleTextOutputProtocol* self, Arguments... arguments) {
    ++drawings;
    return HandOn(consoles, self, standIn, arguments...);
}

Status WrappedReset(SimpleTextOutputProtocol* self, bool extendedVerification) {
    return Drawn(&WatchedConsole::reset, self, extendedVerification);
}
Status WrappedOutputString(SimpleTextOutputProtocol* self, const char16_t* text) {
    return Drawn(&WatchedConsole::outputString, self, text);
}
Status WrappedSetTextMode(SimpleTextOutputProtocol* self, size_t mode) {
    return Drawn(&WatchedConsole::setMode, self, mode);
}
Status WrappedClearScreen(SimpleTextOutputProtocol* self) { return Drawn(&WatchedConsole::clearScreen, self); }
// With the cursor shown, the console draws it again where it moves.
Status WrappedSetCursorPosition(SimpleTextOutputProtocol* self, size_t column, size_t row) {
    return Drawn(&WatchedConsole::setCursorPosition, self, column, row);
}
Status WrappedEnableCursor(SimpleTextOutputProtocol* self, bool visible) {
    return Drawn(&WatchedConsole::enableCursor, self, visible);
}

Status WrappedSetGraphicsMode(GraphicsOutputProtocol* self, uint32_t mode) {
    ++drawings;
    return HandOn(displays, self, &WatchedDisplay::setMode, mode);
}
Status WrappedBlt(GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                  size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height,
                  size_t bytesPerRow) {
    if (operation != efi::BltOperation::VideoToBuffer) ++drawings;
    return HandOn(displays, self, &WatchedDisplay::blt, buffer, operation, sourceX, sourceY, destinationX, destinationY,
                  width, height, bytesPerRow);
}

// Visits each drawing entry point with its wrapper and what the wrapper stands for.
template <typename Visit>
void ForEachEntry(SimpleTextOutputProtocol& console, WatchedConsole& record, Visit visit) {
    visit(console.Reset, WrappedReset, record.reset);
    visit(console.OutputString, WrappedOutputString, record.outputString);
    visit(console.SetMode, WrappedSetTextMode, record.setMode);
    visit(console.ClearScreen, WrappedClearScreen, record.clearScreen);
    visit(console.SetCursorPosition, WrappedSetCursorPosition, record.setCursorPosition);
    visit(console.EnableCursor, WrappedEnableCursor, record.enableCursor);
}

template <typename Visit>
void ForEachEntry(GraphicsOutputProtocol& display, WatchedDisplay& record, Visit visit) {
    visit(display.SetMode, WrappedSetGraphicsMode, record.setMode);
    visit(display.Blt, WrappedBlt, record.blt);
}

// Looked up at both ends of a watch: a driver may have stopped meanwhile, taking its instance with it.
std::vector<SimpleTextOutputProtocol*> Consoles() {
    if (!HasServices() || !System().conOut) return {};
    return {System().conOut};
}

std::vector<GraphicsOutputProtocol*> Displays() {
    std::vector<GraphicsOutputProtocol*> found;
    if (!HasServices()) return found;
    for (const efi::Handle handle : HandlesWith<GraphicsOutputProtocol>()) {
        if (auto* display = ProtocolOn<GraphicsOutputProtocol>(handle)) found.push_back(display);
    }
    return found;
}

// An entry is wrapped only once what it stands for is recorded. One that the instance lacks stays missing.
template <typename Record, typename Protocol>
void WrapAll(std::list<Record>& list, const std::vector<Protocol*>& instances) {
    for (Protocol* instance : instances) {
        Record* record = Find(list, instance);
        if (!record) record = &list.emplace_back(Record{instance});
        ForEachEntry(*instance, *record, [](auto& entry, auto wrapper, auto& standIn) {
            if (entry) standIn.Take(entry, wrapper);
        });
    }
}

template <typename Record, typename Protocol>
void UnwrapAll(std::list<Record>& list, const std::vector<Protocol*>& present) {
    for (Record& record : list) {
        if (std::ranges::find(present, record.instance) == present.end()) continue;
        ForEachEntry(*record.instance, record,
                     [](auto& entry, auto wrapper, auto& standIn) { standIn.GiveBack(entry, wrapper); });
    }
}

// A console or display that appears while a watch lives is watched from then on, and counts as drawn on: its driver
// may have drawn on it before it was known here.
void WatchNewcomers() {
    std::vector<GraphicsOutputProtocol*> display;
    while (const efi::Handle handle = appearingDisplays.NextNewHandle()) {
        if (auto* found = ProtocolOn<GraphicsOutputProtocol>(handle)) display.push_back(found);
    }
    SimpleTextOutputProtocol* const current = HasServices() ? System().conOut : nullptr;
    const bool consoleIsNew = current && current != watchedConsole;
    if (display.empty() && !consoleIsNew) return;
    std::vector<SimpleTextOutputProtocol*> console;
    if (consoleIsNew) console.push_back(current);

    const RaisedTpl held(efi::Tpl::Notify);
    if (!console.empty()) watchedConsole = console.front();
    WrapAll(consoles, console);
    WrapAll(displays, display);
    ++drawings;
}

void StartWatching() {
    if (!HasServices()) return;
    appearingDisplays = Event::OnProtocol(GraphicsOutputProtocol::kGuid, [] {});
    // Its search begins with the displays there already, which are found below.
    while (appearingDisplays.NextNewHandle()) continue;
    const auto console = Consoles();
    const auto display = Displays();
    const RaisedTpl held(efi::Tpl::Notify);
    watchedConsole = console.empty() ? nullptr : console.front();
    WrapAll(consoles, console);
    WrapAll(displays, display);
}

void EndWatching() {
    appearingDisplays.Close();
    const auto console = Consoles();
    const auto display = Displays();
    const RaisedTpl held(efi::Tpl::Notify);
    UnwrapAll(consoles, console);
    UnwrapAll(displays, display);
}

}  // namespace

// A notify function may draw at any moment, so the entries and their list change with those held off.
DrawWatch::DrawWatch() {
    if (watches++ == 0) {
        StartWatching();
    } else {
        WatchNewcomers();  // what appeared before this watch began is not its own
    }
    drawingsBefore_ = drawings;
}

DrawWatch::~DrawWatch() {
    if (--watches == 0) EndWatching();
}

bool DrawWatch::SawDrawing() const {
    WatchNewcomers();
    return drawings != drawingsBefore_;
}

}  // namespace ovani
