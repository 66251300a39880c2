#include "gui/image/jpeg.h"

#include <algorithm>

#include "gui/image/jpeg_header.h"

namespace ovani {
namespace jpeg {
namespace {

using Block = std::array<int, kBlockSize>;

constexpr int kFractionBits = 14;
constexpr int kLevelShift = 128;
constexpr int kMaxLumaBlocks = 4;
constexpr int kChromaBlocks = 2;

// For each zigzag index, its place in the block.
constexpr std::array<uint8_t, kBlockSize> kNaturalOrder = [] {
    std::array<uint8_t, kBlockSize> order{};
    size_t index = 0;
    for (int diagonal = 0; diagonal < 2 * kBlockSide - 1; ++diagonal) {
        for (int step = 0; step <= diagonal; ++step) {
            const int row = diagonal % 2 != 0 ? step : diagonal - step;
            const int column = diagonal - row;
            if (row < kBlockSide && column < kBlockSide)
                order[index++] = static_cast<uint8_t>(row * kBlockSide + column);
        }
    }
    return order;
}();

// The coded data, bit by bit. After a fault it gives zeros, so callers check once, after a group of reads.
class BitReader {
public:
    explicit BitReader(ByteSpan data) : bytes_(data) {}

    bool Faulted() const { return faulted_ || bytes_.Overran(); }

    uint8_t Symbol(const HuffmanTable& table) {
        size_t code = 0;  // counted from the first code of the current length
        size_t firstSymbol = 0;
        for (const uint8_t count : table.counts) {
            code = code << 1 | Bit();
            if (code < count) return table.symbols[firstSymbol + code];
            code -= count;
            firstSymbol += count;
        }
        faulted_ = true;
        return 0;
    }

    // A coefficient of `size` bits; those that begin with 0 are negative.
    int Value(int size) {
        int value = 0;
        for (int i = 0; i < size; ++i) value = value << 1 | static_cast<int>(Bit());
        return size == 0 || value >> (size - 1) != 0 ? value : value - ((1 << size) - 1);
    }

    void TakeRestartMarker(int number) {
        bitsLeft_ = 0;
        if (bytes_.U8() != kMarkerPrefix) faulted_ = true;
        uint8_t marker = bytes_.U8();
        while (marker == kMarkerPrefix) marker = bytes_.U8();
        if (marker != kFirstRestartMarker + number % kRestartMarkers) faulted_ = true;
    }

private:
    unsigned Bit() {
        if (bitsLeft_ == 0) {
            byte_ = bytes_.U8();
            bitsLeft_ = 8;
            // A data byte of 0xFF is followed by a zero. Anything else is a marker, where more data was due.
            if (byte_ == kMarkerPrefix && bytes_.U8() != 0) faulted_ = true;
        }
        return byte_ >> --bitsLeft_ & 1;
    }

    ByteReader bytes_;
    unsigned byte_ = 0;
    int bitsLeft_ = 0;
    bool faulted_ = false;
};

constexpr int Times(int value, int factor) { return static_cast<int>(int64_t{value} * factor >> kFractionBits); }

// Lee's inverse DCT of eight values, `stride` apart. kHalfSecantN is 1 / (2 cos(N pi / 16)).
void InverseDct8(int* values, int stride) {
    constexpr int kHalfSecant1 = 8352, kHalfSecant2 = 8867, kHalfSecant3 = 9852, kHalfSecant4 = 11585,
                  kHalfSecant5 = 14745, kHalfSecant6 = 21407, kHalfSecant7 = 41990;
    const auto x = [&](int index) { return values[index * stride]; };

    const int a0 = Times(x(0), kHalfSecant4);
    const int a4 = Times(x(4), kHalfSecant4);
    const int m = Times(x(2) + x(6), kHalfSecant4);
    const int outer = Times(x(2) + m, kHalfSecant2);
    const int inner = Times(x(2) - m, kHalfSecant6);
    const int even[] = {a0 + a4 + outer, a0 - a4 + inner, a0 - a4 - inner, a0 + a4 - outer};

    const int g = Times(x(3) + x(5), kHalfSecant4);
    const int e = Times(x(1) + x(3) + x(5) + x(7), kHalfSecant4);
    const int oddOuter = Times(x(1) + x(3) + e, kHalfSecant2);
    const int oddInner = Times(x(1) + x(3) - e, kHalfSecant6);
    const int odd[] = {Times(x(1) + g + oddOuter, kHalfSecant1), Times(x(1) - g + oddInner, kHalfSecant3),
                       Times(x(1) - g - oddInner, kHalfSecant5), Times(x(1) + g - oddOuter, kHalfSecant7)};

    for (int i = 0; i < kBlockSide / 2; ++i) {
        values[i * stride] = (even[i] + odd[i]) >> 1;
        values[(kBlockSide - 1 - i) * stride] = (even[i] - odd[i]) >> 1;
    }
}

void InverseDct(Block& block) {
    // Without these the rounding errors add up to a dark speck in the first corner of every block.
    constexpr int kGuardBits = 4;
    for (int& value : block) value <<= kGuardBits;
    for (int row = 0; row < kBlockSide; ++row) InverseDct8(block.data() + row * kBlockSide, 1);
    for (int column = 0; column < kBlockSide; ++column) InverseDct8(block.data() + column, kBlockSide);
    for (int& value : block) value = (value + (1 << (kGuardBits - 1))) >> kGuardBits;
}

efi::BltPixel ToPixel(int luma, int blueDifference, int redDifference) {
    constexpr int64_t kRedFromCr = 23400, kGreenFromCb = 5638, kGreenFromCr = 11700, kBlueFromCb = 28190;
    const auto channel = [luma](int64_t difference) {
        return static_cast<uint8_t>(std::clamp<int64_t>(luma + (difference >> kFractionBits), 0, 255));
    };
    return {.blue = channel((kGreenFromCb * blueDifference >> 3) + kBlueFromCb * blueDifference),
            .green = channel(-kGreenFromCb * blueDifference - kGreenFromCr * redDifference),
            .red = channel(kRedFromCr * redDifference),
            .reserved = 0};
}

// Decodes the picture one minimum coded unit at a time: the Y blocks, then the Cb and Cr blocks that they share.
class ScanDecoder {
public:
    explicit ScanDecoder(const Header& header)
        : header_(header),
          bits_(header.codedData),
          unitWidth_(header.lumaColumns * kBlockSide),
          unitHeight_(header.lumaRows * kBlockSide) {}

