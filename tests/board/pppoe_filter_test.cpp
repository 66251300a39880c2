// The board's PPPoE filter under a simple network adapter: IPv4 leaves only inside session frames while the session
// record is valid, ARP is answered on the spot, and the concentrator's session frames arrive as plain IPv4.
#include <gtest/gtest.h>

#include <deque>

#include "board/network/pppoe_filter.h"
#include "platform/base/protocols.h"
#include "platform/uefi/simple_network.h"
#include "tests/fake/firmware.h"

namespace ovani::board {
namespace {

constexpr uint8_t kOwn[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr uint8_t kAc[6] = {0x02, 0x00, 0x00, 0xAC, 0x00, 0x01};

OvaniPppoeData Session(uint8_t valid = 1) {
    OvaniPppoeData session{};
    session.valid = valid;
    std::copy(std::begin(kOwn), std::end(kOwn), session.ownMac);
    std::copy(std::begin(kAc), std::end(kAc), session.acMac);
    session.etherType = OvaniPppoeData::kSessionEtherType;
    session.versionType = OvaniPppoeData::kVersionType;
    session.sessionId[0] = 0x12;
    session.sessionId[1] = 0x34;
    session.pppProtocol = OvaniPppoeData::kIpv4Protocol;
    return session;
}

Bytes Ethernet(ByteSpan destination, ByteSpan source, uint16_t type, ByteSpan payload) {
    ByteWriter frame;
    frame.Append(destination).Append(source).U16BigEndian(type).Append(payload);
    return frame.Take();
}

/// A 24-byte IPv4 packet: a 20-byte header whose total length says 24, then four bytes of data.
Bytes Ipv4() {
    Bytes packet{0x45, 0, 0, 24, 0, 1, 0, 0, 64, 17, 0, 0, 100, 64, 1, 2, 8, 8, 4, 4, 'd', 'a', 't', 'a'};
    return packet;
}

Bytes ArpRequest(const uint8_t (&targetIp)[4]) {
    ByteWriter arp;
    arp.U16BigEndian(1).U16BigEndian(0x0800).U8(6).U8(4).U16BigEndian(1);
    arp.Append(kOwn).Append(Bytes{100, 64, 1, 2}).Append(Bytes(6, 0)).Append(targetIp);
    return Ethernet(Bytes(6, 0xFF), kOwn, 0x0806, arp.View());
}

Bytes SessionFrame(uint16_t sessionId, ByteSpan ppp, ByteSpan from = kAc) {
    ByteWriter payload;
    payload.U8(0x11).U8(0).U16BigEndian(sessionId).U16BigEndian(static_cast<uint16_t>(ppp.size())).Append(ppp);
    return Ethernet(kOwn, from, 0x8864, payload.View());
}

TEST(PppoeFilter, WrapsIpv4AndAnswersArpOnlyWhileTheSessionIsValid) {
    Bytes padded = Ethernet(kAc, kOwn, 0x0800, Ipv4());
    padded.resize(padded.size() + 8, 0);  // padding after the packet stays behind
    const OutgoingFrame wrapped = FilterOutgoing(Session(), padded);
    ASSERT_EQ(wrapped.kind, OutgoingFrame::Kind::Wrapped);
    ByteWriter ppp;
    ppp.U16BigEndian(0x0021).Append(Ipv4());
    Bytes expected = SessionFrame(0x1234, ppp.View());
    std::copy(std::begin(kAc), std::end(kAc), expected.begin());
    std::copy(std::begin(kOwn), std::end(kOwn), expected.begin() + 6);
    EXPECT_EQ(wrapped.frame, expected);

    const OutgoingFrame answer = FilterOutgoing(Session(), ArpRequest({100, 64, 0, 1}));
    ASSERT_EQ(answer.kind, OutgoingFrame::Kind::Answered);
    ByteWriter reply;
    reply.U16BigEndian(1).U16BigEndian(0x0800).U8(6).U8(4).U16BigEndian(2);
    reply.Append(kAc).Append(Bytes{100, 64, 0, 1}).Append(kOwn).Append(Bytes{100, 64, 1, 2});
    EXPECT_EQ(answer.frame, Ethernet(kOwn, kAc, 0x0806, reply.View()));

    // A probe for a free address finds none taken.
    Bytes probe = ArpRequest({100, 64, 1, 2});
    std::fill_n(probe.begin() + 14 + 14, 4, 0);
    EXPECT_EQ(FilterOutgoing(Session(), probe).kind, OutgoingFrame::Kind::Dropped);

    // No session: everything passes as it is; the driver's own PPPoE frames always do.
    EXPECT_EQ(FilterOutgoing(Session(0), padded).kind, OutgoingFrame::Kind::Unchanged);
    EXPECT_EQ(FilterOutgoing(Session(0), ArpRequest({1, 2, 3, 4})).kind, OutgoingFrame::Kind::Unchanged);
    EXPECT_EQ(FilterOutgoing(Session(), Ethernet(kAc, kOwn, 0x8864, Bytes(10, 0))).kind,
              OutgoingFrame::Kind::Unchanged);
}

TEST(PppoeFilter, UnwrapsOnlyIpv4OfItsOwnSession) {
    ByteWriter ppp;
    ppp.U16BigEndian(0x0021).Append(Ipv4());
    const auto plain = FilterIncoming(Session(), SessionFrame(0x1234, ppp.View()));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, Ethernet(kOwn, kAc, 0x0800, Ipv4()));
    ByteWriter compressed;
    compressed.U8(0x21).Append(Ipv4());
    EXPECT_EQ(FilterIncoming(Session(), SessionFrame(0x1234, compressed.View())), plain);

    ByteWriter lcp;
    lcp.U16BigEndian(0xC021).Append(Bytes{9, 1, 0, 8, 0, 0, 0, 0});
    const uint8_t stranger[6] = {2, 0, 0, 0, 0, 9};
    EXPECT_FALSE(FilterIncoming(Session(), SessionFrame(0x1234, lcp.View())));
    EXPECT_FALSE(FilterIncoming(Session(), SessionFrame(0x4321, ppp.View())));
    EXPECT_FALSE(FilterIncoming(Session(), SessionFrame(0x1234, ppp.View(), stranger)));
    EXPECT_FALSE(FilterIncoming(Session(0), SessionFrame(0x1234, ppp.View())));
    Bytes cut = SessionFrame(0x1234, ppp.View());
    cut.resize(cut.size() - 5);
    EXPECT_FALSE(FilterIncoming(Session(), cut));
}

/// An adapter that records what it sends and hands out queued frames.
struct Adapter {
    static inline std::vector<Bytes> sent;
    static inline std::deque<void*> done;
    static inline std::deque<Bytes> arriving;

