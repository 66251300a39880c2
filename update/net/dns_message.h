// DNS messages of the resolver: one query for an A record, and the checks an answer must pass. No firmware calls.
#pragma once

#include <optional>
#include <string_view>

#include "platform/base/bytes.h"
#include "update/net/addressing.h"

namespace ovani::net {

inline constexpr uint16_t kDnsPort = 53;
/// The query buffer: a label of at most 31 characters, 128 bytes in all.
inline constexpr size_t kLongestDnsLabel = 31;
inline constexpr size_t kLongestDnsQuery = 128;

/// Recursion desired, type A, class IN. Nothing for a name that would not fit or has an empty label.
std::optional<Bytes> BuildDnsQuery(std::string_view host, uint16_t transactionId);

struct DnsVerdict {
    Ipv4Address address{};
    /// The log line of the first check that failed; empty when `address` holds the answer.
    std::string_view failure;
};

/// The first A record of a response to `query`, read within the response's bounds.
DnsVerdict CheckDnsAnswer(ByteSpan query, ByteSpan response);

}  // namespace ovani::net
