// The boot flows: what a number in the "BootFlow" variable asks POST to do before booting, and when every boot option
// has failed. Keys, the operating system and the platform choose the number.
#pragma once

#include "post/flow/flow_state.h"

namespace ovani {

inline constexpr char16_t kTpmBootFlowName[] = u"TPMBootFlow";
inline constexpr Guid kTpmBootFlowGuid = MakeGuid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");
inline constexpr uint64_t kBootToFirmwareUi = 0x1;  // of OsIndications

/// The stored flow; a non-zero "TPMBootFlow" takes its place.
BootFlow StoredBootFlow();
/// "BootFlow" alone, as the flow reconciles it with the keys.
BootFlow StoredBootFlowVariable();
Status WriteBootFlow(BootFlow flow);

/// Before the wait: Unsupported keeps POST in setup, NotStarted skips the wait.
Status RunBootFlow();
/// When every boot option has failed, or there is none: NotStarted means try again.
Status BootFlowAfterBoot();

/// Hook 0xFFFF0005.
void PrepareBootFlow();
Status ApplyOsIndications();
/// Hook 0xFFFF000B.
void CancelPostTimer();

}  // namespace ovani
