// Platform values that the setup's pages show and the processor's setup code uses: the TPM and its PCR banks, and the
// processor setup variable of the fitted generation.
#pragma once

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Hook 0xFFFF000E.
void PublishTpmStateToSetup();

/// Hook 0xFFFF0022: when that generation is fitted, a copy of the processor setup variable's working value is kept.
void BindCpuSetupVariable800F00();
void BindCpuSetupVariable810F00();
void BindCpuSetupVariable870F00();
/// Hook 0xFFFF001E: the processor setup variable of the newest generation is read before the reset.
void ReadCpuSetupBeforeReset();

/// What the probes kept; empty until one held.
const Bytes& CpuSetupValues();

}  // namespace ovani
