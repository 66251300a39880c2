// One entry point of another driver's function table that one of ours stands in for, for a while. A driver may copy
// ours out of the table while it stands and call it long after, or put its own entry over ours and keep ours as the
// next in its chain. So ours stays callable for the life of the image and hands each call on to what it stood for,
// and at the end of the while it leaves alone an entry that another driver put over it.
#pragma once

namespace ovani {

template <typename Entry>
struct StandIn {
    Entry original = nullptr;  // what ours hands the calls on to
    bool covered = false;      // another entry stood over ours when the last while ended, and may lead to ours

    /// Puts ours in place of the entry. An entry that is ours already keeps the original recorded for it, and another
    /// driver's entry that still covers ours is left as it is: the calls through it reach ours all the same.
    void Take(Entry& entry, Entry ours) {
        if (entry == ours) return;
        if (covered && entry != original) return;
        original = entry;
        entry = ours;
        covered = false;
    }

    /// Puts the original back where ours still stands.
    void GiveBack(Entry& entry, Entry ours) {
        if (entry == ours) {
            entry = original;
            covered = false;
        } else if (entry != original) {
            covered = true;
        }
    }
};

}  // namespace ovani
