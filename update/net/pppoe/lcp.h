// LCP for the client side of the link: the own Maximum-Receive-Unit and Magic-Number, the rules for the peer's
// options, which also choose the authentication, and the echo, discard and protocol-reject traffic of an open link.
#pragma once

#include "update/net/pppoe/negotiation.h"

namespace ovani::net::pppoe {

enum class AuthChoice : uint8_t { None = 0, Chap = 1, Pap = 2 };

class Lcp final : public Negotiation {
public:
    static constexpr uint16_t kDefaultMru = 1492;
    static constexpr uint8_t kChapMd5 = 5;

    using Random = uint32_t (*)();

    Lcp(ControlLink& link, uint16_t mru, Random random);

    /// What the peer's acknowledged request asked of us; cleared by each new request of the peer.
    AuthChoice Auth() const { return auth_; }
    uint32_t Magic() const { return magic_; }
    uint16_t PeerMru() const { return peerMru_; }
    /// Protocols that the peer refused with a Protocol-Reject: IPCP among them ends the session.
    bool IpcpRejected() const { return ipcpRejected_; }

private:
    Bytes RequestOptions() override;
    Verdict CheckRequest(std::span<const ConfigOption> options) override;
    void TakeAckedRequest() override;
    void TakeNak(std::span<const ConfigOption> options) override;
    bool TakeReject(std::span<const ConfigOption> options) override;
    bool ReceiveOther(const ControlPacket& packet) override;

    uint32_t FreshMagic();

    Random random_;
    uint16_t mru_;
    bool sendMru_ = true;
    uint32_t magic_;
    uint16_t peerMru_ = kDefaultMru;
    AuthChoice auth_ = AuthChoice::None;
    AuthChoice pendingAuth_ = AuthChoice::None;
    bool ipcpRejected_ = false;
};

}  // namespace ovani::net::pppoe
