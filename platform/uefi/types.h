// The basic types of UEFI on x86-64.
//
// UINTN is `size_t`, CHAR16 is `char16_t` and BOOLEAN is `bool`. The firmware compiler's own calling convention is
// UEFI's, and on the host both sides of every interface are ours, so function pointers carry no attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/uefi/status.h"

namespace efi {

using Handle = struct OpaqueHandle*;
using Event = struct OpaqueEvent*;
using HiiHandle = struct OpaqueHiiHandle*;
using StringId = uint16_t;
using PhysicalAddress = uint64_t;
using Lba = uint64_t;

/// Packed, because GUIDs lie at any offset in forms, device paths and volumes.
struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
} __attribute__((packed));
static_assert(sizeof(Guid) == 16);

void MalformedGuidText();  // has no body: reaching it stops the compilation

/// From the registry form without braces: `MakeGuid("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")`.
consteval Guid MakeGuid(const char (&text)[37]) {
    const auto hex = [&text](int first, int count) {
        uint32_t value = 0;
        for (int i = first; i < first + count; ++i) {
            const int lower = text[i] | 0x20;
            const bool isDigit = text[i] >= '0' && text[i] <= '9';
            if (!isDigit && (lower < 'a' || lower > 'f')) MalformedGuidText();
            value = value * 16 + static_cast<uint32_t>(isDigit ? text[i] - '0' : lower - 'a' + 10);
        }
        return value;
    };
    Guid guid{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4)), {}};
    for (int i = 0; i < 8; ++i) guid.data4[i] = static_cast<uint8_t>(hex(i < 2 ? 19 + 2 * i : 20 + 2 * i, 2));
    return guid;
}

enum class Tpl : size_t { Application = 4, Callback = 8, Notify = 16, HighLevel = 31 };

struct Time {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t pad1;
    uint32_t nanosecond;
    int16_t timeZone;
    uint8_t daylight;
    uint8_t pad2;
};
static_assert(sizeof(Time) == 16);

inline constexpr int16_t kUnspecifiedTimeZone = 0x07FF;

struct TableHeader {
    uint64_t signature;
    uint32_t revision;
    uint32_t headerSize;
    uint32_t crc32;
    uint32_t reserved;
};

/// A member of a service table or protocol that holds its place and that nothing here calls.
using UnusedMember = void (*)();

}  // namespace efi

namespace ovani {
using efi::Failed;
using efi::Guid;
using efi::MakeGuid;
using efi::Status;
using efi::StringId;
using efi::Succeeded;
}  // namespace ovani
