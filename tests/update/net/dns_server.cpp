/*
 * Turns a DNS query into its answer by copying it, patching flags and answer count, and appending
 * one A record.
 */
#include "tests/update/net/dns_server.h"

namespace ovani::test {

std::optional<Bytes> AnswerWith(ByteSpan query, net::Ipv4Address address) {
    constexpr uint8_t kResponseWithRecursion = 0x81;
    constexpr uint8_t kRecursionAvailable = 0x80;
    Bytes answer = ToBytes(query);
    answer[2] = kResponseWithRecursion;
    answer[3] = kRecursionAvailable;
    answer[7] = 1;  // ANCOUNT
    ByteWriter record;
    // The pointer leads to offset 12, where the question's name starts.
    record.U8(0xC0).U8(12).U16BigEndian(1).U16BigEndian(1).U32BigEndian(60).U16BigEndian(4).Write(address);
    answer.insert(answer.end(), record.View().begin(), record.View().end());
    return answer;
}

}  // namespace ovani::test
