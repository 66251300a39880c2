/*
 * Runs scripted DHCP, DNS and web peers behind the platform's service-binding model. Each binding
 * creates children in a list of the adapter, and a child's protocol entries lead back to its
 * members. UDP and TCP calls mostly just queue the client's tokens; Poll then does the work,
 * sending first and receiving after, and signals each token's event. DHCP instead answers from a
 * timer event. The children share the adapter's link flag, its scripts and its records of what the
 * clients did, so a test can change the peers while a client runs.
 */
#include "tests/fake/devices/network.h"

#include <algorithm>

#include "platform/base/protocols.h"
#include "tests/fake/firmware.h"

namespace ovani::fake {
namespace {

constexpr unsigned kPollsPerMillisecond = 4;
constexpr uint64_t kConnectTimeoutUnits = 15'000 * efi::kTimerUnitsPerMillisecond;
constexpr uint16_t kDnsPort = 53;
constexpr uint16_t kWebPort = 80;
constexpr uint16_t kFirstEphemeralPort = 49152;

void Complete(efi::CompletionToken& token, Status status) {
    // The status is stored before the signal, so that whoever the event wakes already finds the
    // result in the token.
    token.status = status;
    Current().boot.SignalEvent(token.event);
}

// Joins the scattered pieces of a transmit into one buffer, in order. The fragments must lie next
// to each other in memory, because the first one's address is indexed up to count.
Bytes Gather(const efi::Fragment* fragments, uint32_t count) {
    Bytes bytes;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteSpan piece = AsBytes(fragments[i].buffer, fragments[i].length);
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

Bytes TextBytes(std::string_view text) { return ToBytes(AsBytes(text.data(), text.size())); }

}  // namespace

// Head and body are cut as one stream, so segment borders ignore where the head ends. A body of
// 3000 bytes gets a head of 55, and the 3055 bytes leave as 1460, 1460 and 135; the first piece
// carries 1405 bytes of the body. The segment size is the loop's step and must be above zero.
WebReply WebFile(ByteSpan body, size_t segment) {
    std::string head = "HTTP/1.1 200 OK\r\nServer: fake\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    Bytes whole = TextBytes(head);
    whole.insert(whole.end(), body.begin(), body.end());
    WebReply reply;
    for (size_t at = 0; at < whole.size(); at += segment)
        reply.segments.emplace_back(whole.begin() + at, whole.begin() + std::min(at + segment, whole.size()));
    return reply;
}

// The status line comes without its line end, which is added here. The zero Content-Length tells
// the client that the answer is complete although the connection stays open.
WebReply WebStatus(std::string_view statusLine) {
    return {.segments = {TextBytes(std::string(statusLine) + "\r\nContent-Length: 0\r\n\r\n")}};
}

template <typename Child>
struct NetworkAdapter::Binding : efi::ServiceBindingProtocol {
    // The entries are lambdas without captures, since the protocol holds plain function pointers.
    // Each gets its binding back by casting self down from the base, which works only because
    // Install publishes the address of that base.
    Binding(NetworkAdapter* owner, std::list<Child>* list)
        : efi::ServiceBindingProtocol{}, adapter(owner), children(list) {
        CreateChild = [](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
            auto& binding = *static_cast<Binding*>(self);
            if (!handle) return Status::InvalidParameter;
            // The child is built in place and must not move afterwards: its protocol keeps a
            // pointer to it, and the address of that protocol is published on the handle. A
            // std::list keeps both valid while other children come and go.
            Child& child = binding.children->emplace_back(*binding.adapter);
            // The caller's handle goes in and the one that holds the protocol comes back, so the
            // caller's variable is written only after the install.
            child.handle = *handle;
            InstallProtocol(child.handle, Child::Protocol::kGuid, static_cast<void*>(&child.protocol));
            *handle = child.handle;
            return Status::Success;
        };
        DestroyChild = [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
            auto& binding = *static_cast<Binding*>(self);
            const auto found = std::find_if(binding.children->begin(), binding.children->end(),
                                            [&](const Child& child) { return child.handle == handle; });
            if (found == binding.children->end()) return Status::InvalidParameter;
            // Abort has to come first, while the child still exists: it completes the tokens that
            // are still queued, or closes the DHCP timer whose context is this child. After the
            // erase that context would dangle.
            found->Abort();
            UninstallProtocol(handle, Child::Protocol::kGuid, static_cast<void*>(&found->protocol));
            binding.children->erase(found);
            return Status::Success;
        };
    }
    NetworkAdapter* adapter;
    std::list<Child>* children;
};

// UDP4 ------------------------------------------------------------------------------------------------------------

struct NetworkAdapter::UdpChild {
    using Protocol = efi::Udp4Protocol;

