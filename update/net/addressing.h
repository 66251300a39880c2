// The IPv4 addressing that the network clients hand one another: an adapter's address, mask and routes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "include/protocols/update_network.h"
#include "platform/uefi/network.h"

namespace ovani::net {

using efi::Ipv4Address;

/// The route records of the update page's interfaces; 0.0.0.0/0.0.0.0 is the default route.
using ovani::NetRouteEntry;
using ovani::NetRouteInfo;

/// The addresses that the update's clients share: the resolver writes the server's, the HTTP client reads it.
struct NetAddressSet {
    Ipv4Address stationAddress;
    Ipv4Address dnsServer;
    Ipv4Address pppLocalAddress;
    Ipv4Address updateServer;
};

/// The routes of a record, which may be null, as a list of their own.
inline std::vector<NetRouteEntry> RoutesOf(const NetRouteInfo* info) {
    if (!info || !info->routes) return {};
    return {info->routes, info->routes + info->routeCount};
}

inline constexpr Ipv4Address kNoAddress{};
inline constexpr Ipv4Address kHostMask{{255, 255, 255, 255}};

/// Dotted decimal text such as "10.0.2.2", with blanks around it. Anything else, or more than 127 characters, gives
/// nothing.
std::optional<Ipv4Address> ParseIpv4(std::string_view text);

}  // namespace ovani::net
