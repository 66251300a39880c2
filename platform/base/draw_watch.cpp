#include "platform/base/draw_watch.h"

#include <algorithm>
#include <vector>

#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace {

using efi::GraphicsOutputProtocol;
using efi::SimpleTextOutputProtocol;

uint64_t drawings = 0;  // calls of a wrapped drawing entry point
size_t watches = 0;     // the watches alive, outermost included

template <typename Protocol>
struct Wrapped {
    Protocol* instance;
    Protocol original{};  // the entry points that ours hand on to
    bool pinned = false;  // another wrapper stands over ours and may still call it: this instance is left alone
};

// An instance stays listed after the outermost watch ends while its entries may still lead to ours: under another
// wrapper, or when it was gone at the end of the watch (its memory is then no longer its driver's to touch).
std::vector<Wrapped<SimpleTextOutputProtocol>> consoles;
std::vector<Wrapped<GraphicsOutputProtocol>> displays;

template <typename Protocol>
Wrapped<Protocol>* Find(std::vector<Wrapped<Protocol>>& list, const Protocol* instance) {
    for (Wrapped<Protocol>& wrapped : list) {
        if (wrapped.instance == instance) return &wrapped;
    }
    return nullptr;
}

// Each wrapper counts the call and hands it on. An entry is wrapped only once its original is recorded.
const SimpleTextOutputProtocol& Drawn(const SimpleTextOutputProtocol* console) {
    ++drawings;
    return Find(consoles, console)->original;
}

Status WrappedReset(SimpleTextOutputProtocol* self, bool extendedVerification) {
    return Drawn(self).Reset(self, extendedVerification);
}
Status WrappedOutputString(SimpleTextOutputProtocol* self, const char16_t* text) {
    return Drawn(self).OutputString(self, text);
}
Status WrappedSetTextMode(SimpleTextOutputProtocol* self, size_t mode) { return Drawn(self).SetMode(self, mode); }
Status WrappedClearScreen(SimpleTextOutputProtocol* self) { return Drawn(self).ClearScreen(self); }
// With the cursor shown, the console draws it again where it moves.
Status WrappedSetCursorPosition(SimpleTextOutputProtocol* self, size_t column, size_t row) {
    return Drawn(self).SetCursorPosition(self, column, row);
}
Status WrappedEnableCursor(SimpleTextOutputProtocol* self, bool visible) {
    return Drawn(self).EnableCursor(self, visible);
}

const GraphicsOutputProtocol& Original(const GraphicsOutputProtocol* display) {
    return Find(displays, display)->original;
}

Status WrappedSetGraphicsMode(GraphicsOutputProtocol* self, uint32_t mode) {
    ++drawings;
    return Original(self).SetMode(self, mode);
}
Status WrappedBlt(GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                  size_t sourceY, size_t destinationX, size_t destinationY, size_t width, size_t height,
                  size_t bytesPerRow) {
    if (operation != efi::BltOperation::VideoToBuffer) ++drawings;
    return Original(self).Blt(self, buffer, operation, sourceX, sourceY, destinationX, destinationY, width, height,
                              bytesPerRow);
}

// Visits each drawing entry point with its wrapper and its recorded original.
template <typename Visit>
void ForEachEntry(SimpleTextOutputProtocol& console, SimpleTextOutputProtocol& original, Visit visit) {
    visit(console.Reset, WrappedReset, original.Reset);
    visit(console.OutputString, WrappedOutputString, original.OutputString);
    visit(console.SetMode, WrappedSetTextMode, original.SetMode);
    visit(console.ClearScreen, WrappedClearScreen, original.ClearScreen);
    visit(console.SetCursorPosition, WrappedSetCursorPosition, original.SetCursorPosition);
    visit(console.EnableCursor, WrappedEnableCursor, original.EnableCursor);
}

template <typename Visit>
void ForEachEntry(GraphicsOutputProtocol& display, GraphicsOutputProtocol& original, Visit visit) {
    visit(display.SetMode, WrappedSetGraphicsMode, original.SetMode);
    visit(display.Blt, WrappedBlt, original.Blt);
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

template <typename Protocol>
void WrapAll(std::vector<Wrapped<Protocol>>& list, const std::vector<Protocol*>& instances) {
    for (Protocol* instance : instances) {
        Wrapped<Protocol>* wrapped = Find(list, instance);
        if (!wrapped) wrapped = &list.emplace_back(Wrapped<Protocol>{instance});
        if (wrapped->pinned) continue;
        // An entry that is ours already came back with its instance, and keeps the original recorded for it.
        ForEachEntry(*instance, wrapped->original, [](auto& entry, auto wrapper, auto& original) {
            if (!entry || entry == wrapper) return;
            original = entry;
            entry = wrapper;
        });
    }
}

template <typename Protocol>
void UnwrapAll(std::vector<Wrapped<Protocol>>& list, const std::vector<Protocol*>& present) {
    std::erase_if(list, [&](Wrapped<Protocol>& wrapped) {
        if (std::ranges::find(present, wrapped.instance) == present.end()) return false;
        bool given = true;
        ForEachEntry(*wrapped.instance, wrapped.original, [&](auto& entry, auto wrapper, auto& original) {
            if (entry == wrapper) entry = original;
            given = given && entry == original;
        });
        wrapped.pinned = !given;
        return given;
    });
}

}  // namespace

// A notify function may draw at any moment, so the entries and their list change with those held off.
DrawWatch::DrawWatch() : drawingsBefore_(drawings) {
    if (watches++ > 0) return;
    const auto console = Consoles();
    const auto display = Displays();
    const RaisedTpl held(efi::Tpl::Notify);
    WrapAll(consoles, console);
    WrapAll(displays, display);
}

DrawWatch::~DrawWatch() {
    if (--watches > 0) return;
    const auto console = Consoles();
    const auto display = Displays();
    const RaisedTpl held(efi::Tpl::Notify);
    UnwrapAll(consoles, console);
    UnwrapAll(displays, display);
}

bool DrawWatch::SawDrawing() const { return drawings != drawingsBefore_; }

}  // namespace ovani
