/*
 * Turns the prompt of a setup question into the text of what the hardware runs with: a DRAM timing
 * for one channel, or a rail's voltage. The prompt is looked up in constant tables that give a
 * register, shift and mask, and the generation nibble picks which timing tables and which access
 * path apply. IsDramTimingItem classifies the prompt and, as a side effect, refreshes the two
 * channel flags; FormatDramTimingItem relies on those flags for timings, so it must be called
 * afterwards. Registers are reached through index or select registers that keep their last value,
 * so each read sets them first.
 */
#include "setupui/board/dram_readouts.h"

#include <algorithm>
#include <array>
#include <span>

#include "include/protocols/board_register.h"
#include "include/protocols/rail_voltage.h"
#include "platform/base/format.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"

namespace ovani {
namespace {

// The SMN index/data pair in the host bridge's configuration space.
constexpr uint64_t kSmnIndex = 0xF80000B8;
constexpr uint64_t kSmnData = 0xF80000BC;
constexpr uint32_t kChannelA = 0x50000;
constexpr uint32_t kChannelB = 0x150000;
constexpr uint32_t kPopulatedRegister = 0x200;
constexpr uint32_t kPopulatedBits = 0x7F;

// Generation 1: the DRAM controller's own registers, device 0x18, one of two DCTs selected at a time.
constexpr uint64_t kConfigurationSpace = 0xF8000000;
// Device in bits 15 and up, function in bits 12 to 14, register below: function 2, register 0x200
// gives 0xF80C2200.
constexpr uint64_t DramRegister(uint32_t function, uint32_t reg) {
    return kConfigurationSpace + (0x18u << 15 | function << 12) + reg;
}
constexpr uint64_t kDctSelect = DramRegister(1, 0x10C);
constexpr uint64_t kChipSelectBases[] = {DramRegister(2, 0x40), DramRegister(2, 0x48)};
constexpr uint64_t kIndirectIndex = DramRegister(2, 0x98);
constexpr uint64_t kIndirectData = DramRegister(2, 0x9C);
constexpr uint32_t kIndirectDone = 1u << 31;
constexpr int kIndirectPolls = 1000;

// The field is shifted down first and masked after, so the mask counts from bit 0: {2042, 0x200,
// 16, 0x1F} is bits 16 to 20.
struct DirectTiming {
    efi::StringId prompt;
    uint16_t reg;
    uint8_t shift;
    uint16_t mask;
};
constexpr DirectTiming kDirectTimings[] = {
    {2038, 0x200, 0, 0x1F}, {2040, 0x200, 8, 0x1F},   {2042, 0x200, 16, 0x1F},  {2044, 0x200, 24, 0x3F},
    {2106, 0x094, 20, 0x1}, {2046, 0x204, 0, 0x7F},   {2145, 0x204, 24, 0xF},   {2147, 0x204, 8, 0xF},
    {2153, 0x204, 12, 0xF}, {2048, 0x20C, 8, 0xF},    {2155, 0x20C, 12, 0xF},   {2143, 0x20C, 0, 0x1F},
    {2149, 0x22C, 0, 0x1F}, {2151, 0x204, 16, 0x3F},  {2050, 0x2A0, 0, 0x7FF},  {2165, 0x218, 30, 0x3},
    {2167, 0x218, 24, 0xF}, {2169, 0x218, 16, 0xF},   {2171, 0x218, 8, 0xF},    {2173, 0x218, 0, 0xF},
    {2175, 0x21C, 28, 0xF}, {2177, 0x21C, 24, 0xF},   {2179, 0x21C, 16, 0x1F},  {2181, 0x21C, 8, 0x1F},
    {2208, 0x214, 16, 0xF}, {2210, 0x214, 8, 0xF},    {2212, 0x214, 0, 0xF},    {2214, 0x20C, 20, 0x7FF},
    {2206, 0x094, 15, 0x1}, {2216, 0x208, 20, 0x3FF}, {2218, 0x208, 0, 0xFFFF}, {2220, 0x220, 8, 0x3F},
    {2222, 0x220, 0, 0xF},  {2224, 0x224, 24, 0xFF},  {2226, 0x224, 8, 0xF},    {2228, 0x224, 0, 0x1F},
    {2230, 0x228, 0, 0xFF}, {2234, 0x22C, 24, 0xFF},
};
// Channel B keeps these two fields higher in the same register.
struct SplitTiming {
    efi::StringId prompt;
    uint8_t channelBShift;
};
constexpr SplitTiming kSplitTimings[] = {{2050, 16}, {2230, 8}};
// The register holds this one-bit timing less one, so it shows as 1 or 2.
constexpr efi::StringId kTimingPlusOne = 2106;

struct IndirectTiming {
    efi::StringId prompt;
    uint32_t index;
    uint8_t mask;
};
constexpr IndirectTiming kIndirectTimings[] = {
    {2108, 0x3041, 0x3F},  {2109, 0x209041, 0x3F}, {2110, 0x4041, 0x3F}, {2111, 0x102041, 0x3F},
    {2112, 0x10041, 0x7F}, {2113, 0x18041, 0x7F},  {2114, 0x1B04D, 0xF},
};

// Texts are five characters wide to line up with the "%5d" of the plain timings.
struct Resistance {
    uint8_t value;
    const char16_t* text;
};
// Each further set bit puts another 120 in parallel: 3 has two bits and gives 60, 7 has three and
// gives 40.
constexpr Resistance kDriveStrengths[] = {{0, u"    0"},  {1, u"  120"},  {3, u"   60"}, {7, u"   40"},
                                          {15, u"   30"}, {31, u"   24"}, {63, u"   20"}};
// Bits 0 and 1 count as 480 each, bits 2 and 3 as 240, bits 4 to 6 as 120, in parallel: 5 is 480
// beside 240, which gives 160.
constexpr Resistance kTerminations[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"},
};

struct SmnTiming {
    efi::StringId prompt;
    uint16_t offset;
    uint8_t shift;
    uint16_t mask;
};
constexpr SmnTiming kSmnTimings[] = {
    {2038, 0x204, 0, 0x3F},  {2042, 0x208, 16, 0x3F}, {2044, 0x204, 8, 0x7F},   {2183, 0x204, 16, 0x3F},
    {2185, 0x204, 24, 0x3F}, {2153, 0x20C, 8, 0x1F},  {2147, 0x20C, 0, 0x1F},   {2236, 0x208, 0, 0xFF},
    {2238, 0x20C, 0, 0x1F},  {2240, 0x20C, 8, 0x1F},  {2242, 0x210, 0, 0x7F},   {2244, 0x214, 8, 0x1F},
    {2246, 0x214, 16, 0x7F}, {2248, 0x218, 0, 0x7F},  {2250, 0x21C, 20, 0xFFF}, {2252, 0x220, 24, 0xF},
    {2254, 0x224, 24, 0xF},  {2256, 0x260, 0, 0x7FF}, {2258, 0x260, 11, 0x7FF}, {2260, 0x260, 22, 0x3FF},
    {2262, 0x214, 0, 0x3F},  {2264, 0x20C, 24, 0x1F}, {2266, 0x228, 8, 0x1F},   {2268, 0x228, 0, 0xF},
    {2270, 0x224, 16, 0xF},  {2272, 0x224, 8, 0xF},   {2274, 0x224, 0, 0xF},    {2276, 0x220, 16, 0xF},
    {2278, 0x220, 8, 0xF},   {2280, 0x220, 0, 0xF},   {2282, 0x254, 24, 0x1F},
};

struct RailReadout {
    efi::StringId prompt;
    Guid protocol;
};
constexpr RailReadout kRails[] = {
    {1862, rail::kCore},      {1888, rail::kSoc},       {1969, rail::kDram},      {1972, rail::kChipset},
    {1975, rail::kChipsetIo}, {1978, rail::kAuxiliary}, {1978, rail::kAuxiliary}, {1982, rail::kDramTermination},
    {1990, rail::kDramVpp},   {1992, rail::kStandby},
};

// Set by IsDramTimingItem and read by FormatDramTimingItem; both stay false for a generation that
// has no timing table.
bool channelA = false;
bool channelB = false;

/// Generations 2 and 5 have the controllers the other way round.
bool IsSwapped(uint8_t generation) { return generation == 2 || generation == 5; }
bool IsSmnGeneration(uint8_t generation) { return generation >= 2 && generation <= 5; }

uint32_t ReadSmn(uint32_t address) {
    Hardware& hardware = GetHardware();
    // The address must be written first, since the data register shows what the index register
    // points at. Another use of the pair in between would change the result.
    hardware.WriteMmio(kSmnIndex, AccessWidth::Dword, address);
    return hardware.ReadMmio(kSmnData, AccessWidth::Dword);
}

void ReadChannelFlags(uint8_t generation) {
    const bool first = (ReadSmn(kChannelA + kPopulatedRegister) & kPopulatedBits) != 0;
    const bool second = (ReadSmn(kChannelB + kPopulatedRegister) & kPopulatedBits) != 0;
    // The flags are by channel, not by controller: in generation 2 the controller at 0x50000
    // serves channel B. FormatDramTimingItem applies the same swap when it picks the base, and the
    // two must agree.
    channelA = IsSwapped(generation) ? second : first;
    channelB = IsSwapped(generation) ? first : second;
}

template <typename Entry, size_t N>
const Entry* FindEntry(const Entry (&table)[N], efi::StringId prompt) {
    const auto found =
        std::find_if(std::begin(table), std::end(table), [&](const Entry& entry) { return entry.prompt == prompt; });
    return found == std::end(table) ? nullptr : found;
}

// Replaces the low three bits and keeps the rest of the register. The choice lasts until the next
// call, so the readers of the function 2 registers select their DCT first.
void SelectDct(uint8_t dct) {
    Hardware& hardware = GetHardware();
    const uint32_t select = hardware.ReadMmio(kDctSelect, AccessWidth::Dword) & ~0x7u;
    hardware.WriteMmio(kDctSelect, AccessWidth::Dword, select | dct);
}

void ReadDctFlags() {
    Hardware& hardware = GetHardware();
    for (uint8_t dct = 0; dct < 2; ++dct) {
        SelectDct(dct);
        bool populated = false;
        for (const uint64_t base : kChipSelectBases)
            populated = populated || hardware.ReadMmio(base, AccessWidth::Dword);
        (dct == 0 ? channelA : channelB) = populated;
    }
}

uint32_t ReadDirect(const DirectTiming& timing, uint8_t dct) {
    SelectDct(dct);
    uint8_t shift = timing.shift;
    // For channel A the replaced shift is 0, the same as in the table; for channel B prompt 2050
    // is taken from bit 16.
    for (const SplitTiming& split : kSplitTimings) {
        if (split.prompt == timing.prompt) shift = dct == 0 ? 0 : split.channelBShift;
    }
    const uint32_t value =
        GetHardware().ReadMmio(DramRegister(2, timing.reg), AccessWidth::Dword) >> shift & timing.mask;
    return timing.prompt == kTimingPlusOne ? value + 1 : value;
}

/// Waits a bounded time for the access to be done; a controller that never says so reads as 0.
uint32_t ReadIndirect(const IndirectTiming& timing, uint8_t dct) {
    Hardware& hardware = GetHardware();
    SelectDct(dct);
    // Writing the index starts the access; the done bit then appears in this same register, and
    // the data register is read after that.
    hardware.WriteMmio(kIndirectIndex, AccessWidth::Dword, timing.index);
    for (int poll = 0; poll < kIndirectPolls; ++poll) {
        if (hardware.ReadMmio(kIndirectIndex, AccessWidth::Dword) & kIndirectDone)
            return hardware.ReadMmio(kIndirectData, AccessWidth::Dword) & timing.mask;
    }
    return 0;
}

std::u16string ResistanceText(efi::StringId prompt, uint32_t value) {
    // The prompts from 2112 up in kIndirectTimings are terminations. The choice matters because
    // the same code differs: 1 is 120 in one table and 480 in the other.
    const bool termination = prompt >= 2112;
    const std::span<const Resistance> table =
        termination ? std::span<const Resistance>(kTerminations) : std::span<const Resistance>(kDriveStrengths);
    for (const Resistance& entry : table) {
        if (entry.value == value) return entry.text;
    }
    // A code without an entry reads like code 0, and so does an access that timed out.
    return u"    0";
}

std::u16string FirstGenerationText(efi::StringId prompt, uint8_t dct) {
    if (const DirectTiming* timing = FindEntry(kDirectTimings, prompt)) return Format(u"%5d", ReadDirect(*timing, dct));
    if (const IndirectTiming* timing = FindEntry(kIndirectTimings, prompt))
        return ResistanceText(prompt, ReadIndirect(*timing, dct));
    return {};
}

const SmnTiming* FindTiming(efi::StringId prompt) {
    const auto found = std::find_if(std::begin(kSmnTimings), std::end(kSmnTimings),
                                    [&](const SmnTiming& timing) { return timing.prompt == prompt; });
    return found == std::end(kSmnTimings) ? nullptr : found;
}

const RailReadout* FindRail(efi::StringId prompt) {
    const auto found = std::find_if(std::begin(kRails), std::end(kRails),
                                    [&](const RailReadout& rail) { return rail.prompt == prompt; });
    return found == std::end(kRails) ? nullptr : found;
}

std::u16string VoltageText(efi::StringId prompt) {
    const RailReadout* readout = FindRail(prompt);
    auto* rail = readout ? static_cast<RailVoltageProtocol*>(LocateProtocol(readout->protocol)) : nullptr;
    uint64_t millivolts = 0;
    // A failed read may have left something in the variable, so it is cleared; a missing rail or
    // protocol ends up the same, as "0.000V".
    if (rail && Failed(rail->ReadMillivolts(&millivolts))) millivolts = 0;
    // The remainder keeps its leading zeros: 1050 mV becomes "1.050V".
    return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

}  // namespace

// A missing protocol and a failed read both give none, which the callers here turn into generation
// 0.
std::optional<uint8_t> ReadChipsetStatusNibble() {
    auto* registers = LocateProtocol<BoardRegisterProtocol>();
    uint8_t status = 0;
    if (!registers || Failed(registers->Read(registers, BoardRegister::ChipsetStatus, &status))) return std::nullopt;
    return status & 0x0F;
}

std::optional<uint8_t> IsDramTimingItem(efi::StringId prompt) {
    const uint8_t generation = ReadChipsetStatusNibble().value_or(0);
    // Cleared at each call, so a channel found earlier does not linger when the status read fails.
    channelA = channelB = false;
    if (generation == 1) {
        ReadDctFlags();
        if (FindEntry(kDirectTimings, prompt) || FindEntry(kIndirectTimings, prompt)) return 1;
    }
    if (IsSmnGeneration(generation)) {
        ReadChannelFlags(generation);
        if (FindTiming(prompt)) return 1;
    }
    if (FindRail(prompt)) return kVoltageReadout;
    return std::nullopt;
}

std::u16string FormatDramTimingItem(efi::StringId prompt, uint8_t selector) {
    if (selector == kVoltageReadout) return VoltageText(prompt);
    const uint8_t generation = ReadChipsetStatusNibble().value_or(0);
    const bool populated = selector == 0 ? channelA : selector == 1 && channelB;
    if (!populated) return {};
    if (generation == 1) return FirstGenerationText(prompt, selector);
    const SmnTiming* timing = FindTiming(prompt);
    if (!IsSmnGeneration(generation) || !timing) return {};
    // The comparison works as an exclusive or: in generation 3, selector 0 uses 0x50000; in
    // generation 2 it uses 0x150000, since the controllers are swapped.
    const bool secondController = (selector == 1) != IsSwapped(generation);
    const uint32_t base = secondController ? kChannelB : kChannelA;
    // With prompt 2044 (offset 0x204, shift 8, mask 0x7F) a raw 0x2410 gives 0x24, shown as "
    // 36".
    return Format(u"%5d", ReadSmn(base + timing->offset) >> timing->shift & timing->mask);
}

}  // namespace ovani