    /// What the client receives: the driver's record, two fragments of the datagram, and the recycle event.
    struct Datagram {
        efi::Udp4ReceiveData data{};
        efi::Fragment second{};
        Bytes bytes;
        // Points to the adapter and not to the child, so the client may give a datagram back after
        // its child is destroyed.
        NetworkAdapter* adapter = nullptr;
    };
    // The client walks the fragments as an array that starts at firstFragment, so the second must
    // follow it without a gap. The assertion stops the build if padding or a new field comes
    // between them.
    static_assert(offsetof(Datagram, second) == offsetof(Datagram, data.firstFragment) + sizeof(efi::Fragment));

    explicit UdpChild(NetworkAdapter& owner) : adapter(owner) {
        protocol.GetModeData = Thunk<&UdpChild::GetModeData>::Member;
        protocol.Configure = Thunk<&UdpChild::Configure>::Member;
        protocol.Routes = Thunk<&UdpChild::Routes>::Member;
        protocol.Transmit = Thunk<&UdpChild::Transmit>::Member;
        protocol.Receive = Thunk<&UdpChild::Receive>::Member;
        protocol.Cancel = Thunk<&UdpChild::Cancel>::Member;
        protocol.Poll = Thunk<&UdpChild::Poll>::Member;
    }

    Status GetModeData(efi::Udp4ConfigData* data, void*, void*, void*) {
        if (!config) return Status::NotStarted;
        if (data) *data = *config;
        return Status::Success;
    }

    Status Configure(efi::Udp4ConfigData* data) {
        // A null configuration resets the instance. Waiting tokens complete as aborted before the
        // configuration goes, and Configure accepts a new one only after such a reset.
        if (!data) {
            Abort();
            config.reset();
            return Status::Success;
        }
        if (config) return Status::AlreadyStarted;
        config = *data;
        // Port 0 asks for a free one. It is derived from the number of DNS queries seen so far, so
        // after three queries a new configuration gets 49155.
        if (config->stationPort == 0) config->stationPort = kFirstEphemeralPort + uint16_t(adapter.dnsQueries.size());
        return Status::Success;
    }

    Status Routes(bool, const efi::Ipv4Address*, const efi::Ipv4Address*, const efi::Ipv4Address* gateway) {
        if (!config) return Status::NotStarted;
        adapter.routesAdded.push_back(*gateway);
        return Status::Success;
    }

    Status Transmit(efi::Udp4CompletionToken* token) {
        if (!config) return Status::NotStarted;
        if (!token || !token->transmit) return Status::InvalidParameter;
        transmits.push_back(token);
        return Status::Success;
    }

    Status Receive(efi::Udp4CompletionToken* token) {
        if (!config) return Status::NotStarted;
        if (!token) return Status::InvalidParameter;
        receives.push_back(token);
        return Status::Success;
    }

    // A null token cancels everything in both queues and succeeds even if they are empty; a given
    // token that is in neither queue yields NotFound. Each token leaves its queue before its event
    // is signalled.
    Status Cancel(efi::Udp4CompletionToken* token) {
        bool found = false;
        for (auto* queue : {&transmits, &receives}) {
            for (auto at = queue->begin(); at != queue->end();) {
                if (token && *at != token) {
                    ++at;
                    continue;
                }
                efi::Udp4CompletionToken* cancelled = *at;
                at = queue->erase(at);
                Complete(cancelled->completion, Status::Aborted);
                found = true;
            }
        }
        return found || !token ? Status::Success : Status::NotFound;
    }

