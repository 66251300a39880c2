#include "setupui/board/dram_readouts.h"

#include <algorithm>
#include <array>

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

bool channelA = false;
bool channelB = false;

/// Generations 2 and 5 have the controllers the other way round.
bool IsSwapped(uint8_t generation) { return generation == 2 || generation == 5; }
bool IsSmnGeneration(uint8_t generation) { return generation >= 2 && generation <= 5; }

uint32_t ReadSmn(uint32_t address) {
    Hardware& hardware = GetHardware();
    hardware.WriteMmio(kSmnIndex, AccessWidth::Dword, address);
    return hardware.ReadMmio(kSmnData, AccessWidth::Dword);
}

void ReadChannelFlags(uint8_t generation) {
    const bool first = (ReadSmn(kChannelA + kPopulatedRegister) & kPopulatedBits) != 0;
    const bool second = (ReadSmn(kChannelB + kPopulatedRegister) & kPopulatedBits) != 0;
    channelA = IsSwapped(generation) ? second : first;
    channelB = IsSwapped(generation) ? first : second;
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
    if (rail && Failed(rail->ReadMillivolts(&millivolts))) millivolts = 0;
    return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

}  // namespace

std::optional<uint8_t> ReadChipsetStatusNibble() {
    auto* registers = LocateProtocol<BoardRegisterProtocol>();
    uint8_t status = 0;
    if (!registers || Failed(registers->Read(registers, BoardRegister::ChipsetStatus, &status))) return std::nullopt;
    return status & 0x0F;
}

std::optional<uint8_t> IsDramTimingItem(efi::StringId prompt) {
    const uint8_t generation = ReadChipsetStatusNibble().value_or(0);
    channelA = channelB = false;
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
    const SmnTiming* timing = FindTiming(prompt);
    const bool populated = selector == 0 ? channelA : selector == 1 && channelB;
    if (!IsSmnGeneration(generation) || !timing || !populated) return {};
    const bool secondController = (selector == 1) != IsSwapped(generation);
    const uint32_t base = secondController ? kChannelB : kChannelA;
    return Format(u"%5d", ReadSmn(base + timing->offset) >> timing->shift & timing->mask);
}

}  // namespace ovani
