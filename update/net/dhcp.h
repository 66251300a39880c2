// An adapter's IPv4 lease from the platform's DHCP4 driver: taken as it is when the driver holds one, else obtained.
#pragma once

#include "update/net/addressing.h"

namespace ovani::net {

struct DhcpLease {
    Ipv4Address stationAddress{};
    Ipv4Address subnetMask{};
    /// 0.0.0.0 when the server named no router.
    Ipv4Address router{};
};

/// Gives up with Timeout after `milliseconds`, whatever the real-time clock does.
[[nodiscard]] Status ObtainLease(efi::Handle adapter, DhcpLease& lease, uint64_t milliseconds = 11'000);

}  // namespace ovani::net