    Status Poll() {
        Current().program.Spin(kPollsPerMillisecond);
        if (!config) return Status::NotStarted;
        // Transmits go first because Send can put an answer into the inbox, which the loop below
        // then delivers in the same poll if a receive is waiting.
        while (!transmits.empty()) {
            efi::Udp4CompletionToken* token = transmits.front();
            transmits.pop_front();
            Send(*token->transmit);
            Complete(token->completion, Status::Success);
        }
        while (!inbox.empty() && !receives.empty()) {
            efi::Udp4CompletionToken* token = receives.front();
            receives.pop_front();
            token->received = Deliver(std::move(inbox.front()));
            inbox.pop_front();
            Complete(token->completion, Status::Success);
        }
        return Status::Success;
    }

    // Loses datagrams silently, as a network does: without a link, or for any peer but the DNS
    // server, nothing happens, and Poll still completes the token with success. The client learns
    // of the loss only by the missing answer.
    void Send(const efi::Udp4TransmitData& data) {
        if (!adapter.link) return;
        const efi::Ipv4Address to = data.session ? data.session->destinationAddress : config->remoteAddress;
        const uint16_t port = data.session ? data.session->destinationPort : config->remotePort;
        if (to != adapter.dnsAddress || port != kDnsPort) return;
        Bytes query = Gather(&data.fragment, data.fragmentCount);
        // Recorded before the script is looked at, so a test sees the queries even when no server
        // answers.
        adapter.dnsQueries.push_back(query);
        if (!adapter.dns) return;
        if (auto answer = adapter.dns(query)) inbox.push_back(std::move(*answer));
    }

    efi::Udp4ReceiveData* Deliver(Bytes bytes) {
        auto* datagram = new Datagram{};
        datagram->bytes = std::move(bytes);
        datagram->adapter = &adapter;
        const uint32_t size = uint32_t(datagram->bytes.size());
        // The datagram is always split in two, so that a client which reads only the first
        // fragment fails. 45 bytes become 22 and 23, and a single byte becomes an empty fragment
        // and one of 1.
        const uint32_t first = size / 2;
        datagram->data.session = {adapter.dnsAddress, kDnsPort, config->stationAddress, config->stationPort};
        datagram->data.dataLength = size;
        datagram->data.fragmentCount = 2;
        // These pointers go into the datagram's own buffer, so they may be taken only after the
        // bytes have moved in, and they hold until Recycle deletes it.
        datagram->data.firstFragment = {first, datagram->bytes.data()};
        datagram->second = {size - first, datagram->bytes.data() + first};
        Current().boot.CreateEvent(efi::kEventNotifySignal, efi::Tpl::Callback, Recycle, datagram,
                                   &datagram->data.recycle);
        ++adapter.unrecycled_;
        return &datagram->data;
    }

    // Runs when the client signals the recycle event, and ends the ownership that Deliver handed
    // out. The count drops before the delete because the adapter is reached through the datagram.
    static void Recycle(efi::Event event, void* context) {
        auto* datagram = static_cast<Datagram*>(context);
        --datagram->adapter->unrecycled_;
        Current().boot.CloseEvent(event);
        delete datagram;
    }

    void Abort() { Cancel(nullptr); }

    NetworkAdapter& adapter;
    efi::Handle handle = nullptr;
    fake::Bound<efi::Udp4Protocol, UdpChild> protocol{this};
    std::optional<efi::Udp4ConfigData> config;
    std::deque<efi::Udp4CompletionToken*> transmits;
    std::deque<efi::Udp4CompletionToken*> receives;
    std::deque<Bytes> inbox;
};

// TCP4 ------------------------------------------------------------------------------------------------------------

struct NetworkAdapter::TcpChild {
    using Protocol = efi::Tcp4Protocol;
    // Connect leads from Closed to Connecting, and PollConnect from there to Established or, at
    // the timeout, back to Closed. PeerClosed means the server has sent all and closed its side; a
    // transmit after that turns it into Reset. Close and a null Configure return to Closed from
    // anywhere.
    enum class State { Closed, Connecting, Established, PeerClosed, Reset };

