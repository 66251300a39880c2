// One entry point of another driver's function table that one of ours stands in for, for a while. A driver may copy
// ours out of the table while it stands and call it long after, or put its own entry over ours and keep ours as the
// next in its chain. So ours stays callable for the life of the image and hands each call on to what it stood for,
// and at the end of the while it leaves alone an entry that another driver put over it.
#pragma once

#include <utility>

#include "platform/base/events.h"
#include "platform/uefi/types.h"

namespace ovani {

template <typename Entry>
struct StandIn {
    Entry original = nullptr;  // what ours hands the calls on to
    Entry earlier = nullptr;   // what ours stood for before the original, when that changed
    Entry* place = nullptr;    // the member of the table that ours was put in
    Entry ours = nullptr;
    bool covered = false;  // another entry stands over ours and may lead to ours
    int callsUnderWay = 0;
    efi::Tpl tplUnderWay = efi::Tpl::Application;  // of the innermost call, once what came before the original is known

    /// Puts ours in place of the entry. An entry that is ours already keeps the original recorded for it, and another
    /// driver's entry that still covers ours is left as it is: the calls through it reach ours all the same.
    void Take(Entry& entry, Entry wrapper) {
        place = &entry;
        ours = wrapper;
        if (entry == ours) return;
        if (covered && entry != original) return;
        if (entry != original) {
            earlier = original;
            original = entry;
        }
        entry = ours;
        covered = false;
    }

    /// Puts the original back where ours still stands. Where what ours stood for before the original is back, the
    /// driver of the original took it off: ours stands for what it covered again.
    void GiveBack(Entry& entry, Entry wrapper) {
        if (entry == wrapper) {
            entry = original;
            covered = false;
        } else if (earlier && entry == earlier) {
            original = std::exchange(earlier, nullptr);
            covered = false;
        } else if (entry != original) {
            covered = true;
        }
    }

    /// Hands a call of ours on. The original may be another driver's entry that it put in place between two whiles,
    /// with a copy of ours as the next in its chain. A call that comes back to ours through it shows that: the
    /// entry then covers ours, as one put in during a while would, and ours stands for what came before it. A notify
    /// function that interrupts a call runs at a higher TPL than the call, and what it calls is its own call.
    template <typename... Arguments>
    Status HandOn(Arguments... arguments) {
        const efi::Tpl tpl = earlier ? CurrentTpl() : efi::Tpl::Application;
        if (callsUnderWay > 0 && earlier && tpl <= tplUnderWay) {
            if (place && *place == ours) *place = original;
            original = std::exchange(earlier, nullptr);
            covered = true;
        }
        if (!original) return Status::Unsupported;
        ++callsUnderWay;
        const efi::Tpl outer = std::exchange(tplUnderWay, tpl);
        const Status status = original(arguments...);
        tplUnderWay = outer;
        --callsUnderWay;
        return status;
    }
};

}  // namespace ovani
