#include "gui/image/jpeg_header.h"

namespace ovani::jpeg {
namespace {

enum Marker : uint8_t {
    kBaselineFrame = 0xC0,
    kHuffmanTables = 0xC4,
    kStartOfImage = 0xD8,
    kStartOfScan = 0xDA,
    kQuantizationTables = 0xDB,
    kRestartInterval = 0xDD,
    kJfifSegment = 0xE0,
    kAdobeSegment = 0xEE,
    kComment = 0xFE,
};

constexpr size_t kTablesOfAKind = 2;
constexpr int kMaxQuantizationSegments = 2;
constexpr int kMaxHuffmanSegments = 4;
constexpr size_t kMaxCodeLength = 16;
constexpr uint8_t kPrecision = 8;
constexpr uint8_t kOneBlockEachWay = 0x11;

constexpr uint8_t HighNibble(uint8_t byte) { return byte >> 4; }
constexpr uint8_t LowNibble(uint8_t byte) { return byte & 0x0F; }

// Takes the identifier at the start of an application segment.
template <size_t N>
bool TakeIdentifier(ByteReader& segment, const char (&identifier)[N]) {
    return SameBytes(segment.Bytes(N), BytesOf(identifier));
}

class HeaderParser {
public:
    std::optional<Header> Parse(ByteSpan bytes) {
        ByteReader file(bytes);
        if (file.U8() != kMarkerPrefix || file.U8() != kStartOfImage) return std::nullopt;
        while (file.U8() == kMarkerPrefix) {
            const uint8_t marker = file.U8();
            if (marker == kStartOfImage) continue;
            const uint16_t length = file.U16BigEndian();
            if (length < sizeof length) break;
            ByteReader segment(file.Bytes(length - sizeof length));
            if (file.Overran() || !ReadSegment(marker, segment)) break;
            if (marker == kStartOfScan) {
                header_.codedData = file.Rest();
                return header_;
            }
        }
        return std::nullopt;
    }

private:
    struct FrameComponent {
        uint8_t id = 0;
        uint8_t quantizationTable = 0;
    };

    bool ReadSegment(uint8_t marker, ByteReader& segment) {
        switch (marker) {
            case kBaselineFrame:
                return ReadFrame(segment);
            case kHuffmanTables:
                return ++huffmanSegments_ <= kMaxHuffmanSegments && ReadHuffmanTables(segment);
            case kQuantizationTables:
                return ++quantizationSegments_ <= kMaxQuantizationSegments && ReadQuantizationTables(segment);
            case kRestartInterval:
                header_.restartInterval = segment.U16BigEndian();
                return !segment.Overran();
            case kStartOfScan:
                return ReadScan(segment);
            case kJfifSegment:
                header_.isJfif |= TakeIdentifier(segment, "JFIF");
                return true;
            case kAdobeSegment:
                return !DeclaresRgb(segment);
            default:
                return (marker > kJfifSegment && marker <= kComment) ||
                       (marker >= kFirstRestartMarker && marker < kFirstRestartMarker + kRestartMarkers);
        }
    }

    static bool DeclaresRgb(ByteReader& segment) {
        constexpr size_t kBytesBeforeTransform = 5;
        if (!TakeIdentifier(segment, "Adobe")) return false;
        segment.Skip(kBytesBeforeTransform);
        return segment.U8() == 0 && !segment.Overran();
    }

    bool ReadFrame(ByteReader& segment) {
        if (segment.U8() != kPrecision) return false;
        header_.height = segment.U16BigEndian();
        header_.width = segment.U16BigEndian();
        if (header_.width == 0 || header_.height == 0 || segment.U8() != frame_.size()) return false;
        for (FrameComponent& component : frame_) {
            component.id = segment.U8();
            const uint8_t sampling = segment.U8();
            component.quantizationTable = segment.U8();
            if (component.quantizationTable >= kTablesOfAKind) return false;
            if (&component == &frame_.front()) {
                header_.lumaColumns = HighNibble(sampling);
                header_.lumaRows = LowNibble(sampling);
            } else if (sampling != kOneBlockEachWay) {
                return false;
            }
        }
        const auto isOneOrTwo = [](int blocks) { return blocks == 1 || blocks == 2; };
        const bool isRgb = frame_[0].id == 'R' && frame_[1].id == 'G' && frame_[2].id == 'B';
        return !segment.Overran() && !isRgb && isOneOrTwo(header_.lumaColumns) && isOneOrTwo(header_.lumaRows);
    }

    bool ReadQuantizationTables(ByteReader& segment) {
        while (!segment.AtEnd()) {
            const uint8_t table = segment.U8();  // a high nibble would mean 16-bit factors
            if (table >= kTablesOfAKind) return false;
            quantization_[table] = segment.Bytes(kBlockSize);
        }
        return !segment.Overran();
    }

    bool ReadHuffmanTables(ByteReader& segment) {
        while (!segment.AtEnd()) {
            const uint8_t selector = segment.U8();
            if (HighNibble(selector) > 1 || LowNibble(selector) >= kTablesOfAKind) return false;
            HuffmanTable& table = (HighNibble(selector) == 0 ? dc_ : ac_)[LowNibble(selector)];
            table.counts = segment.Bytes(kMaxCodeLength);
            size_t symbols = 0;
            for (const uint8_t count : table.counts) symbols += count;
            table.symbols = segment.Bytes(symbols);
        }
        return !segment.Overran();
    }

    // There is one scan, with all the coefficients of all three components.
    bool ReadScan(ByteReader& segment) {
        if (header_.width == 0 || segment.U8() != frame_.size()) return false;
        for (size_t i = 0; i < frame_.size(); ++i) {
            if (segment.U8() != frame_[i].id) return false;
            const uint8_t tables = segment.U8();
            if (HighNibble(tables) >= kTablesOfAKind || LowNibble(tables) >= kTablesOfAKind) return false;
            const Component& component = header_.components[i] = {quantization_[frame_[i].quantizationTable],
                                                                  dc_[HighNibble(tables)], ac_[LowNibble(tables)]};
            if (component.quantization.empty() || component.dc.symbols.empty() || component.ac.symbols.empty()) {
                return false;
            }
        }
        const uint8_t firstCoefficient = segment.U8();
        const uint8_t lastCoefficient = segment.U8();
        const uint8_t approximation = segment.U8();
        return firstCoefficient == 0 && lastCoefficient == kBlockSize - 1 && approximation == 0 && !segment.Overran();
    }

    Header header_;
    std::array<FrameComponent, 3> frame_;
    std::array<ByteSpan, kTablesOfAKind> quantization_;
    std::array<HuffmanTable, kTablesOfAKind> dc_;
    std::array<HuffmanTable, kTablesOfAKind> ac_;
    int quantizationSegments_ = 0;
    int huffmanSegments_ = 0;
};

}  // namespace

std::optional<Header> ParseHeader(ByteSpan file) { return HeaderParser().Parse(file); }

}  // namespace ovani::jpeg
