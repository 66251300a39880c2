#include "board/platform/platform_info.h"

#include <algorithm>

#include "include/protocols/board_register.h"
#include "include/protocols/chipset_topology.h"
#include "include/protocols/memory_modules.h"
#include "include/protocols/platform_data.h"
#include "include/protocols/rail_voltage.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"

namespace ovani::board {
namespace {

// Four modules of 8 GB at 3200 MT/s.
constexpr uint32_t kModuleMegabytes = 8192;
constexpr uint32_t kModuleMegahertz = 3200;
constexpr size_t kSlots = 4;
constexpr char16_t kModulePart[] = u"Brask OVM-D4U3200C16-8G";

PlatformDataProtocol platformData{
    .processorMegahertz = 3600,
    .baseClockTenths = 1000,
    .ratioThousandths = 36000,
    .dramMegahertz = kModuleMegahertz,
    .memoryMegabytes = kModuleMegabytes * kSlots,
};

constexpr char kProcessorBrand[] = "Orbit R7 3800 8-Core Processor";
constexpr ProcessorRecord kProcessor{.brand = kProcessorBrand};

Status GetProcessor(ProcessorNameProtocol*, size_t number, const ProcessorRecord** record) {
    if (!record) return Status::InvalidParameter;
    if (number != 0) return Status::NotFound;
    *record = &kProcessor;
    return Status::Success;
}

ProcessorNameProtocol processorNames{.GetProcessor = GetProcessor};

Status GetDimm(uint8_t slot, DimmRecord* record) {
    if (!record) return Status::InvalidParameter;
    if (slot >= kSlots) return Status::NotFound;
    *record = {};
    std::copy(std::begin(kModulePart), std::end(kModulePart) - 1, record->part);
    record->megabytes = kModuleMegabytes;
    record->megahertz = kModuleMegahertz;
    return Status::Success;
}

DimmInfoProtocol dimms{.GetDimm = GetDimm};

// The modules offer two profiles. The choice survives a reset, as the memory training would keep it.
struct MemoryProfileChoice {
    static constexpr char16_t kName[] = u"MemoryProfileChoice";
    static constexpr Guid kGuid = MakeGuid("3C6F2B1E-7D45-4A09-9E8B-51F0A2C7D364");

    uint8_t selection;
};

constexpr const char16_t* kProfileTexts[] = {u"DDR4-3600 16-19-19-39 1.35V", u"DDR4-3200 14-14-14-34 1.35V"};
constexpr std::u16string_view kDisabledText = u"Disabled";

MemoryProfileProtocol memoryProfiles{};

uint8_t CurrentProfile() {
    const auto choice = ReadVariableAs<MemoryProfileChoice>(MemoryProfileChoice::kName, MemoryProfileChoice::kGuid);
    return choice ? choice->selection : MemoryProfileProtocol::kNoSelection;
}

void Describe(uint8_t selection) {
    const std::u16string_view text = selection < std::size(kProfileTexts) ? kProfileTexts[selection] : kDisabledText;
    std::fill(std::begin(memoryProfiles.description), std::end(memoryProfiles.description), u'\0');
    std::copy(text.begin(), text.end(), memoryProfiles.description);
}

MemoryProfiles GetAvailable() { return MemoryProfiles::Both; }

// The index behind the last profile is "Disabled".
void SelectProfile(uint8_t selection) {
    const uint8_t stored = selection < std::size(kProfileTexts) ? selection : MemoryProfileProtocol::kNoSelection;
    const MemoryProfileChoice choice{stored};
    (void)WriteVariable(MemoryProfileChoice::kName, MemoryProfileChoice::kGuid, efi::kVariableNvBsRt, BytesOf(choice));
    Describe(stored);
}

void GetSelection(uint8_t* selection) {
    if (selection) *selection = CurrentProfile();
}

/// Each rail under its own GUID, and the millivolts that it reads.
struct Rail {
    Guid guid;
    RailVoltageProtocol protocol;
};

Rail rails[] = {
    {rail::kCore, {[](uint64_t* mv) { return *mv = 1356, Status::Success; }}},
    {rail::kSoc, {[](uint64_t* mv) { return *mv = 1100, Status::Success; }}},
    {rail::kDram, {[](uint64_t* mv) {
         return *mv = CurrentProfile() == MemoryProfileProtocol::kNoSelection ? 1200 : 1350, Status::Success;
     }}},
    {rail::kChipset, {[](uint64_t* mv) { return *mv = 1050, Status::Success; }}},
    {rail::kChipsetIo, {[](uint64_t* mv) { return *mv = 2500, Status::Success; }}},
    {rail::kAuxiliary, {[](uint64_t* mv) { return *mv = 1800, Status::Success; }}},
    {rail::kDramTermination, {[](uint64_t* mv) { return *mv = 600, Status::Success; }}},
    {rail::kDramVpp, {[](uint64_t* mv) { return *mv = 2500, Status::Success; }}},
    {rail::kStandby, {[](uint64_t* mv) { return *mv = 3300, Status::Success; }}},
};

// The embedded controller: the processor's sensor reads true, and the memory controllers sit behind the SMN pair.
constexpr uint8_t kGenerationSmn = 3;

Status ReadBoardRegister(BoardRegisterProtocol*, BoardRegister number, uint8_t* value) {
    if (!value) return Status::InvalidParameter;
    switch (number) {
        case BoardRegister::TemperatureOffset:
            *value = 0;
            return Status::Success;
        case BoardRegister::ChipsetStatus:
            *value = kGenerationSmn;
            return Status::Success;
        default:
            return Status::NotFound;
    }
}

Status GetBoardRegisterStatus(BoardRegisterProtocol*, uint16_t* status) {
    if (status) *status = 1;
    return Status::Success;
}

BoardRegisterProtocol boardRegisters{.Read = ReadBoardRegister, .GetStatus = GetBoardRegisterStatus};

/// The chipset hangs off function 3 of device 1.
constexpr ChipsetRecord kChipset{.bridge = 7};
ChipsetTopologyProtocol topology{.chipset = &kChipset};

}  // namespace

Status InstallPlatformInformation() {
    RETURN_IF_FAILED(InstallProtocol(platformData));
    RETURN_IF_FAILED(InstallProtocol(processorNames));
    RETURN_IF_FAILED(InstallProtocol(dimms));
    memoryProfiles = {.GetAvailable = GetAvailable, .Select = SelectProfile, .GetSelection = GetSelection};
    Describe(CurrentProfile());
    RETURN_IF_FAILED(InstallProtocol(memoryProfiles));
    for (Rail& rail : rails) {
        efi::Handle handle = nullptr;
        RETURN_IF_FAILED(InstallProtocol(handle, rail.guid, &rail.protocol));
    }
    RETURN_IF_FAILED(InstallProtocol(boardRegisters));
    return InstallProtocol(topology);
}

}  // namespace ovani::board
