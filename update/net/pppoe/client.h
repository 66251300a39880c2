// The PPPoE client: discovery, then LCP, PAP or CHAP, and IPCP inside the session. It is fed whole Ethernet frames
// and a 0.5-second tick and sends through a `FrameSink`; the connection interface binds both to the managed
// network. Nothing of an authentication packet, nor the login name or password, reaches the log.
#pragma once

#include <string>

#include "update/net/pppoe/discovery.h"
#include "update/net/pppoe/ipcp.h"
#include "update/net/pppoe/lcp.h"

namespace ovani::net::pppoe {

/// Why a connection failed. The values are those of the service's failure code.
enum class Failure : uint16_t { None = 0, Discovery = 1, Lcp = 2, Pap = 3, Chap = 4, Ipcp = 5 };

struct ClientSettings {
    /// The Service-Name asked for in PADI and PADR, and required of the PADS.
    std::string serviceName = "BIOS";
    std::string loginName;
    std::string password;
    uint16_t mru = Lcp::kDefaultMru;
    Lcp::Random random = nullptr;
};

enum class PppPhase : uint8_t { Dead, Establish, Authenticate, Network, Up };

class Client final : private ControlLink {
public:
    /// Login names and passwords are limited by the account fields of the page and by the CHAP name field.
    static constexpr size_t kMaxLoginLength = 40;
    /// Ticks of 0.5 seconds within which a session started by `StartSession` must be up.
    static constexpr uint32_t kSessionTicks = 60;
    /// Authenticate-Requests go out this often at most, one each restart period.
    static constexpr uint32_t kMaxAuthenticate = 10;

    /// The client keeps its own copy of the account, and wipes it when it ends.
    Client(FrameSink& sink, const MacAddress& own, const ClientSettings& settings);
    ~Client();

    void StartDiscovery() { discovery_.Start(); }
    /// Once discovery has a session: LCP, then authentication, then IPCP.
    void StartSession();
    /// A received Ethernet frame of either EtherType.
    void Receive(ByteSpan ethernetFrame);
    void Tick();
    void Terminate() { discovery_.Terminate(); }

    const Discovery& GetDiscovery() const { return discovery_; }
    const Lcp& GetLcp() const { return lcp_; }
    const Ipcp& GetIpcp() const { return ipcp_; }
    PppPhase Phase() const { return phase_; }
    Failure GetFailure() const;
    bool IsUp() const { return phase_ == PppPhase::Up; }
    uint32_t SessionFrames() const { return sessionFrames_; }

    /// An IPv4 packet as a session frame to the concentrator.
    Bytes WrapIpv4(ByteSpan packet) const;

private:
    void SendControl(Protocol protocol, ByteSpan packet) override;
    uint8_t NextIdentifier() override { return ++identifier_; }

    void ReceiveSession(const Frame& frame);
    void Dispatch(const PppPacket& packet);
    void SendProtocolReject(const PppPacket& packet);
    void ReceivePap(const ControlPacket& packet);
    void ReceiveChap(const ControlPacket& packet);
    void SendPapRequest();
    void AfterLcpChange();
    void Authenticated();
    void SendFrame(uint16_t protocol, ByteSpan information) const;

    FrameSink& sink_;
    ClientSettings settings_;
    Discovery discovery_;
    Lcp lcp_;
    Ipcp ipcp_;
    PppPhase phase_ = PppPhase::Dead;
    Failure authFailure_ = Failure::None;
    bool timedOut_ = false;
    uint8_t identifier_ = 0;
    uint8_t papIdentifier_ = 0;
    uint32_t papRequestsLeft_ = 0;
    uint32_t papTicks_ = 0;
    bool chapAnswered_ = false;
    uint8_t chapIdentifier_ = 0;
    uint32_t sessionTicks_ = 0;
    uint32_t sessionFrames_ = 0;
};

}  // namespace ovani::net::pppoe
