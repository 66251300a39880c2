#include "update/net/addressing.h"

namespace ovani::net {
namespace {

constexpr size_t kLongestText = 127;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Ipv4Address> ParseIpv4(std::string_view text) {
    if (text.size() > kLongestText) return std::nullopt;
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    Ipv4Address address{};
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
        unsigned value = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            value = value * 10 + unsigned(text[at] - '0');
            if (value > 255) return std::nullopt;
        }
        address.octets[octet] = uint8_t(value);
    }
    for (; at < text.size(); ++at)
        if (!IsBlank(text[at]) && text[at] != '\0') return std::nullopt;
    return address;
}

}  // namespace ovani::net
