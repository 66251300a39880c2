// HII Config Access: what a driver that publishes forms offers the browser, on the handle of its package list.
#pragma once

#include "platform/uefi/hii.h"

namespace efi {

enum class BrowserAction : size_t {
    Changing = 0,
    Changed = 1,
    Retrieve = 2,
    FormOpen = 3,
    FormClose = 4,
    Submitted = 5,
    DefaultStandard = 0x1000,
    DefaultManufacturing = 0x1001,
};

enum class BrowserActionRequest : size_t {
    None = 0,
    Reset = 1,
    Submit = 2,
    Exit = 3,
    FormSubmitExit = 4,
    FormDiscardExit = 5,
    FormApply = 6,
    FormDiscard = 7,
    Reconnect = 8,
};

struct HiiConfigAccessProtocol {
    static constexpr Guid kGuid = MakeGuid("330D4706-F2A0-4E4F-A369-B66FA8D54385");

    Status (*ExtractConfig)(HiiConfigAccessProtocol* self, const char16_t* request, const char16_t** progress,
                            char16_t** results);
    Status (*RouteConfig)(HiiConfigAccessProtocol* self, const char16_t* configuration, const char16_t** progress);
    /// `value` is an IFR value of `type`: at least 22 bytes, more for a long buffer.
    Status (*Callback)(HiiConfigAccessProtocol* self, BrowserAction action, QuestionId question, uint8_t type,
                       void* value, BrowserActionRequest* request);
};

}  // namespace efi
