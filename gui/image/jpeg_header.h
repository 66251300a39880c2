// The segments of a baseline JPEG file up to its coded data, checked and unpacked (ITU T.81, annex B).
#pragma once

#include <array>
#include <optional>

#include "platform/base/bytes.h"

namespace ovani::jpeg {

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;
inline constexpr uint8_t kMarkerPrefix = 0xFF;
inline constexpr uint8_t kFirstRestartMarker = 0xD0;
inline constexpr int kRestartMarkers = 8;

/// Canonical codes: those of one length are consecutive, and each length goes on where the one before ended.
struct HuffmanTable {
    ByteSpan counts;  // of the codes of 1 to 16 bits
    ByteSpan symbols;
};

/// The spans point into the file.
struct Component {
    ByteSpan quantization;  // kBlockSize factors in zigzag order
    HuffmanTable dc;
    HuffmanTable ac;
};

struct Header {
    uint16_t width = 0;
    uint16_t height = 0;
    int lumaColumns = 1;  // the Y blocks that go with one block of Cb and of Cr: 1 or 2 each way
    int lumaRows = 1;
    std::array<Component, 3> components;  // Y, Cb, Cr
    uint16_t restartInterval = 0;         // in minimum coded units; 0 for none
    bool isJfif = false;
    ByteSpan codedData;  // to the end of the file
};

/// Nothing for a file that the decoder cannot decode properly.
std::optional<Header> ParseHeader(ByteSpan file);

}  // namespace ovani::jpeg
