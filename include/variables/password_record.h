// The setup passwords and the quiet-boot switch. Without runtime access, so that the operating system can neither
// read nor erase them.
#pragma once

#include "platform/uefi/runtime_services.h"

namespace ovani {

enum class QuietBoot : uint8_t { TextScreen = 0, Logo = 1, FullScreenLogo = 2 };

#pragma pack(push, 1)
struct PasswordRecord {
    static constexpr char16_t kName[] = u"QuenthVaskSetup";
    static constexpr Guid kGuid = MakeGuid("C811FA38-42C8-4579-A9BB-60E94EDDFB34");
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;
    static constexpr size_t kMaxLength = 20;

    /// Encoded and filled with zeros; all zero when not set.
    char16_t user[kMaxLength];
    char16_t administrator[kMaxLength];
    QuietBoot quietBoot;
};
#pragma pack(pop)
static_assert(sizeof(PasswordRecord) == 81);

}  // namespace ovani
