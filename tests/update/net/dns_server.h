// DNS answers as a server writes them, for tests of the resolver.
#pragma once

#include <optional>

#include "platform/base/bytes.h"
#include "update/net/addressing.h"

namespace ovani::test {

/// The answer to `query` with one A record of `address`, its owner name a pointer to the question.
std::optional<Bytes> AnswerWith(ByteSpan query, net::Ipv4Address address);

}  // namespace ovani::test
