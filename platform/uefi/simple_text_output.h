// Simple Text Output: the text console.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

enum TextColor : uint8_t {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kLightGray,
    kDarkGray,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kWhite,
};

constexpr uint8_t TextAttribute(TextColor foreground, TextColor background) {
    return static_cast<uint8_t>(foreground | background << 4);
}

struct SimpleTextOutputMode {
    int32_t maxMode;
    int32_t mode;
    int32_t attribute;
    int32_t cursorColumn;
    int32_t cursorRow;
    bool cursorVisible;
};

struct SimpleTextOutputProtocol {
    static constexpr Guid kGuid = MakeGuid("387477C2-69C7-11D2-8E39-00A0C969723B");

    Status (*Reset)(SimpleTextOutputProtocol* self, bool extendedVerification);
    Status (*OutputString)(SimpleTextOutputProtocol* self, const char16_t* text);
    Status (*TestString)(SimpleTextOutputProtocol* self, const char16_t* text);
    Status (*QueryMode)(SimpleTextOutputProtocol* self, size_t mode, size_t* columns, size_t* rows);
    Status (*SetMode)(SimpleTextOutputProtocol* self, size_t mode);
    Status (*SetAttribute)(SimpleTextOutputProtocol* self, size_t attribute);
    Status (*ClearScreen)(SimpleTextOutputProtocol* self);
    Status (*SetCursorPosition)(SimpleTextOutputProtocol* self, size_t column, size_t row);
    Status (*EnableCursor)(SimpleTextOutputProtocol* self, bool visible);
    SimpleTextOutputMode* mode;
};

}  // namespace efi