    explicit TcpChild(NetworkAdapter& owner) : adapter(owner) {
        protocol.Configure = Thunk<&TcpChild::Configure>::Member;
        protocol.Routes = Thunk<&TcpChild::Routes>::Member;
        protocol.Connect = Thunk<&TcpChild::Connect>::Member;
        protocol.Transmit = Thunk<&TcpChild::Transmit>::Member;
        protocol.Receive = Thunk<&TcpChild::Receive>::Member;
        protocol.Close = Thunk<&TcpChild::Close>::Member;
        protocol.Poll = Thunk<&TcpChild::Poll>::Member;
    }

    Status Configure(efi::Tcp4ConfigData* data) {
        if (!data) {
            Abort();
            config.reset();
            state = State::Closed;
            return Status::Success;
        }
        if (config) return Status::AccessDenied;
        config = *data;
        return Status::Success;
    }

    Status Routes(bool, const efi::Ipv4Address*, const efi::Ipv4Address*, const efi::Ipv4Address* gateway) {
        if (!config) return Status::NotStarted;
        adapter.routesAdded.push_back(*gateway);
        return Status::Success;
    }

    Status Connect(efi::CompletionToken* token) {
        if (!config) return Status::NotStarted;
        // One attempt at a time: a second Connect is refused while the first waits and also once
        // the connection stands, until a Close or a reset.
        if (state != State::Closed || connecting) return Status::AccessDenied;
        connecting = token;
        connectDue = Current().events.Now() + kConnectTimeoutUnits;
        state = State::Connecting;
        return Status::Success;
    }

    Status Transmit(efi::Tcp4IoToken* token) {
        if (!config) return Status::NotStarted;
        if (state == State::Closed || state == State::Connecting) return Status::NotStarted;
        if (state == State::Reset) return Status::ConnectionReset;
        transmits.push_back(token);
        return Status::Success;
    }

    Status Receive(efi::Tcp4IoToken* token) {
        if (!config) return Status::NotStarted;
        if (state == State::Closed || state == State::Connecting) return Status::NotStarted;
        if (state == State::Reset) return Status::ConnectionReset;
        receives.push_back(token);
        return Status::Success;
    }

    Status Close(efi::Tcp4CloseToken* token) {
        if (!config) return Status::NotStarted;
        // Waiting tokens complete as aborted before the close token succeeds. The configuration
        // stays, so the instance can connect again without a new Configure.
        Abort();
        state = State::Closed;
        Complete(token->completion, Status::Success);
        return Status::Success;
    }

    Status Poll() {
        Current().program.Spin(kPollsPerMillisecond);
        if (!config) return Status::NotStarted;
        if (state == State::Connecting) PollConnect();
        while (!transmits.empty()) {
            efi::Tcp4IoToken* token = transmits.front();
            transmits.pop_front();
            if (state == State::PeerClosed) {
                state = State::Reset;  // the server answers what it no longer reads with a reset
                Complete(token->completion, Status::ConnectionReset);
                continue;
            }
            Take(Gather(&token->transmit->fragment, token->transmit->fragmentCount));
            Complete(token->completion, Status::Success);
        }
        // A waiting receive is served when there is data, or when the connection is no longer
        // established and so has an ending to report. On an open connection without data it stays
        // queued, and a stalled server leaves it queued for good.
        while (!receives.empty() && (!outbox.empty() || state != State::Established) && !stalled) {
            // The gap holds back data only; the end of the connection is reported without a wait.
            if (!outbox.empty() && Current().events.Now() < nextSegmentDue) break;
            nextSegmentDue = Current().events.Now() + gap * efi::kTimerUnitsPerMillisecond;
            efi::Tcp4IoToken* token = receives.front();
            receives.pop_front();
            // All data was handed out before, so the client sees the end of the stream only after
            // the last byte.
            if (outbox.empty()) {
                Complete(token->completion, state == State::Reset ? Status::ConnectionReset : Status::ConnectionFin);
                continue;
            }
            Bytes& segment = outbox.front();
            efi::Tcp4ReceiveData& data = *token->receive;
            // A buffer smaller than the segment takes what fits and the rest stays at the front:
            // 1460 bytes into a buffer of 1000 arrive as 1000 and 460, the second part again after
            // the gap. A larger buffer never gets two segments at once.
            const size_t count = std::min<size_t>(segment.size(), data.fragment.length);
            std::copy_n(segment.begin(), count, static_cast<uint8_t*>(data.fragment.buffer));
            segment.erase(segment.begin(), segment.begin() + count);
            if (segment.empty()) outbox.pop_front();
            data.dataLength = data.fragment.length = uint32_t(count);
            if (outbox.empty() && closeWhenSent) state = State::PeerClosed;
            Complete(token->completion, Status::Success);
        }
        return Status::Success;
    }

