// The board's keyboard, with shift state and physical key. Optional; it lies on the console-input handle.
#pragma once

#include "include/key_record.h"

namespace ovani {

struct KeyCodeInputProtocol {
    static constexpr Guid kGuid = MakeGuid("0ADFB62D-FF74-484C-8944-F85C4BEA87A8");

    Status (*Reset)(KeyCodeInputProtocol* self, bool extendedVerification);
    /// NotReady when no key waits.
    Status (*ReadKey)(KeyCodeInputProtocol* self, KeyRecord* key);
    efi::Event waitForKey;
};

}  // namespace ovani
