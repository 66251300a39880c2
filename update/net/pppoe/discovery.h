// PPPoE discovery: PADI, PADO, PADR and PADS with their tags, Host-Uniq and retries, and the PADT in both
// directions. It finds one access concentrator that offers our service and holds the session that it grants.
#pragma once

#include <string>

#include "update/net/pppoe/wire.h"

namespace ovani::net::pppoe {

/// Where frames go out: the whole Ethernet frame, header included.
class FrameSink {
public:
    virtual void SendFrame(ByteSpan frame) = 0;

protected:
    ~FrameSink() = default;
};

enum class DiscoveryState : uint16_t { Idle = 0, PadiSent = 1, PadrSent = 2, Session = 3, PadtReceived = 4 };

class Discovery {
public:
    /// Each step is sent once and again on this many ticks of the 0.5-second timer; the next tick fails it.
    static constexpr uint32_t kRetries = 5;

    Discovery(FrameSink& sink, const MacAddress& own, std::string serviceName)
        : sink_(sink), own_(own), serviceName_(std::move(serviceName)) {}

    /// Forgets any earlier concentrator and sends a PADI.
    void Start();
    void Receive(const Frame& frame);
    void Tick();
    /// Sends a PADT when in session; then idle.
    void Terminate();

    DiscoveryState State() const { return state_; }
    /// The retries ran out, the concentrator granted another service, or it ended the session.
    bool HasFailed() const { return failed_; }
    const MacAddress& Own() const { return own_; }
    const MacAddress& Concentrator() const { return concentrator_; }
    uint16_t SessionId() const { return sessionId_; }

private:
    void SendPadi();
    void SendPadr();
    void SendPadt();
    void SendDiscovery(const MacAddress& destination, Code code, uint16_t sessionId, ByteSpan tags);
    void ReceivePado(const Frame& frame, const std::vector<Tag>& tags);
    void ReceivePads(const Frame& frame, const std::vector<Tag>& tags);
    void ReceivePadt(const Frame& frame);
    bool IsOwnHostUniq(ByteSpan value) const;

    FrameSink& sink_;
    MacAddress own_;
    std::string serviceName_;
    DiscoveryState state_ = DiscoveryState::Idle;
    bool failed_ = false;
    uint32_t retries_ = 0;
    uint32_t hostUniq_ = 0;
    MacAddress concentrator_{};
    uint16_t sessionId_ = 0;
    Bytes acName_;
    Bytes acCookie_;
    bool haveAcName_ = false;
};

}  // namespace ovani::net::pppoe
