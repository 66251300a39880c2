// The option negotiation that LCP and IPCP share: the states of RFC 1661, the own Configure-Request with its
// identifier and restart timer, and the judging of the peer's request, Ack, Nak and Reject. A protocol supplies its
// options and the rules for them; the negotiation keeps the states and decides what goes out.
#pragma once

#include <span>

#include "update/net/pppoe/wire.h"

namespace ovani::net::pppoe {

enum class PppState : uint8_t {
    Initial = 0,
    Starting = 1,
    Closed = 2,
    Stopped = 3,
    Closing = 4,
    Stopping = 5,
    ReqSent = 6,
    AckRcvd = 7,
    AckSent = 8,
    Opened = 9,
};

enum class ControlCode : uint8_t {
    ConfigureRequest = 1,
    ConfigureAck = 2,
    ConfigureNak = 3,
    ConfigureReject = 4,
    TerminateRequest = 5,
    TerminateAck = 6,
    CodeReject = 7,
    ProtocolReject = 8,
    EchoRequest = 9,
    EchoReply = 10,
    DiscardRequest = 11,
};

/// How the peer's Configure-Request is answered: an Ack echoes it, a Nak or Reject carries `options`.
struct Verdict {
    ControlCode reply = ControlCode::ConfigureAck;
    Bytes options;
};

/// Where a negotiation sends its packets, and the identifier counter that all own requests share.
class ControlLink {
public:
    virtual void SendControl(Protocol protocol, ByteSpan packet) = 0;
    virtual uint8_t NextIdentifier() = 0;

protected:
    ~ControlLink() = default;
};

class Negotiation {
public:
    /// A lost request is sent again after this many ticks of the 0.5-second timer.
    static constexpr uint32_t kRestartTicks = 6;
    static constexpr uint32_t kMaxConfigure = 10;
    static constexpr uint32_t kMaxFailure = 5;

    Negotiation(ControlLink& link, Protocol protocol, const char* name)
        : link_(link), protocol_(protocol), name_(name) {}
    Negotiation(const Negotiation&) = delete;
    Negotiation& operator=(const Negotiation&) = delete;

    /// Sends the first request.
    void Open();
    /// A control packet of this protocol, already checked against its length.
    void Receive(const ControlPacket& packet);
    /// Every 0.5 seconds.
    void Tick();

    PppState State() const { return state_; }
    bool IsOpened() const { return state_ == PppState::Opened; }
    /// The peer gave up, rejected what must be had, or stopped answering.
    bool HasFailed() const { return state_ == PppState::Stopped; }
    uint32_t Discarded() const { return discarded_; }

protected:
    ~Negotiation() = default;

    virtual Bytes RequestOptions() = 0;
    virtual Verdict CheckRequest(std::span<const ConfigOption> options) = 0;
    /// The peer accepted the options of the request that `CheckRequest` saw last.
    virtual void TakeAckedRequest() {}
    virtual void TakeNak(std::span<const ConfigOption> options) = 0;
    /// False when the peer rejects an option that cannot be done without.
    virtual bool TakeReject(std::span<const ConfigOption> options) = 0;
    /// Codes beyond the seven that every control protocol has; false sends a Code-Reject.
    virtual bool ReceiveOther(const ControlPacket&) { return false; }

    void Send(ControlCode code, uint8_t identifier, ByteSpan data);
    void Stop(const char* why);
    void CountDiscard() { ++discarded_; }
    const char* Name() const { return name_; }

private:
    void SendRequest();
    void ReceiveRequest(const ControlPacket& packet);
    bool AnswersOwnRequest(const ControlPacket& packet) const;
    void ReceiveAck(const ControlPacket& packet);
    void ReceiveNakOrReject(const ControlPacket& packet);
    void ReceiveTerminate(const ControlPacket& packet);
    void SendCodeReject(const ControlPacket& packet);
    void SetState(PppState state);

    ControlLink& link_;
    Protocol protocol_;
    const char* name_;
    PppState state_ = PppState::Initial;
    Bytes request_;
    uint8_t requestIdentifier_ = 0;
    uint32_t restartTicks_ = 0;
    uint32_t requestsLeft_ = 0;
    uint32_t naksLeft_ = kMaxFailure;
    uint32_t discarded_ = 0;
};

}  // namespace ovani::net::pppoe
