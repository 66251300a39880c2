// Pool use in setup: opens the setup over every form set six times, as a boot manager would, while it counts the pool
// that is allocated and not yet freed from its entry on. run.py leaves each opening with Esc and Enter.
//
// In the first opening run.py also presses Down and Up in turn, 31 keys. Each key counts, against blend passes timed as
// setup reads it (so that a change in the machine's load meets both), from that moment to the last Blt of the pass that
// answers it: setup looks at the keyboard once more as it reads the key, and next
// only after it has drawn. Later Blts (the clock, the hardware monitor) are not the key's. run.py sends the next key
// once the screen rests (no Blt for 250 ms). Then, at rest, the empty looks of a second must see no Blt and no change
// in the pool. Last, F7 switches to the easy mode and back, nine times each: each switch repaints and presents the
// whole page of the other mode, timed as a key is (the easy mode's fans keep turning, so it never rests).
//
// At rest the hardware monitor still renews its read-outs, as it must; what it draws inside its own column is left out
// of the count, and anything else that reaches the screen counts.
//
// Buffers from before the entry are not counted when they are freed; a side table holds the size of each counted one.
#include <algorithm>
#include <utility>
#include <vector>

#include "bench/blend_pass.h"
#include "include/protocols/key_code_input.h"
#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/form_browser.h"
#include "platform/uefi/graphics_output.h"
#include "setupui/advanced/frame.h"
#include "tests/machine/probes/formset_handles.h"

