#include "platform/base/debug.h"

#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/uefi/status_code.h"

namespace ovani {
namespace {

constexpr size_t kDebugBufferSize = 2008;
constexpr std::string_view kOverflowNotice = "... DEBUG BUFFER OVERFLOW!!!\n";

void Report(uint32_t type, uint32_t value, const efi::StatusCodeData* data) {
    if (!HasServices()) return;
    if (auto* protocol = LocateProtocol<efi::StatusCodeProtocol>())
        protocol->ReportStatusCode(type, value, 0, nullptr, data);
}

}  // namespace

void DebugPrintList(std::string_view format, FormatArguments arguments) {
    std::string text = FormatList(format, arguments);
    if (text.size() >= kDebugBufferSize) {
        text.resize(kDebugBufferSize - 1 - kOverflowNotice.size());
        text += kOverflowNotice;
    }

    using efi::StatusCodeData, efi::StatusCodeStringData;
    const StatusCodeStringData data{
        .header = {sizeof(StatusCodeData), sizeof(StatusCodeStringData) - sizeof(StatusCodeData),
                   StatusCodeStringData::kGuid},
        .stringType = StatusCodeStringData::kAscii,
        .text = text.c_str(),
    };
    Report(efi::kDebugCode, efi::kSoftwareDxeBootServiceDriver, &data.header);
}

void ReportStatusCode(uint32_t type, uint32_t value) { Report(type, value, nullptr); }

}  // namespace ovani
