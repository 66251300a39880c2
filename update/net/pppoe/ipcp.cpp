#include "update/net/pppoe/ipcp.h"

#include "platform/base/debug.h"

namespace ovani::net::pppoe {

namespace {

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

std::optional<efi::Ipv4Address> ReadAddress(const ConfigOption& option) {
    if (option.value.size() != 4) return std::nullopt;
    efi::Ipv4Address address;
    CopyBytes(address.octets, option.value);
    return address;
}

bool IsZero(const efi::Ipv4Address& address) { return address == efi::Ipv4Address{}; }

void LogAddress(const char* format, const efi::Ipv4Address& address) {
    DebugPrint(format, address.octets[0], address.octets[1], address.octets[2], address.octets[3]);
}

}  // namespace

Bytes Ipcp::RequestOptions() {
    ByteWriter options;
    WriteOption(options, kIpAddress, local_.octets);
    if (askPrimaryDns_) WriteOption(options, kPrimaryDns, primaryDns_.octets);
    if (askSecondaryDns_) WriteOption(options, kSecondaryDns, secondaryDns_.octets);
    return options.Take();
}

Verdict Ipcp::CheckRequest(std::span<const ConfigOption> options) {
    ByteWriter reject;
    for (const ConfigOption& option : options) {
        const auto address = ReadAddress(option);
        if (option.type == kIpAddress && address) {
            LogAddress("PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n", *address);
            if (IsZero(*address)) CountDiscard();
            peer_ = *address;
        } else if ((option.type == kPrimaryDns || option.type == kSecondaryDns) && address && !IsZero(*address)) {
            // The server that the peer itself will use: nothing of ours.
            LogAddress("PPPoE NCP_DNS_ADDRESS of the peer IP = %d.%d.%d.%d\n", *address);
        } else {
            // Compression, and DNS servers that the peer would have us name: nothing this client offers.
            WriteOption(reject, option.type, option.value);
        }
    }
    if (reject.Size() != 0) return {ControlCode::ConfigureReject, reject.Take()};
    return {};
}

void Ipcp::TakeNak(std::span<const ConfigOption> options) {
    for (const ConfigOption& option : options) {
        const auto address = ReadAddress(option);
        if (!address) continue;
        switch (option.type) {
            case kIpAddress:
                local_ = *address;
                break;
            case kPrimaryDns:
                primaryDns_ = *address;
                break;
            case kSecondaryDns:
                secondaryDns_ = *address;
                break;
            default:
                break;
        }
    }
}

bool Ipcp::TakeReject(std::span<const ConfigOption> options) {
    for (const ConfigOption& option : options) {
        DebugPrint("[NCP_IP_Configure_Reject_Check] option %d\n", option.type);
        switch (option.type) {
            case kIpAddress:
                return false;
            case kPrimaryDns:
                askPrimaryDns_ = false;
                break;
            case kSecondaryDns:
                askSecondaryDns_ = false;
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace ovani::net::pppoe
