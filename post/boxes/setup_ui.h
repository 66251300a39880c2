// The platform's own setup UI, when it has one: it takes over the POST boxes, menus, progress and password prompts.
// Each POST service below forwards to it while it is bound and runs its own text-mode body otherwise.
#pragma once

#include "include/protocols/post_services.h"

namespace ovani {

/// The outside interface; no driver of this system installs it. Members by their place in the table.
struct SetupUiProtocol {
    static constexpr Guid kGuid = MakeGuid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

    enum class Shared : uint32_t {
        EngineStrings = 0,
        Languages = 3,
        Graphics = 4,
        PostState = 5,
        LogoScreen = 6,
        PostDisplay = 7,
        BootOrderDisabledMarker = 8,
        DriverOrderDisabledMarker = 9,
        BootGraphicsTable = 12,
        BootGraphicsTableKey = 13,
    };
    enum class PasswordPrompt : uint8_t { AtPost = 0, AtSetupEntry = 1 };

    decltype(PostServicesProtocol::PostMessageBox) MessageBox;
    decltype(PostServicesProtocol::PostProgressInit) ProgressInit;
    decltype(PostServicesProtocol::PostProgressStep) ProgressStep;
    void* PostState;
    decltype(PostServicesProtocol::PostInfoBox) InfoBox;
    decltype(PostServicesProtocol::PostMenu) Menu;
    decltype(PostServicesProtocol::PostMessageBoxEx) MessageBoxEx;
    decltype(PostServicesProtocol::PostProgressBox) ProgressBox;
    decltype(PostServicesProtocol::PostEditBox) EditBox;
    void* MaskedInput;
    void* PasswordBox;
    void* PasswordMessage;
    Status (*Initialise)(efi::Handle image, void* systemTable);
    void* Reserved68;
    Status (*Share)(Shared selector, uint8_t direction, const void* value, void* out);
    /// The access level that the user reached; 0 when every try failed.
    uint32_t (*PromptPassword)(PasswordPrompt which, uint64_t* tries, uint64_t reserved);
};
static_assert(offsetof(SetupUiProtocol, Initialise) == 0x60 && offsetof(SetupUiProtocol, Share) == 0x70 &&
              offsetof(SetupUiProtocol, PromptPassword) == 0x78);

/// Locates the outside interface and shares the POST's values with it. Fails, and forgets it, when it is not there.
Status BindSetupUiProtocol();
/// The bound interface, after a successful `BindSetupUiProtocol`; else null.
SetupUiProtocol* BoundSetupUi();

/// The POST services of the forwarding slots: forwarded while the outside UI is bound, else the text-mode boxes.
Status ForwardPostMessageBox(const char16_t* title, const char16_t* message, BoxType type, uint8_t* button);
Status ForwardPostProgressInit(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps);
Status ForwardPostProgressStep();
Status ForwardPostInfoBox(const char16_t* title, const char16_t* message, uint64_t timeoutSeconds, efi::Event* timer);
Status ForwardPostMenu(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                       uint16_t itemCount, uint16_t* selected);
Status ForwardPostMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t flags,
                               BoxType type, const StringId* labels, uint16_t labelCount, const AcceptedKey* keys,
                               uint16_t keyCount, uint8_t* button, AcceptedKey* pressed);
Status ForwardPostProgressBox(ProgressAction action, const char16_t* title, const char16_t* message,
                              const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed);
Status ForwardPostEditBox(efi::HiiHandle strings, StringId title, PostEditField* fields, uint16_t fieldCount,
                          PostEditFilter filter);

}  // namespace ovani
