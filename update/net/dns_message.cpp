#include "update/net/dns_message.h"

namespace ovani::net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kQuestionTail = 5;  // root label, QTYPE, QCLASS
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr uint8_t kRecursionDesired = 0x01;
constexpr uint8_t kResponse = 0x80;
constexpr uint8_t kOpcodeMask = 0x78;
constexpr uint8_t kRecursionAvailable = 0x80;
constexpr uint8_t kResponseCodeMask = 0x0F;
constexpr uint8_t kPointer = 0xC0;
/// A name of more labels than this is no name.
constexpr unsigned kMostLabels = 128;

/// Moves past an owner name: labels, ended by the root or by a pointer.
bool SkipName(ByteReader& reader) {
    for (unsigned labels = 0; labels < kMostLabels; ++labels) {
        const uint8_t length = reader.U8();
        if (reader.Overran()) return false;
        if (length == 0) return true;
        if ((length & kPointer) == kPointer) {
            reader.Skip(1);
            return !reader.Overran();
        }
        if (length & kPointer) return false;
        reader.Skip(length);
    }
    return false;
}

}  // namespace

std::optional<Bytes> BuildDnsQuery(std::string_view host, uint16_t transactionId) {
    ByteWriter query;
    query.U16BigEndian(transactionId).U8(kRecursionDesired).U8(0).U16BigEndian(1).Fill(6);
    if (host.empty()) return std::nullopt;
    for (size_t start = 0; start <= host.size();) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > kLongestDnsLabel) return std::nullopt;
        query.U8(uint8_t(label.size())).Append(AsBytes(label.data(), label.size()));
        start = dot + 1;
    }
    query.U8(0).U16BigEndian(kTypeA).U16BigEndian(kClassIn);
    if (query.Size() > kLongestDnsQuery) return std::nullopt;
    return query.Take();
}

DnsVerdict CheckDnsAnswer(ByteSpan query, ByteSpan response) {
    const size_t questionSize = query.size() - kHeaderSize;
    if (response.size() < query.size() || query.size() < kHeaderSize + kQuestionTail) return {{}, "no IP answer!\n"};
    if (response[0] != query[0] || response[1] != query[1]) return {{}, "Transaction ID wrong!\n"};
    const bool answersUs = (response[2] & kResponse) && (response[2] & kOpcodeMask) == 0;
    if (!answersUs || !(response[3] & kRecursionAvailable) || (response[3] & kResponseCodeMask) != 0)
        return {{}, "Query error: not standard query!\n"};
    if (response[4] != query[4] || response[5] != query[5]) return {{}, "question count wrong!\n"};
    if (!SameBytes(response.subspan(kHeaderSize, questionSize - 4), query.subspan(kHeaderSize, questionSize - 4)))
        return {{}, "question query wrong!\n"};
    if (!SameBytes(response.subspan(query.size() - 4, 4), query.subspan(query.size() - 4, 4)))
        return {{}, "Not Type A,Class IN!\n"};

    ByteReader reader(response);
    reader.Seek(6);
    const uint16_t answers = reader.U16BigEndian();
    reader.Seek(query.size());
    for (uint16_t index = 0; index < answers; ++index) {
        if (!SkipName(reader)) break;
        const uint16_t type = reader.U16BigEndian();
        const uint16_t recordClass = reader.U16BigEndian();
        reader.Skip(4);  // TTL
        const uint16_t length = reader.U16BigEndian();
        const ByteSpan data = reader.Bytes(length);
        if (reader.Overran()) break;
        if (type == kTypeA && recordClass == kClassIn && length == sizeof(Ipv4Address)) {
            DnsVerdict verdict;
            CopyBytes(MutableBytesOf(verdict.address), data);
            return verdict;
        }
    }
    return {{}, "no IP answer!\n"};
}

}  // namespace ovani::net
