// A Legacy BIOS for trying out legacy boots, which OVMF cannot do. It keeps a BBS table, and "boots" by noting the
// device that a real one would have started. The board does not install it by itself.
#pragma once

#include <vector>

#include "platform/uefi/legacy_bios.h"

namespace ovani::board {

class SimulatedLegacyBios : public efi::LegacyBiosProtocol {
public:
    SimulatedLegacyBios();
    SimulatedLegacyBios(const SimulatedLegacyBios&) = delete;

    /// Gives the device's index in the BBS table. The handle may be null.
    uint16_t AddDevice(uint16_t type, efi::Handle handle);

    /// Does at a first boot what a real one does: one boot option for each type of device, with its group in
    /// `LegacyDevOrder`.
    void PublishOptions() const;

    std::vector<efi::BbsEntry> table;
    std::vector<efi::HddInfo> drives;

    /// For each legacy boot, the index of the device with the first priority.
    std::vector<uint16_t> booted;
    Status bootResult = Status::DeviceError;

private:
    Status Boot();
};

}  // namespace ovani::board
