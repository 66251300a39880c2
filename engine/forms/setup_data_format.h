// The setup data: the tables of the board's form sets as the build stores them in the driver's firmware file.
//
// A list is a 32-bit count followed by that many 32-bit offsets. Those of the page list count from the start of the
// data, those of the other lists from the start of the list, and a page's control offsets from the control base.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"

namespace ovani::setup_data {

/// The sub-type GUID of the freeform section.
inline constexpr Guid kSectionGuid = MakeGuid("FE612B72-203C-47B1-8560-A66D946EB371");

struct Header {
    uint8_t reserved1[0x14];
    Guid rootFormsetGuid;
    uint32_t reserved2;
    uint32_t layout;
    uint32_t pageList;
    uint32_t controlBase;
    uint32_t variableList;
    uint32_t packageLengths;  // 64 bits for each formset-info record but the first; ends at specialControlList
    uint32_t specialControlList;
    uint32_t formsetInfoList;
};
static_assert(sizeof(Header) == 0x44 && offsetof(Header, layout) == 0x28);

struct Layout {
    uint8_t reserved[8];
    StringId title;
    StringId secondLine;
};
static_assert(sizeof(Layout) == 12);

/// Followed by the control offsets and 4 bytes of padding, or by 8 when it has no control.
struct Page {
    static constexpr uint32_t kNoTab = 0x01;
    static constexpr uint32_t kModal = 0x10;
    static constexpr uint32_t kRuntimeTop = 0x20;
    static constexpr uint32_t kStandardFormMap = 0x40;

    uint64_t handle;
    uint16_t formsetInfo;
    uint16_t formId;
    uint16_t reserved1;
    StringId title;
    uint16_t index;
    uint16_t parent;
    uint32_t flags;
    uint32_t reserved2;
    uint32_t controlCount;
};
static_assert(sizeof(Page) == 32);

/// Followed by the manufacturing default, the standard default, and the default entries as {16-bit id, value}.
struct Control {
    static constexpr size_t kAlignment = 8;
    static constexpr uint16_t kTypeMask = 0x0FFF;

    static constexpr uint32_t kShown = 0x01;
    static constexpr uint32_t kAccessMask = 0x06;
    static constexpr uint32_t kAccessShift = 1;
    static constexpr uint32_t kResetRequired = 0x08;
    static constexpr uint32_t kReadOnly = 0x10;
    static constexpr uint32_t kCallback = 0x20;
    static constexpr uint32_t kExpressionDefault = 0x40;
    static constexpr uint32_t kRefreshShift = 8;
    static constexpr uint32_t kRefreshByEvent = 0x10000;
    static constexpr uint32_t kValueExpressions = 0x20000;

    uint64_t handle;
    uint32_t variable;
    uint16_t questionId;
    StringId devicePath;
    uint8_t defaultCount;
    uint8_t reserved1;
    uint16_t targetQuestionId;
    uint16_t type;
    uint16_t page;
    uint16_t destination;
    uint16_t reserved2;
    uint32_t flags;
    StringId help;
    uint16_t subKey;
    uint16_t positionKey;
    uint16_t reserved3;
    uint64_t opcode;     // from the start of the package; 0 for none
    uint64_t condition;  // from the opcode, modulo 2^64; 0 for none
    uint16_t manufacturingWidth;
    uint16_t standardWidth;
    StringId prompt;
    uint16_t reserved4;
};
static_assert(sizeof(Control) == 64 && offsetof(Control, flags) == 28 && offsetof(Control, opcode) == 40);

struct Variable {
    static constexpr uint32_t kNeverWritten = 0x0002;
    static constexpr uint32_t kCacheOnly = 0x0004;
    static constexpr uint32_t kEfiStore = 0x1000;
    static constexpr uint32_t kNameValue = 0x2000;

    Guid guid;
    char16_t name[40];
    uint32_t attributes;
    uint32_t varstoreId;
    uint32_t flags;
    uint16_t varstoreInfo;
    uint16_t reserved1;
    uint64_t handle;
    uint16_t size;
    uint8_t reserved2[6];
};
static_assert(sizeof(Variable) == 128 && offsetof(Variable, attributes) == 96 && offsetof(Variable, size) == 120);

/// Drivers see this one too: a special control's callback gets its address.
struct SpecialControl {
    static constexpr uint32_t kHasKind = 0x1;
    static constexpr uint32_t kLaunchesVolumeFile = 0x2;
    static constexpr uint32_t kLaunchesPath = 0x4;
    static constexpr uint32_t kCallbackBeforeExpansion = 0x8;

    Guid guid;
    char16_t paths[40];
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(SpecialControl) == 104 && offsetof(SpecialControl, flags) == 96);

struct FormsetInfo {
    Guid guid;
    uint16_t formsetClass;
    uint16_t subclass;
};
static_assert(sizeof(FormsetInfo) == 20);

/// The opcodes of the root page's REFs lie in an imaginary package: a bare FORM_SET, then one short REF for each page
/// without a parent.
constexpr uint64_t RootRefOffset(size_t position) {
    return sizeof(efi::HiiPackageHeader) + sizeof(efi::IfrFormSet) + position * efi::kIfrRefLength;
}

}  // namespace ovani::setup_data
