// How the platform drives POST: it runs the flow through this protocol, and any driver can show messages, boxes and
// menus with it. The graphical setup replaces some operations while it runs, so always call through the table.
#pragma once

#include "include/box_type.h"
#include "platform/uefi/types.h"

namespace ovani {

enum class PostState : uint64_t {
    Start = 0,
    TextScreen = 1,
    LogoScreen = 2,
    FlowRunning = 3,  // from here on menus are allowed
    SetupEntered = 4,
    InSetup = 5,
    BootMenu = 6,
    Booting = 7,
};

/// A key with the modifiers it needs. With both bits of a left/right pair set, either key of the pair will do.
struct AcceptedKey {
    uint16_t scanCode = 0;
    char16_t unicodeChar = 0;
    uint32_t shiftState = 0;

    friend bool operator==(const AcceptedKey&, const AcceptedKey&) = default;
};
static_assert(sizeof(AcceptedKey) == 8);

enum class MenuItemType : uint8_t {
    Normal = 0,
    Separator = 1,
    Grayed = 2,
    Key = 3,  // not shown: its key cancels the menu, and Esc then no longer does
};

struct PopupMenuItem {
    /// In place of a text: an entry that is not available, shown grayed.
    static constexpr StringId kUnavailable = 1;

    /// Runs when the item is chosen, and the menu stays open. It may change the items and the selected index.
    using Callback = void (*)(uint64_t userValue, PopupMenuItem* menu, uint16_t* selected, const AcceptedKey* key);

    StringId text = 0;
    uint16_t reserved = 0;
    AcceptedKey key{};
    Callback callback = nullptr;
    uint64_t userValue = 0;
    MenuItemType type = MenuItemType::Normal;

    friend bool operator==(const PopupMenuItem&, const PopupMenuItem&) = default;
};
static_assert(sizeof(PopupMenuItem) == 40 && offsetof(PopupMenuItem, key) == 4 &&
              offsetof(PopupMenuItem, callback) == 16 && offsetof(PopupMenuItem, type) == 32);

enum class CharacterClass : uint8_t { Any = 0, Digits = 1, Letters = 2, LettersAndDigits = 3, Filtered = 4 };

struct PostEditField {
    StringId label = 0;
    uint8_t maximumLength = 0;
    CharacterClass characters = CharacterClass::Any;
    uint8_t masked = 0;
    char16_t* text = nullptr;  // in and out, with room for `maximumLength` characters and a terminator
};
static_assert(sizeof(PostEditField) == 16 && offsetof(PostEditField, text) == 8);

/// Decides whether `character` may be appended to the text of a `CharacterClass::Filtered` field.
using PostEditFilter = bool (*)(uint16_t field, char16_t character, const char16_t* text);

enum class ProgressAction : uint8_t { Open = 1, Update = 2, Close = 3 };

/// The flags of `PostMessageBoxEx` are a `BoxColor`, to which this may be added.
inline constexpr uint32_t kBoxClearScreen = 0x1000;

/// The one option that `PostMessageShowRaw` knows.
inline constexpr uint64_t kPostMessageRaw = 1;

struct PostServicesProtocol {
    static constexpr Guid kGuid = MakeGuid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");

    /// Hot keys, password, setup and boot. Does not return once an operating system starts.
    Status (*RunPostFlow)();

    Status (*PostMessageShow)(const char16_t* text);
    Status (*PostMessageShowRaw)(const char16_t* text, uint64_t option);
    /// Draws on the logo screen; the colours are 0x00RRGGBB.
    Status (*PostStringImageShow)(const char16_t* text, int64_t x, int64_t y, uint32_t placement, uint32_t foreground,
                                  uint32_t background);
    /// `button`, which may be null, receives the index of the chosen button; Esc counts as 1.
    Status (*PostMessageBox)(const char16_t* title, const char16_t* message, BoxType type, uint8_t* button);
    /// Leaves the logo screen for the text screen.
    Status (*PostScreenRestore)();
    Status (*PostCursorSet)(uint64_t column, uint64_t row);
    Status (*PostCursorGet)(uint64_t* column, uint64_t* row);
    Status (*PostProgressInit)(uint64_t x, uint64_t y, uint64_t width, uint64_t height, uint64_t steps);
    Status (*PostProgressStep)();
    PostState (*PostStateGet)();
    /// Returns at once. `timer` closes the box and then itself; signal it to close the box early.
    Status (*PostInfoBox)(const char16_t* title, const char16_t* message, uint64_t timeoutSeconds, efi::Event* timer);
    Status (*PostAttributeSet)(uint8_t attribute);
    /// A null `strings` means the setup's own package. `selected` is in and out. Aborted when the user cancels.
    Status (*PostMenu)(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                       uint16_t itemCount, uint16_t* selected);
    /// A message box that one of `keys` also ends. The labels are strings of the setup's own package.
    Status (*PostMessageBoxEx)(const char16_t* title, const char16_t* message, const char16_t* legend, uint32_t flags,
                               BoxType type, const StringId* labels, uint16_t labelCount, const AcceptedKey* keys,
                               uint16_t keyCount, uint8_t* button, AcceptedKey* pressed);
    /// Open gives the `box` that the other actions take. Update also reports a key that was pressed meanwhile.
    Status (*PostProgressBox)(ProgressAction action, const char16_t* title, const char16_t* message,
                              const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed);
    Status (*PostAttributeGet)(uint8_t* attribute);
    /// Aborted when the user cancels; the fields' texts then stay as they were.
    Status (*PostEditBox)(efi::HiiHandle strings, StringId title, PostEditField* fields, uint16_t fieldCount,
                          PostEditFilter filter);
};
static_assert(sizeof(PostServicesProtocol) == 18 * sizeof(void*));

/// For a driver that draws over the boot logo. It lies on the same handle as the POST services.
struct BootLogoInvalidateProtocol {
    static constexpr Guid kGuid = MakeGuid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

    Status (*InvalidateBootLogo)();
};

}  // namespace ovani
