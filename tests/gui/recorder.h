// A widget that writes down what its view tells it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/view/gui_object.h"

namespace ovani::test {

using Log = std::vector<std::string>;

// Each handler goes through Note, which adds a line such as "name press" to the log. The log is
// only referred to, so widgets can share one and show the order of events between them, and it
// must outlive them.
class Recorder : public CGuiObject {
public:
    Recorder(CView* parent, std::string name, Log& log, const IntRect& place = {})
        : CGuiObject(parent), name_(std::move(name)), log_(log) {
        GetView()->SetPosition(place.left, place.top);
        GetView()->SetSize(place.Width(), place.Height());
        GetView()->SetPointerEnabled(true);
    }

    void OnPress(const PointerEvent& event) override { Note("press", event); }
    void OnRelease(const PointerEvent& event) override { Note("release", event); }
    void OnReleasedElsewhere(const PointerEvent& event) override { Note("elsewhere", event); }
    void OnClick(const PointerEvent& event) override { Note("click", event); }
    void OnPointerAux(const PointerEvent& event) override { Note("third", event); }
    void OnDrag(const PointerEvent& event) override { Note("drag", event); }
    void OnPointerMove(const PointerEvent& event) override { Note("move", event); }
    void OnPointerLeave(const PointerEvent& event) override { Note("leave", event); }
    void OnFocusGained() override { Note("focus"); }
    void OnFocusLost() override { Note("unfocus"); }
    void OnTimer(uint32_t id) override { Note("timer " + std::to_string(id)); }
    // The key is written down whatever usesKeys says; the flag only sets the answer.
    bool OnAction(EngineAction action) override {
        Note("key " + std::to_string(static_cast<int>(action)));
        return usesKeys;
    }

    bool usesKeys = false;
    // Focus, timer and key events carry no pointer data and reset this to a default event.
    PointerEvent lastEvent;
    /// Runs at the event of that name, before it is written down.
    std::pair<std::string, std::function<void()>> reaction;

private:
    void Note(const std::string& what, const PointerEvent& event = {}) {
        lastEvent = event;
        // Names must match whole, number included: "timer 3", not "timer". The name is empty by
        // default, which no event is, so the empty function is not called.
        if (what == reaction.first) reaction.second();
        log_.push_back(name_ + " " + what);  // a reaction that removed the widget must not have freed it yet
    }

    std::string name_;
    Log& log_;
};

}  // namespace ovani::test