    // A missing link, a missing script and a wrong address or port all look the same to the
    // client: nothing happens until the timeout. As a connection needs the web script, Take can
    // call it without a check of its own.
    void PollConnect() {
        const auto& point = config->accessPoint;
        if (adapter.link && adapter.web && point.remoteAddress == adapter.webAddress && point.remotePort == kWebPort) {
            state = State::Established;
            ++adapter.connections;
            // The exchange clears the pending token before its event is signalled, so a client
            // that reacts to the event finds no connect in progress.
            Complete(*std::exchange(connecting, nullptr), Status::Success);
        } else if (Current().events.Now() >= connectDue) {
            state = State::Closed;
            Complete(*std::exchange(connecting, nullptr), Status::Timeout);
        }
    }

    void Take(const Bytes& bytes) {
        request.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Text is collected across transmits until an empty line ends a head, so a request sent in
        // pieces is answered once, when its last piece arrives. Several heads in one transmit are
        // answered in turn.
        for (size_t end; (end = request.find("\r\n\r\n")) != std::string::npos;) {
            const std::string head = request.substr(0, end + 4);
            request.erase(0, end + 4);
            adapter.webRequests.push_back(head);
            WebReply reply = adapter.web(head);
            for (Bytes& segment : reply.segments) outbox.push_back(std::move(segment));
            closeWhenSent = reply.close;
            stalled = reply.stall;
            gap = reply.gapMilliseconds;
            // The first segment waits too: with a gap of 50 it is due 50 ms after the request.
            nextSegmentDue = Current().events.Now() + gap * efi::kTimerUnitsPerMillisecond;
            // Poll notices the close only after it has sent the last segment, so a reply without
            // segments must close here.
            if (reply.close && outbox.empty()) state = State::PeerClosed;
        }
    }

    void Abort() {
        if (connecting) Complete(*std::exchange(connecting, nullptr), Status::Aborted);
        for (auto* queue : {&transmits, &receives}) {
            for (efi::Tcp4IoToken* token : *queue) Complete(token->completion, Status::Aborted);
            queue->clear();
        }
    }

    NetworkAdapter& adapter;
    efi::Handle handle = nullptr;
    fake::Bound<efi::Tcp4Protocol, TcpChild> protocol{this};
    std::optional<efi::Tcp4ConfigData> config;
    State state = State::Closed;
    efi::CompletionToken* connecting = nullptr;
    uint64_t connectDue = 0;
    std::deque<efi::Tcp4IoToken*> transmits;
    std::deque<efi::Tcp4IoToken*> receives;
    std::string request;
    std::deque<Bytes> outbox;
    bool closeWhenSent = false;
    bool stalled = false;
    uint64_t gap = 0;
    uint64_t nextSegmentDue = 0;
};

// DHCP4 -----------------------------------------------------------------------------------------------------------

struct NetworkAdapter::DhcpChild {
    using Protocol = efi::Dhcp4Protocol;

