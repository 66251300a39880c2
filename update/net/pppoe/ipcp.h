// IPCP for the client side: it asks for an address and two DNS servers, takes what the peer suggests, and
// acknowledges the peer's own address. The address that the peer names for itself is never taken as ours.
#pragma once

#include "platform/uefi/network.h"
#include "update/net/pppoe/negotiation.h"

namespace ovani::net::pppoe {

class Ipcp final : public Negotiation {
public:
    explicit Ipcp(ControlLink& link) : Negotiation(link, Protocol::Ipcp, "IPCP") {}

    efi::Ipv4Address LocalAddress() const { return local_; }
    efi::Ipv4Address PeerAddress() const { return peer_; }
    efi::Ipv4Address PrimaryDns() const { return primaryDns_; }
    efi::Ipv4Address SecondaryDns() const { return secondaryDns_; }

private:
    Bytes RequestOptions() override;
    Verdict CheckRequest(std::span<const ConfigOption> options) override;
    void TakeNak(std::span<const ConfigOption> options) override;
    bool TakeReject(std::span<const ConfigOption> options) override;

    efi::Ipv4Address local_{};
    efi::Ipv4Address peer_{};
    efi::Ipv4Address primaryDns_{};
    efi::Ipv4Address secondaryDns_{};
    bool askPrimaryDns_ = true;
    bool askSecondaryDns_ = true;
};

}  // namespace ovani::net::pppoe
