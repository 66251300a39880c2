#include "board/qemu/debug_log.h"

#include <string_view>

#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/hardware/hardware.h"
#include "platform/uefi/boot_services.h"
#include "platform/uefi/status_code.h"

namespace ovani::board {
namespace {

constexpr uint16_t kDebugConsolePort = 0x402;
constexpr uint32_t kClassAndSubclassMask = 0xFFFF0000;

Event exitBootServices;

// Codes are reported at any priority, so nothing here may allocate.
void Write(std::string_view text) {
    for (const char c : text) NativeHardware().WritePort8(kDebugConsolePort, c);
}

void WriteCode(std::string_view kind, uint32_t value) {
    char digits[] = " 0x00000000\n";
    for (char* digit = digits + 10; value != 0; value >>= 4) *digit-- = "0123456789ABCDEF"[value & 0xF];
    Write(kind);
    Write(digits);
}

Status OnStatusCode(uint32_t type, uint32_t value, uint32_t, const Guid*, const efi::StatusCodeData* data) {
    if ((value & kClassAndSubclassMask) != efi::kSoftwareDxeBootServiceDriver) return Status::Success;

    const uint32_t kind = type & efi::kStatusCodeTypeMask;
    if (kind == efi::kProgressCode) WriteCode("progress code", value);
    if (kind == efi::kErrorCode) WriteCode("error code", value);
    if (kind == efi::kDebugCode && data && data->type == efi::StatusCodeStringData::kGuid) {
        Write(reinterpret_cast<const efi::StatusCodeStringData*>(data)->text);
    }
    return Status::Success;
}

}  // namespace

Status StartDebugLog() {
    auto* router = LocateProtocol<efi::StatusCodeHandlerProtocol>();
    if (!router) return Status::NotFound;
    RETURN_IF_FAILED(router->Register(OnStatusCode, efi::Tpl::HighLevel));
    exitBootServices = Event::InGroup(efi::kExitBootServicesEventGroup, [router] { router->Unregister(OnStatusCode); });
    return Status::Success;
}

}  // namespace ovani::board