    explicit DhcpChild(NetworkAdapter& owner) : adapter(owner) {
        protocol.GetModeData = Thunk<&DhcpChild::GetModeData>::Member;
        protocol.Configure = Thunk<&DhcpChild::Configure>::Member;
        protocol.Start = Thunk<&DhcpChild::Start>::Member;
        protocol.Stop = Thunk<&DhcpChild::Stop>::Member;
    }

    Status GetModeData(efi::Dhcp4ModeData* mode) {
        *mode = {};
        mode->state =
            adapter.held_ ? efi::Dhcp4State::Bound : (configured ? efi::Dhcp4State::Init : efi::Dhcp4State::Stopped);
        // The lease belongs to the adapter and not to the child, as the platform's driver would
        // hold it. A new child therefore reports Bound at once if an earlier one got the lease,
        // even before it is configured.
        if (adapter.held_) {
            mode->clientAddress = adapter.held_->client;
            mode->subnetMask = adapter.held_->mask;
            mode->routerAddress = adapter.held_->router;
        }
        return Status::Success;
    }

    Status Configure(efi::Dhcp4ConfigData* data) {
        configured = data != nullptr;
        if (data) requestedOptions = data->optionCount;
        return Status::Success;
    }

    Status Start(efi::Event done) {
        if (!configured) return Status::NotStarted;
        completion = done;
        Current().boot.CreateEvent(efi::kEventTimer | efi::kEventNotifySignal, efi::Tpl::Callback, Answer, this,
                                   &timer);
        Current().boot.SetTimer(timer, efi::TimerDelay::Relative,
                                adapter.dhcpMilliseconds * efi::kTimerUnitsPerMillisecond);
        return Status::Success;
    }

    Status Stop() {
        Abort();
        return Status::Success;
    }

    static void Answer(efi::Event, void* context) {
        auto& child = *static_cast<DhcpChild*>(context);
        // Link and lease are looked at when the timer fires, not at Start, so a test can change
        // them in between. Without either, the event is never signalled and the client must run
        // into its own timeout.
        if (!child.adapter.link || !child.adapter.lease) return;
        // Held before the signal, so that a client which asks for the mode data on the event finds
        // the lease.
        child.adapter.held_ = child.adapter.lease;
        Current().boot.SignalEvent(child.completion);
    }

    void Abort() {
        // The exchange makes a second call harmless, as when a client stops the child and then
        // destroys it. The client's event is not signalled, and a lease already held stays.
        if (timer) Current().boot.CloseEvent(std::exchange(timer, nullptr));
    }

    NetworkAdapter& adapter;
    efi::Handle handle = nullptr;
    fake::Bound<efi::Dhcp4Protocol, DhcpChild> protocol{this};
    bool configured = false;
    uint32_t requestedOptions = 0;
    efi::Event completion = nullptr;
    efi::Event timer = nullptr;
};

// The adapter -----------------------------------------------------------------------------------------------------

NetworkAdapter::NetworkAdapter(DevicePath devicePath) : path(std::move(devicePath)) {}

// Defined here because the header only declares the child and binding types, and destroying their
// lists and pointers needs them complete.
NetworkAdapter::~NetworkAdapter() = default;

void NetworkAdapter::Install() {
    // The bindings keep the addresses of the adapter and its lists, so the adapter must stay where
    // it is from here on.
    udpBinding_ = std::make_unique<Binding<UdpChild>>(this, &udp_);
    tcpBinding_ = std::make_unique<Binding<TcpChild>>(this, &tcp_);
    dhcpBinding_ = std::make_unique<Binding<DhcpChild>>(this, &dhcp_);
    InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()));
    InstallProtocol(handle, efi::Udp4Protocol::kServiceGuid,
                    static_cast<efi::ServiceBindingProtocol*>(udpBinding_.get()));
    InstallProtocol(handle, efi::Tcp4Protocol::kServiceGuid,
                    static_cast<efi::ServiceBindingProtocol*>(tcpBinding_.get()));
    InstallProtocol(handle, efi::Dhcp4Protocol::kServiceGuid,
                    static_cast<efi::ServiceBindingProtocol*>(dhcpBinding_.get()));
}

}  // namespace ovani::fake