namespace ovani {
namespace {

constexpr int kOpenings = 6;
constexpr size_t kSlots = size_t{1} << 17;

struct Slot {
    void* buffer;
    size_t size;
};
Slot slots[kSlots];
size_t inUse = 0;
size_t peak = 0;
size_t untracked = 0;
Status (*allocatePool)(efi::MemoryType, size_t, void**) = nullptr;
Status (*freePool)(void*) = nullptr;

size_t SlotOf(const void* buffer) { return (reinterpret_cast<uintptr_t>(buffer) >> 4) * 0x9E3779B97F4A7C15 >> 47; }

Status CountedAllocatePool(efi::MemoryType type, size_t size, void** buffer) {
    const Status status = allocatePool(type, size, buffer);
    if (Failed(status)) return status;
    for (size_t i = SlotOf(*buffer), probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
        if (slots[i].buffer) continue;
        slots[i] = {*buffer, size};
        inUse += size;
        peak = std::max(peak, inUse);
        return status;
    }
    ++untracked;
    return status;
}

Status CountedFreePool(void* buffer) {
    size_t i = SlotOf(buffer);
    while (slots[i].buffer && slots[i].buffer != buffer) i = (i + 1) % kSlots;
    if (slots[i].buffer) {
        inUse -= slots[i].size;
        // Moves later entries of the run into the hole where their lookup would otherwise stop.
        for (size_t next = (i + 1) % kSlots; slots[next].buffer; next = (next + 1) % kSlots) {
            const size_t home = SlotOf(slots[next].buffer);
            const bool stays = i <= next ? i < home && home <= next : i < home || home <= next;
            if (stays) continue;
            slots[i] = slots[next];
            i = next;
        }
        slots[i] = {};
    }
    return freePool(buffer);
}

// The screen and the keyboard, as setup uses them.
constexpr uint64_t kRestMilliseconds = 250;
constexpr uint64_t kIdleMilliseconds = 1000;
constexpr unsigned kIdleLooks = 20;
uint64_t ticksPerMillisecond = 0;
constexpr size_t kKeys = 31;
constexpr unsigned kIdleKey = kKeys + 1;
constexpr size_t kSwitches = 9;  // each way
Status (*readKey)(KeyCodeInputProtocol*, KeyRecord*) = nullptr;
Status (*blt)(efi::GraphicsOutputProtocol*, efi::BltPixel*, efi::BltOperation, size_t, size_t, size_t, size_t, size_t,
              size_t, size_t) = nullptr;
constexpr size_t kPassesPerKey = 5;
uint64_t keyPass = 1;
uint64_t keyTick = 0;
uint64_t lastBlt = 0;
unsigned keysRead = 0;
enum class KeyPhase { None, Drawing, Resting } keyPhase = KeyPhase::None;
bool keyDrawn = false;  // a Blt came since the key
std::vector<uint64_t> keyToScreen;
std::vector<uint64_t> toEasyMode;
std::vector<uint64_t> toAdvancedMode;
// At rest after the last key: Blts and the change in pool over the idle looks.
bool measuringIdle = false;
unsigned idleLooks = 0;
unsigned idleBlts = 0;         // beyond the hardware monitor's column
unsigned idleMonitorBlts = 0;  // its read-outs
size_t idleStart = 0;
uint64_t idleFrom = 0;
int64_t idlePool = -1;

// Whether a Blt draws only inside the hardware monitor's column. The bench's screen is the design size, 1024x768.
bool IsMonitorReadout(efi::BltOperation operation, size_t x, size_t y, size_t width, size_t height) {
    if (operation == efi::BltOperation::VideoToBuffer) return false;  // a read of the screen is no read-out, and counts
    const Box& box = kHardwareMonitorBox;
    const auto left = static_cast<size_t>(box.x), top = static_cast<size_t>(box.y);
    return x >= left && y >= top && x + width <= left + static_cast<size_t>(box.width) &&
           y + height <= top + static_cast<size_t>(box.height);
}

Status TimedBlt(efi::GraphicsOutputProtocol* self, efi::BltPixel* buffer, efi::BltOperation operation, size_t sourceX,
                size_t sourceY, size_t x, size_t y, size_t width, size_t height, size_t bytesPerRow) {
    const Status status = blt(self, buffer, operation, sourceX, sourceY, x, y, width, height, bytesPerRow);
    lastBlt = bench::Ticks();
    keyDrawn = true;
    if (measuringIdle) ++(IsMonitorReadout(operation, x, y, width, height) ? idleMonitorBlts : idleBlts);
    return status;
}

// The keys after the idle key switch the mode, first to the easy mode.
unsigned SwitchOf(unsigned key) { return key > kIdleKey && key <= kIdleKey + 2 * kSwitches ? key - kIdleKey : 0; }

void KeyAnswered() {
    const uint64_t time = (lastBlt - keyTick) * 100 / keyPass;  // hundredths of a blend pass
    if (keysRead <= kKeys) keyToScreen.push_back(time);
    if (const unsigned aSwitch = SwitchOf(keysRead)) {
        (aSwitch % 2 ? toEasyMode : toAdvancedMode).push_back(time);
        DebugPrint("bench: switch %u is drawn\n", aSwitch);
        keyPhase = KeyPhase::None;
        return;
    }
    keyPhase = KeyPhase::Resting;
}

Status TimedReadKey(KeyCodeInputProtocol* self, KeyRecord* key) {
    const Status status = readKey(self, key);
    if (Succeeded(status)) {
        keyPass = bench::BlendPassTicks(kPassesPerKey);
        keyTick = bench::Ticks();
        lastBlt = keyTick;
        ++keysRead;
        keyPhase = KeyPhase::Drawing;
        keyDrawn = false;
        measuringIdle = false;
        return status;
    }
    const uint64_t now = bench::Ticks();
    if (keyPhase == KeyPhase::Drawing && keyDrawn) KeyAnswered();
    if (keyPhase != KeyPhase::None && now - lastBlt >= kRestMilliseconds * ticksPerMillisecond) {
        if (keyPhase == KeyPhase::Drawing) KeyAnswered();  // a key that changed nothing on the screen
        keyPhase = KeyPhase::None;
        if (keysRead <= kKeys) {
            DebugPrint("bench: key %u at rest\n", keysRead);
        } else if (idleLooks == 0) {
            measuringIdle = true;
            idleStart = inUse;
            idleFrom = now;
        }
    }
    if (measuringIdle && ++idleLooks >= kIdleLooks && now - idleFrom >= kIdleMilliseconds * ticksPerMillisecond) {
        idleLooks = kIdleLooks;
        measuringIdle = false;
        idlePool = static_cast<int64_t>(inUse) - static_cast<int64_t>(idleStart);
        DebugPrint("bench: idle measured\n");
    }
    return status;
}

uint64_t Hundredths(size_t part, size_t whole) { return whole == 0 ? 0 : uint64_t{part} * 100 / whole; }

}  // namespace

Status ImageMain() {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    const std::vector<efi::HiiHandle> handles = FormsetHandles();
    if (!browser || handles.empty()) return Status::NotFound;

    auto* keys = ProtocolOn<KeyCodeInputProtocol>(System().consoleInHandle);
    auto* screen = LocateProtocol<efi::GraphicsOutputProtocol>();
    if (!keys || !screen) return Status::NotFound;
    static_cast<void>(bench::BlendPassTicks(1));  // its buffers, before the pool is counted
    const uint64_t before = bench::Ticks();
    Boot().Stall(20'000);
    ticksPerMillisecond = (bench::Ticks() - before) / 20;
    readKey = std::exchange(keys->ReadKey, TimedReadKey);
    blt = std::exchange(screen->Blt, TimedBlt);
    efi::BootServices& boot = Boot();
    allocatePool = std::exchange(boot.AllocatePool, CountedAllocatePool);
    freePool = std::exchange(boot.FreePool, CountedFreePool);
    size_t afterSecond = 0;
    for (int opening = 1; opening <= kOpenings; ++opening) {
        efi::BrowserActionRequest request = efi::BrowserActionRequest::None;
        const Status status = browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr, &request);
        DebugPrint("bench: opening %d %r, %lu bytes of pool in use\n", opening, status, inUse);
        if (opening == 2) afterSecond = inUse;
    }
    boot.AllocatePool = allocatePool;
    boot.FreePool = freePool;
    keys->ReadKey = readKey;
    screen->Blt = blt;

    const auto report = [](std::string_view name, std::vector<uint64_t>& hundredths, size_t count, int limit) {
        if (hundredths.size() != count) return;
        std::sort(hundredths.begin(), hundredths.end());
        bench::ReportHundredths(name, hundredths[count / 2], limit);
    };
    report("focus_one_row", keyToScreen, kKeys, 3);
    report("easy_mode_repaint", toEasyMode, kSwitches, 8);
    report("advanced_page_repaint", toAdvancedMode, kSwitches, 8);
    if (idlePool >= 0 || idleLooks == kIdleLooks) {
        DebugPrint("bench: idle_blts %u 0\n", idleBlts);
        DebugPrint("bench: the hardware monitor drew %u times at rest\n", idleMonitorBlts);
        DebugPrint("bench: idle_pool_bytes %ld 0\n", idlePool);
    }
    DebugPrint("bench: setup_peak_pool_mib %lu.%02lu 64\n", peak >> 20, Hundredths(peak % (1 << 20), 1 << 20));
    const uint64_t growth = Hundredths(inUse, afterSecond);
    DebugPrint("bench: pool_sixth_against_second %lu.%02lu 1.02\n", growth / 100, growth % 100);
    if (untracked) DebugPrint("bench: %lu buffers were not counted\n", untracked);
    DebugPrint("bench: done\n");
    return Status::Success;
}

}  // namespace ovani
