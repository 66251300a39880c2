// The hardware monitor in the right-hand column of the Advanced-mode frame: the processor's, the memory's and the
// supply rails' read-outs in two-column groups, renewed one at a time and shown together every twelfth tick.
#pragma once

namespace ovani {

struct SetupFeatures;

void BindHardwareMonitor(SetupFeatures& features);

}  // namespace ovani