    // A block takes at least two bits, so a small file cannot make us allocate a huge picture.
    bool HasDataForPicture() const {
        const auto units = [](int pixels, int unit) { return static_cast<uint64_t>((pixels + unit - 1) / unit); };
        const uint64_t blocks = units(header_.width, unitWidth_) * units(header_.height, unitHeight_) *
                                static_cast<uint64_t>(header_.lumaColumns * header_.lumaRows + kChromaBlocks);
        return blocks * 2 <= header_.codedData.size() * 8;
    }

    bool Decode(PixelBlock& picture) {
        int unit = 0;
        for (int top = 0; top < header_.height; top += unitHeight_) {
            for (int left = 0; left < header_.width; left += unitWidth_) {
                RestartIfDue(unit++);
                ReadUnit();
                if (bits_.Faulted()) return false;
                WriteUnit(left, top, picture);
            }
        }
        return true;
    }

private:
    enum ComponentIndex { kY, kCb, kCr };

    void RestartIfDue(int unit) {
        const int interval = header_.restartInterval;
        if (interval == 0 || unit == 0 || unit % interval != 0) return;
        bits_.TakeRestartMarker(unit / interval - 1);
        predictions_ = {};
    }

    void ReadUnit() {
        for (int i = 0; i < header_.lumaColumns * header_.lumaRows; ++i) ReadBlock(kY, luma_[i]);
        ReadBlock(kCb, blue_);
        ReadBlock(kCr, red_);
    }

    void ReadBlock(ComponentIndex index, Block& block) {
        constexpr uint8_t kEndOfBlock = 0, kSizeBits = 0x0F;
        const Component& component = header_.components[index];
        const auto store = [&](int position, int value) {
            block[kNaturalOrder[position]] = static_cast<int16_t>(value * component.quantization[position]);
        };

        block = {};
        int16_t& prediction = predictions_[index];
        prediction = static_cast<int16_t>(prediction + bits_.Value(bits_.Symbol(component.dc) & kSizeBits));
        store(0, prediction);
        for (int position = 1; position < kBlockSize; ++position) {
            const uint8_t symbol = bits_.Symbol(component.ac);
            const int value = bits_.Value(symbol & kSizeBits);
            position += symbol >> 4;
            if (symbol == kEndOfBlock || position >= kBlockSize) break;
            store(position, value);
        }
        InverseDct(block);
    }

    void WriteUnit(int left, int top, PixelBlock& picture) const {
        const int columns = std::min(unitWidth_, header_.width - left);
        const int rows = std::min(unitHeight_, header_.height - top);
        for (int y = 0; y < rows; ++y) {
            const std::span<efi::BltPixel> row = picture.Row(top + y).subspan(left);
            for (int x = 0; x < columns; ++x) {
                const Block& luma = luma_[y / kBlockSide * header_.lumaColumns + x / kBlockSide];
                const int chroma = y / header_.lumaRows * kBlockSide + x / header_.lumaColumns;
                row[x] = ToPixel(luma[y % kBlockSide * kBlockSide + x % kBlockSide] + kLevelShift, blue_[chroma],
                                 red_[chroma]);
            }
        }
    }

    const Header& header_;
    BitReader bits_;
    int unitWidth_;
    int unitHeight_;
    std::array<int16_t, 3> predictions_ = {};
    std::array<Block, kMaxLumaBlocks> luma_ = {};
    Block blue_ = {};
    Block red_ = {};
};

}  // namespace
}  // namespace jpeg

Status DecodeJpegToPixels(ByteSpan file, PixelBlock& block) {
    const std::optional<jpeg::Header> header = jpeg::ParseHeader(file);
    if (!header) return Status::Unsupported;
    jpeg::ScanDecoder scan(*header);
    if (!scan.HasDataForPicture()) return Status::Unsupported;
    RETURN_IF_FAILED(block.Prepare(header->width, header->height));
    return scan.Decode(block) ? Status::Success : Status::Unsupported;
}

}  // namespace ovani
