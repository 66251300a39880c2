// The PPPoE connection that the internet update page brings up through `PppoeProtocol`: the client of this folder
// bound to the platform's managed network, with its 0.5-second timer, its receive token, and the session record
// that other drivers read while the session lasts.
#pragma once

#include <list>
#include <optional>

#include "include/protocols/pppoe_session.h"
#include "include/protocols/update_network.h"
#include "platform/base/events.h"
#include "platform/uefi/managed_network.h"
#include "update/net/pppoe/client.h"
#include "update/net/service.h"

namespace ovani::net {

class PppoeService final : private pppoe::FrameSink {
public:
    /// Discovery gives up well after its own retries should have ended it; a session after its own deadline.
    static constexpr uint64_t kDiscoveryMilliseconds = 10'000;
    static constexpr uint64_t kSessionMilliseconds = 35'000;

    PppoeService(efi::Handle imageHandle, const PppoeConfig& config);
    ~PppoeService();

    [[nodiscard]] Status Init(efi::Handle adapter);
    [[nodiscard]] Status Discover();
    [[nodiscard]] Status RunSession(efi::Ipv4Address* address, efi::Ipv4Address* dnsServer);
    Status Stop();
    /// The address that the peer named for itself in IPCP.
    efi::Ipv4Address PeerAddress() const { return client_ ? client_->GetIpcp().PeerAddress() : efi::Ipv4Address{}; }

private:
    /// A frame being sent: the copy that the driver reads until it signals. An authentication frame holds the account,
    /// so every copy is wiped before it goes.
    struct Transmission {
        Transmission() = default;
        Transmission(const Transmission&) = delete;
        Transmission& operator=(const Transmission&) = delete;
        ~Transmission() { Wipe(frame); }

        efi::ManagedNetworkCompletionToken token{};
        efi::ManagedNetworkTransmitData data{};
        Bytes frame;
        Event event;
        volatile bool done = false;
    };

    void SendFrame(ByteSpan frame) override;
    [[nodiscard]] Status ConfigureFor(uint16_t etherType);
    [[nodiscard]] Status ArmReceive();
    void Received();
    void OnTimer();
    /// Polls until `done` holds or the time is up; false on time-out.
    bool Await(uint64_t milliseconds, bool (PppoeService::*done)() const);
    bool DiscoveryEnded() const;
    bool SessionEnded() const;
    Status Publish();
    void Withdraw();
    void WipeAccount();

    efi::Handle imageHandle_;
    pppoe::ClientSettings settings_;
    Instance<efi::ManagedNetworkProtocol> mnp_;
    efi::SimpleNetworkMode mode_{};
    std::optional<pppoe::Client> client_;
    Event timer_;
    Event receiveEvent_;
    efi::ManagedNetworkCompletionToken receiveToken_{};
    bool receiveArmed_ = false;
    std::list<Transmission> transmissions_;
    OvaniPppoeData* record_ = nullptr;
};

/// The members of `PppoeProtocol`, for the page that installs it.
PppoeProtocol MakePppoeProtocol(efi::Handle imageHandle);

}  // namespace ovani::net
