#include "post/platform/cpu.h"

#include "platform/hardware/hardware.h"

namespace ovani {
namespace {

constexpr uint32_t kExtendedFeaturesLeaf = 0x80000001;
constexpr uint32_t kFamilyMask = 0x0FFF0F00;
constexpr uint32_t kPackageTypeShift = 28;
constexpr uint32_t kDesktopPackage = 2;

}  // namespace

CpuGeneration GetCpuGeneration() {
    const CpuidResult cpuid = GetHardware().Cpuid(kExtendedFeaturesLeaf);
    if (cpuid.ebx >> kPackageTypeShift != kDesktopPackage) return CpuGeneration::Unknown;
    switch (cpuid.eax & kFamilyMask) {
        case 0x00660F00:
            return CpuGeneration::First;
        case 0x00800F00:
            return CpuGeneration::Second;
        case 0x00810F00:
            return CpuGeneration::Third;
        case 0x00820F00:
            return CpuGeneration::Fourth;
        case 0x00870F00:
            return CpuGeneration::Fifth;
        default:
            return CpuGeneration::Unknown;
    }
}

}  // namespace ovani
