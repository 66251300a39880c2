// HII package lists and the packages in them, as the HII database takes and exports them.
#pragma once

#include "platform/uefi/types.h"

namespace efi {

using ImageId = uint16_t;
using QuestionId = uint16_t;
using FormId = uint16_t;
using VarStoreId = uint16_t;

enum class HiiPackageType : uint8_t {
    All = 0x00,
    Guid = 0x01,
    Forms = 0x02,
    Strings = 0x04,
    Fonts = 0x05,
    Images = 0x06,
    SimpleFonts = 0x07,
    DevicePath = 0x08,
    KeyboardLayout = 0x09,
    Animations = 0x0A,
    End = 0xDF,
};

enum class StringBlockType : uint8_t {
    End = 0x00,
    Ucs2 = 0x14,
    Duplicate = 0x20,
    Skip2 = 0x21,
    Skip1 = 0x22,
};

#pragma pack(push, 1)

struct HiiPackageListHeader {
    Guid guid;
    uint32_t length;  // of the whole list, this header and the end package included
};
static_assert(sizeof(HiiPackageListHeader) == 20);

struct HiiPackageHeader {
    uint32_t lengthAndType;

    static constexpr HiiPackageHeader Make(HiiPackageType type, size_t length) {
        return {static_cast<uint32_t>(type) << 24 | static_cast<uint32_t>(length)};
    }
    constexpr uint32_t Length() const { return lengthAndType & 0xFFFFFF; }  // this header included
    constexpr HiiPackageType Type() const { return static_cast<HiiPackageType>(lengthAndType >> 24); }
};
static_assert(sizeof(HiiPackageHeader) == 4);

/// Followed by the language tag in ASCII with its NUL, then by the string blocks.
struct HiiStringPackageHeader {
    HiiPackageHeader header;
    uint32_t headerSize;
    uint32_t stringsOffset;
    char16_t languageWindow[16];
    StringId languageName;
};
static_assert(sizeof(HiiStringPackageHeader) == 46);

inline constexpr size_t kGlyphWidth = 8;
inline constexpr size_t kGlyphHeight = 19;
inline constexpr uint8_t kGlyphNonSpacing = 0x01;
inline constexpr uint8_t kGlyphWide = 0x02;

struct NarrowGlyph {
    char16_t character;
    uint8_t attributes;
    uint8_t rows[kGlyphHeight];
};
static_assert(sizeof(NarrowGlyph) == 22);

struct WideGlyph {
    char16_t character;
    uint8_t attributes;
    uint8_t leftRows[kGlyphHeight];
    uint8_t rightRows[kGlyphHeight];
    uint8_t padding[3];
};
static_assert(sizeof(WideGlyph) == 44);

/// Followed by the narrow glyphs, then by the wide ones.
struct HiiSimpleFontPackageHeader {
    HiiPackageHeader header;
    uint16_t narrowCount;
    uint16_t wideCount;
};
static_assert(sizeof(HiiSimpleFontPackageHeader) == 8);

#pragma pack(pop)

/// The loader puts this on the handle of an image that has an HII resource. The interface is the list itself.
struct HiiPackageListProtocol {
    static constexpr Guid kGuid = MakeGuid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");

    HiiPackageListHeader header;
};

}  // namespace efi
