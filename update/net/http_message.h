// HTTP/1.1 as the update client speaks it: one GET request, and the head of its response. No firmware calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace ovani::net {

inline constexpr uint16_t kHttpPort = 80;
/// The request buffers of the interfaces: a longer path or host is refused.
inline constexpr size_t kLongestRequestPath = 127;
inline constexpr size_t kLongestHostName = 255;
/// A head that has not ended by then is no head.
inline constexpr size_t kLongestHead = 8192;

/// The exact request bytes that the server sees. Nothing when the host or path is too long, or holds a space, a
/// control character or anything outside printable ASCII, so that no outside text can add to the request.
std::optional<std::string> BuildGetRequest(std::string_view host, std::string_view path);

struct HttpHead {
    unsigned status = 0;
    std::optional<uint64_t> contentLength;
    bool chunked = false;
    /// The first content coding other than "identity", as the server named it (printable, and cut
    /// at 40 characters); empty for the bytes as they are.
    std::string contentEncoding;
    /// The server closes the connection after this response.
    bool closes = false;
};

/// The size of the head, up to and with its empty line, once all of it is in `received`.
std::optional<size_t> FindHeadEnd(ByteSpan received);

/// Header names in any letter case. Nothing for a head without a status line, or with two different lengths.
std::optional<HttpHead> ParseHttpHead(std::string_view head);

}  // namespace ovani::net
