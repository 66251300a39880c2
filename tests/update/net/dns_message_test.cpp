/*
 * Checks the bytes of a DNS query and the verdict on answers to it. Query builds the question,
 * Record a resource record, and Response turns the query into an answer by patching its header and
 * appending records. The refusal tests start from an answer that would pass and spoil one thing,
 * so the failure text shows which check caught it.
 */
#include <gmock/gmock.h>

#include "update/net/dns_message.h"

namespace ovani::net {
namespace {

// The two bytes differ, so a swapped byte order would show.
constexpr uint16_t kId = 0xBEEF;

Bytes Query(std::string_view host = "update.ovani.test") { return BuildDnsQuery(host, kId).value(); }

/// A response to `query` with the header's flags and the records given, as a server writes them.
Bytes Response(const Bytes& query, uint16_t answerCount, ByteSpan records, uint8_t flags2 = 0x81,
               uint8_t flags3 = 0x80) {
    ByteWriter response;
    response.Append(query);
    Bytes bytes = response.Take();
    bytes[2] = flags2;
    bytes[3] = flags3;
    // The count is big-endian: 300 becomes 1 and 44. It is written as given, whatever records
    // really follow.
    bytes[6] = uint8_t(answerCount >> 8);
    bytes[7] = uint8_t(answerCount);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

Bytes Record(uint16_t type, ByteSpan data, bool pointerName = true) {
    ByteWriter record;
    // 0xC0 0x0C is a pointer to offset 12, the question's name right after the 12-byte header. The
    // other branch spells the name out, so both forms can be tested.
    if (pointerName)
        record.U8(0xC0).U8(12);
    else
        record.U8(3).Append(AsBytes("www", 3)).U8(0);
    record.U16BigEndian(type).U16BigEndian(1).U32BigEndian(60).U16BigEndian(uint16_t(data.size())).Append(data);
    return record.Take();
}

constexpr uint8_t kAddress[] = {10, 0, 2, 2};

TEST(DnsQuery, WritesEachLabelAfterItsLength) {
    const Bytes query = Query("a.bc");
    const Bytes expected = {0xBE, 0xEF, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0, 1, 'a', 2, 'b', 'c', 0, 0, 1, 0, 1};
    EXPECT_EQ(query, expected);
}

TEST(DnsQuery, RefusesNamesThatDoNotFit) {
    // 61 short labels, 121 characters in all: this name fails by its total length, while the one
    // of 32 characters fails by its label, though DNS itself allows 63.
    std::string manyLabels;
    for (int i = 0; i < 60; ++i) manyLabels += "a.";
    manyLabels += "b";
    for (const std::string& host : std::vector<std::string>{"", "a..b", "a.", std::string(32, 'x'), manyLabels})
        EXPECT_FALSE(BuildDnsQuery(host, kId)) << host;
}

TEST(DnsAnswer, TakesTheFirstAddressRecordAfterOthers) {
    const Bytes query = Query();
    // 130 is 0x82, so a length byte read as signed would turn negative and the A record behind it
    // would be missed.
    Bytes records = Record(5, Bytes(130, 'x'));  // a CNAME with a length above 127
    const Bytes a = Record(1, kAddress, false);
    records.insert(records.end(), a.begin(), a.end());
    const DnsVerdict verdict = CheckDnsAnswer(query, Response(query, 2, records));
    EXPECT_EQ(verdict.failure, "");
    EXPECT_EQ(verdict.address, (Ipv4Address{{10, 0, 2, 2}}));
}

TEST(DnsAnswer, RefusesWhatFailsACheck) {
    const Bytes query = Query();
    const Bytes a = Record(1, kAddress);
    struct Case {
        const char* what;
        Bytes response;
        std::string_view failure;
    };
    Bytes wrongId = Response(query, 1, a);
    wrongId[1] ^= 1;
    Bytes otherQuestion = Response(query, 1, a);
    // Offset 12 holds the length of the first label, so 13 is the u of update.
    otherQuestion[13] = 'x';
    Bytes aaaa = Response(query, 1, a);
    // The query ends with two bytes of type and two of class, which makes this the low byte of the
    // type; 28 is AAAA.
    aaaa[query.size() - 3] = 28;
    // The record still announces 4 bytes of address but only 3 follow.
    const Bytes shortRecord = Response(query, 1, ByteSpan(a).first(a.size() - 1));
    const std::vector<Case> cases = {
        {"second id byte", wrongId, "Transaction ID wrong!\n"},
        {"a query, not an answer", Response(query, 1, a, 0x01), "Query error: not standard query!\n"},
        {"no such name", Response(query, 1, a, 0x81, 0x83), "Query error: not standard query!\n"},
        {"server failure", Response(query, 1, a, 0x81, 0x82), "Query error: not standard query!\n"},
        {"other question", otherQuestion, "question query wrong!\n"},
        {"other type", aaaa, "Not Type A,Class IN!\n"},
        {"no answers", Response(query, 0, {}), "no IP answer!\n"},
        {"only a CNAME", Response(query, 1, Record(5, kAddress)), "no IP answer!\n"},
        {"an A record of 6 bytes", Response(query, 1, Record(1, Bytes(6, 1))), "no IP answer!\n"},
        {"count above the records", Response(query, 300, {}), "no IP answer!\n"},
        {"record cut short", shortRecord, "no IP answer!\n"},
        {"shorter than the question", Bytes(query.begin(), query.end() - 2), "no IP answer!\n"},
    };
    for (const Case& test : cases) EXPECT_EQ(CheckDnsAnswer(query, test.response).failure, test.failure) << test.what;
}

}  // namespace
}  // namespace ovani::net
