// Published when the setup starts: other drivers of the platform reach the setup's variables, its message boxes, its
// default loading, the graphical edit box and the user-profile page through it. Always call through the table.
#pragma once

#include "include/message_descriptor.h"
#include "platform/uefi/types.h"

namespace ovani {

/// Loads (operation 0) or saves (operation 1) a profile: the buffer slot holds the file's bytes on a load, and takes a
/// new pool buffer on a save. 0 is success; -1 damaged, -2 another platform, -3 another processor family, -4 another
/// control version.
using ProfileService = int64_t (*)(uint64_t operation, uint64_t* size, void** buffer);

/// The engine's own tables, for drivers built with the same engine: the working copies of the variables and the
/// variables of the forms. Both stay owned by the setup.
struct EngineVariableTables {
    void* workingCache = nullptr;
    const void* variables = nullptr;
};

struct SetupUtilityProtocol {
    static constexpr Guid kGuid = MakeGuid("451175CF-377B-4BBC-B0C3-F592C4920871");
    /// Signalled once the protocol is installed.
    static constexpr Guid kInstalledEvent = MakeGuid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");

    Status (*GetEngineVariableTables)(EngineVariableTables* tables);
    Status (*VariableWrite)(uint32_t variableIndex, const void* buffer, uint64_t size);
    /// A new pool buffer that the caller frees, or null.
    void* (*VariableRead)(uint32_t variableIndex, uint64_t* size);
    /// The chosen button, or 255 when the box cannot be shown.
    uint8_t (*ShowMessageDescriptor)(const MessageDescriptor* message, uint8_t boxType);
    /// The setup's own working buffer of the variable (no copy): changes to it are saved with the setup.
    Status (*GetVariableBufferByName)(const char16_t* name, const Guid* vendor, void** buffer, uint64_t* size);
    /// Bits set while the graphical edit box runs a nested action.
    uint64_t (*GetEditBoxState)();
    uint64_t (*ReturnZero)();
    /// The graphical setup's text-entry dialog; `size` counts characters, the terminator among them, which is always
    /// written. A null handle shows the setup's own texts.
    void (*ShowEditBox)(efi::HiiHandle strings, StringId title, StringId prompt, char16_t* buffer, uint64_t size);
    /// The graphical setup's user-profile page, modal; LoadError when no USB drive is there.
    Status (*LaunchUserProfile)(ProfileService service);
    /// The standard defaults, without asking.
    void (*LoadDefaultsQuietly)();
};
static_assert(sizeof(SetupUtilityProtocol) == 80 && offsetof(SetupUtilityProtocol, GetVariableBufferByName) == 32 &&
              offsetof(SetupUtilityProtocol, LaunchUserProfile) == 64);

}  // namespace ovani
