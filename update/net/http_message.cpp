#include "update/net/http_message.h"

#include <algorithm>

namespace ovani::net {
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

/// Outside text as a log line may show it: printable ASCII, and not too long.
std::string Printable(std::string_view text) {
    constexpr size_t kLongest = 40;
    std::string shown(text.substr(0, kLongest));
    for (char& c : shown)
        if (c < ' ' || c >= 0x7F) c = '?';
    return shown;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<uint64_t> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    return value;
}

/// "HTTP/1.1 200 OK"
std::optional<unsigned> ParseStatusLine(std::string_view line) {
    if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || line[8] != ' ') return std::nullopt;
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    const auto code = ParseDecimal(line.substr(9, 3));
    if (!code) return std::nullopt;
    return unsigned(*code);
}

}  // namespace

std::optional<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
    if (host.empty() || host.size() > kLongestHostName || !IsPlainText(host)) return std::nullopt;
    if (path.empty() || path.size() > kLongestRequestPath || path.front() != '/' || !IsPlainText(path))
        return std::nullopt;
    std::string request;
    request.append("GET ").append(path).append(" HTTP/1.1\r\n");
    request.append("Accept: */*\r\n");
    // The client decodes no content coding: a server that compresses when asked must send the bytes as they are.
    request.append("Accept-Encoding: identity\r\n");
    request.append("Host: ").append(host).append("\r\n");
    request.append("Connection: Keep-Alive\r\n");
    request.append("\r\n");
    return request;
}

std::optional<size_t> FindHeadEnd(ByteSpan received) {
    const std::string_view text(reinterpret_cast<const char*>(received.data()), received.size());
    const size_t end = text.find(kHeadEnd);
    if (end == std::string_view::npos) return std::nullopt;
    return end + kHeadEnd.size();
}

std::optional<HttpHead> ParseHttpHead(std::string_view head) {
    size_t lineEnd = head.find(kLineEnd);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    HttpHead result;
    const auto status = ParseStatusLine(head.substr(0, lineEnd));
    if (!status) return std::nullopt;
    result.status = *status;

    for (size_t start = lineEnd + kLineEnd.size(); start < head.size(); start = lineEnd + kLineEnd.size()) {
        lineEnd = head.find(kLineEnd, start);
        if (lineEnd == std::string_view::npos) lineEnd = head.size();
        const std::string_view line = head.substr(start, lineEnd - start);
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameIgnoringCase(name, "Content-Length")) {
            const auto length = ParseDecimal(value);
            if (!length || (result.contentLength && *result.contentLength != *length)) return std::nullopt;
            result.contentLength = length;
        } else if (SameIgnoringCase(name, "Transfer-Encoding")) {
            result.chunked = result.chunked || !SameIgnoringCase(value, "identity");
        } else if (SameIgnoringCase(name, "Content-Encoding")) {
            if (result.contentEncoding.empty() && !value.empty() && !SameIgnoringCase(value, "identity"))
                result.contentEncoding = Printable(value);
        } else if (SameIgnoringCase(name, "Connection")) {
            result.closes = result.closes || SameIgnoringCase(value, "close");
        }
    }
    return result;
}

}  // namespace ovani::net