    efi::SimpleNetworkMode mode{};
    efi::SimpleNetworkProtocol snp{};

    Adapter() {
        snp.mode = &mode;
        snp.Transmit = [](efi::SimpleNetworkProtocol*, size_t header, size_t size, void* buffer, efi::MacAddress*,
                          efi::MacAddress*, uint16_t*) {
            EXPECT_EQ(header, 0U);
            sent.push_back(ToBytes(AsBytes(buffer, size)));
            done.push_back(buffer);
            return Status::Success;
        };
        snp.GetStatus = [](efi::SimpleNetworkProtocol*, uint32_t* interrupts, void** buffer) {
            if (interrupts) *interrupts = 0;
            *buffer = nullptr;
            if (!done.empty()) {
                *buffer = done.front();
                done.pop_front();
            }
            return Status::Success;
        };
        snp.Receive = [](efi::SimpleNetworkProtocol*, size_t* header, size_t* size, void* buffer, efi::MacAddress*,
                         efi::MacAddress*, uint16_t*) {
            if (arriving.empty()) return Status::NotReady;
            std::memcpy(buffer, arriving.front().data(), arriving.front().size());
            *size = arriving.front().size();
            *header = 14;
            arriving.pop_front();
            return Status::Success;
        };
    }
};

TEST(PppoeFilter, StandsBetweenTheStackAndTheAdapter) {
    fake::PowerOn();
    Adapter adapter;
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, adapter.snp), Status::Success);
    InstallPppoeFilter();
    static OvaniPppoeData record = Session();
    ASSERT_EQ(InstallProtocol(handle, OvaniPppoeData::kGuid, &record), Status::Success);

    // The stack's IPv4 frame leaves wrapped, and its own buffer comes back as sent.
    Bytes frame = Ethernet(kAc, kOwn, 0x0800, Ipv4());
    ASSERT_EQ(adapter.snp.Transmit(&adapter.snp, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr),
              Status::Success);
    ASSERT_EQ(Adapter::sent.size(), 1U);
    EXPECT_EQ(Adapter::sent[0][12], 0x88);
    EXPECT_EQ(Adapter::sent[0][13], 0x64);
    void* returned = nullptr;
    uint32_t interrupts = 0;
    ASSERT_EQ(adapter.snp.GetStatus(&adapter.snp, &interrupts, &returned), Status::Success);
    EXPECT_EQ(returned, frame.data());

    // An ARP request is never sent: its answer is received, and its buffer is reported sent.
    Bytes arp = ArpRequest({100, 64, 0, 1});
    ASSERT_EQ(adapter.snp.Transmit(&adapter.snp, 0, arp.size(), arp.data(), nullptr, nullptr, nullptr),
              Status::Success);
    EXPECT_EQ(Adapter::sent.size(), 1U);
    ASSERT_EQ(adapter.snp.GetStatus(&adapter.snp, &interrupts, &returned), Status::Success);
    EXPECT_EQ(returned, arp.data());
    EXPECT_TRUE(interrupts & efi::SimpleNetworkProtocol::kReceiveInterrupt);
    uint8_t buffer[1514];
    size_t size = sizeof buffer;
    size_t header = 0;
    uint16_t protocol = 0;
    ASSERT_EQ(adapter.snp.Receive(&adapter.snp, &header, &size, buffer, nullptr, nullptr, &protocol), Status::Success);
    EXPECT_EQ(protocol, 0x0806);
    EXPECT_EQ(size, 42U);

    // The concentrator's IPv4 arrives plain.
    ByteWriter ppp;
    ppp.U16BigEndian(0x0021).Append(Ipv4());
    Adapter::arriving.push_back(SessionFrame(0x1234, ppp.View()));
    size = sizeof buffer;
    ASSERT_EQ(adapter.snp.Receive(&adapter.snp, &header, &size, buffer, nullptr, nullptr, &protocol), Status::Success);
    EXPECT_EQ(ToBytes(AsBytes(buffer, size)), Ethernet(kOwn, kAc, 0x0800, Ipv4()));
    EXPECT_EQ(protocol, 0x0800);

    // Once the session has ended, bare frames go out as the stack made them.
    record.valid = 0;
    ASSERT_EQ(adapter.snp.Transmit(&adapter.snp, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr),
              Status::Success);
    EXPECT_EQ(Adapter::sent.back(), frame);
}

}  // namespace
}  // namespace ovani::board
