// HII String: the strings of a package list, by id and language. Sizes are in bytes and count the NUL.
#pragma once

#include "platform/uefi/hii.h"

namespace efi {

struct FontInfo;

struct HiiStringProtocol {
    static constexpr Guid kGuid = MakeGuid("0FD96974-23AA-4CDC-B9CB-98D17750322A");

    Status (*NewString)(HiiStringProtocol* self, HiiHandle list, StringId* id, const char* language,
                        const char16_t* languageName, const char16_t* text, const FontInfo* font);
    Status (*GetString)(HiiStringProtocol* self, const char* language, HiiHandle list, StringId id, char16_t* text,
                        size_t* size, FontInfo** font);
    Status (*SetString)(HiiStringProtocol* self, HiiHandle list, StringId id, const char* language,
                        const char16_t* text, const FontInfo* font);
    Status (*GetLanguages)(HiiStringProtocol* self, HiiHandle list, char* languages, size_t* size);
    Status (*GetSecondaryLanguages)(HiiStringProtocol* self, HiiHandle list, const char* primary, char* languages,
                                    size_t* size);
};

}  // namespace efi
