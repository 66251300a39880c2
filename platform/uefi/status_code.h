// The status-code protocol, through which progress, errors and debug text are reported.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

inline constexpr uint32_t kProgressCode = 0x00000001;
inline constexpr uint32_t kErrorCode = 0x00000002;
inline constexpr uint32_t kDebugCode = 0x00000003;
inline constexpr uint32_t kStatusCodeTypeMask = 0x000000FF;
inline constexpr uint32_t kErrorMinor = 0x40000000;
inline constexpr uint32_t kErrorMajor = 0x80000000;

inline constexpr uint32_t kSoftwareDxeBootServiceDriver = 0x03050000;

struct StatusCodeData {
    uint16_t headerSize;
    uint16_t size;
    Guid type;
};

/// Extended data that carries an ASCII text.
struct StatusCodeStringData {
    static constexpr Guid kGuid = MakeGuid("92D11080-496F-4D95-BE7E-037488382B0A");
    static constexpr uint32_t kAscii = 0;

    StatusCodeData header;
    uint32_t stringType;
    const char* text;
    uint64_t restOfUnion;
};
static_assert(offsetof(StatusCodeStringData, text) == 24);

struct StatusCodeProtocol {
    static constexpr Guid kGuid = MakeGuid("D2B2B828-0826-48A7-B3DF-983C006024F0");

    Status (*ReportStatusCode)(uint32_t type, uint32_t value, uint32_t instance, const Guid* callerId,
                               const StatusCodeData* data);
};

/// Passes each reported code on to those who listen.
struct StatusCodeHandlerProtocol {
    static constexpr Guid kGuid = MakeGuid("86212936-0E76-41C8-A03A-2AF2FC1C39E2");

    using Listener = decltype(StatusCodeProtocol::ReportStatusCode);

    /// A listener registered with the highest priority is called at once instead of through an event.
    Status (*Register)(Listener listener, Tpl tpl);
    Status (*Unregister)(Listener listener);
};

}  // namespace efi
