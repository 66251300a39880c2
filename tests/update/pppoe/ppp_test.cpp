// The PPP client inside a session against a scripted server that drops, repeats, Naks and rejects, offers EAP and
// compression, and sends echo requests.
#include <gtest/gtest.h>
#include <mbedtls/md5.h>

#include "platform/base/format.h"
#include "tests/fake/firmware.h"
#include "tests/update/pppoe/scripted_peer.h"

namespace ovani::net::pppoe::testing {
namespace {

constexpr uint8_t kRequest = 1, kAck = 2, kNak = 3, kReject = 4, kTerminateRequest = 5, kCodeReject = 7,
                  kProtocolReject = 8, kEchoRequest = 9, kEchoReply = 10;
constexpr uint8_t kMru = 1, kAuth = 3, kQuality = 4, kMagic = 5, kPfc = 7, kAcfc = 8;

const Bytes kOwnRequest = Options({{kMru, {0x05, 0xD4}}, {kMagic, {0x1A, 0x2B, 0x3C, 0x4D}}});

Bytes Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return {a, b, c, d}; }

TEST(PppLcp, AsksForItsMruAndMagicAndTakesTheServersOptions) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.GrantSession();
    peer.client.StartSession();
    const auto request = peer.LastSent(Protocol::Lcp);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->code, kRequest);
    EXPECT_EQ(request->data, kOwnRequest);

    // MRU, magic, CHAP with MD5 and both compressions are taken as they stand.
    const Bytes offered =
        Options({{kMru, {0x05, 0xC8}}, {kMagic, {1, 2, 3, 4}}, {kAuth, {0xC2, 0x23, 0x05}}, {kPfc, {}}, {kAcfc, {}}});
    peer.SendControl(Protocol::Lcp, kRequest, 0x31, offered);
    const auto ack = peer.LastSent(Protocol::Lcp);
    EXPECT_EQ(ack->code, kAck);
    EXPECT_EQ(ack->identifier, 0x31);
    EXPECT_EQ(ack->data, offered);
    EXPECT_EQ(peer.client.GetLcp().PeerMru(), 1480);
    EXPECT_EQ(peer.client.GetLcp().Auth(), AuthChoice::Chap);

    // An Ack of an older identifier or of other options is not the answer to our request.
    peer.SendControl(Protocol::Lcp, kAck, request->identifier + 1, request->data);
    peer.SendControl(Protocol::Lcp, kAck, request->identifier, Options({{kMru, {0x05, 0xD4}}}));
    EXPECT_EQ(peer.client.GetLcp().State(), PppState::AckSent);
    peer.SendControl(Protocol::Lcp, kAck, request->identifier, request->data);
    EXPECT_TRUE(peer.client.GetLcp().IsOpened());
    EXPECT_EQ(peer.client.Phase(), PppPhase::Authenticate);
}

TEST(PppLcp, SuggestsWhatItCanDoForOptionsItCannot) {
    struct Case {
        const char* what;
        Bytes offered;
        uint8_t reply;
        Bytes answer;
    };
    const Case cases[] = {
        {"EAP", Options({{kAuth, {0xC2, 0x27}}}), kNak, Options({{kAuth, {0xC0, 0x23}}})},
        {"CHAP with another algorithm", Options({{kAuth, {0xC2, 0x23, 0x80}}}), kNak,
         Options({{kAuth, {0xC2, 0x23, 0x05}}})},
        {"our own magic number", Options({{kMagic, {0x1A, 0x2B, 0x3C, 0x4D}}}), kNak,
         Options({{kMagic, {0x1A, 0x2B, 0x3C, 0x4D}}})},
        {"quality protocol beside EAP", Options({{kQuality, {0xC0, 0x25, 0, 0, 0, 10}}, {kAuth, {0xC2, 0x27}}}),
         kReject, Options({{kQuality, {0xC0, 0x25, 0, 0, 0, 10}}})},
        {"an MRU of three bytes", Options({{kMru, {5, 0xD4, 0}}}), kReject, Options({{kMru, {5, 0xD4, 0}}})},
    };
    for (const Case& test : cases) {
        fake::PowerOn();
        ScriptedPeer peer;
        peer.GrantSession();
        peer.client.StartSession();
        peer.SendControl(Protocol::Lcp, kRequest, 0x51, test.offered);
        const auto reply = peer.LastSent(Protocol::Lcp);
        EXPECT_EQ(reply->code, test.reply) << test.what;
        EXPECT_EQ(reply->identifier, 0x51) << test.what;
        EXPECT_EQ(reply->data, test.answer) << test.what;
        EXPECT_EQ(peer.client.GetLcp().State(), PppState::ReqSent) << test.what;
        EXPECT_EQ(peer.client.GetLcp().Auth(), AuthChoice::None) << test.what;
    }
}

TEST(PppLcp, SendsItsRequestAgainAfterANakARejectOrALoss) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.GrantSession();
    peer.client.StartSession();
    auto request = *peer.LastSent(Protocol::Lcp);

    // A Nak of the MRU is taken; a Reject of the magic number drops it from the next request.
    peer.SendControl(Protocol::Lcp, kNak, request.identifier, Options({{kMru, {0x05, 0xB4}}}));
    auto next = *peer.LastSent(Protocol::Lcp);
    EXPECT_EQ(next.code, kRequest);
    EXPECT_NE(next.identifier, request.identifier);
    EXPECT_EQ(next.data, Options({{kMru, {0x05, 0xB4}}, {kMagic, {0x1A, 0x2B, 0x3C, 0x4D}}}));
    peer.SendControl(Protocol::Lcp, kReject, next.identifier, Options({{kMagic, {0x1A, 0x2B, 0x3C, 0x4D}}}));
    next = *peer.LastSent(Protocol::Lcp);
    EXPECT_EQ(next.data, Options({{kMru, {0x05, 0xB4}}}));

    // Lost requests go again every three seconds, up to ten in all; then the link has failed.
    const size_t before = peer.Sent(Protocol::Lcp).size();
    peer.Ticks(5);
    EXPECT_EQ(peer.Sent(Protocol::Lcp).size(), before);
    peer.Ticks(1);
    EXPECT_EQ(peer.Sent(Protocol::Lcp).size(), before + 1);
    peer.Ticks(6 * 12);
    EXPECT_EQ(peer.client.GetFailure(), Failure::Lcp);
    EXPECT_EQ(peer.client.GetLcp().State(), PppState::Stopped);
}

TEST(PppLcp, AnswersEchoesAndRejectsWhatItDoesNotSpeak) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.OpenLcp(Options({{kMagic, {9, 9, 9, 9}}}));

    peer.SendControl(Protocol::Lcp, kEchoRequest, 0x77, Bytes{9, 9, 9, 9, 'h', 'i'});
    auto reply = *peer.LastSent(Protocol::Lcp);
    EXPECT_EQ(reply.code, kEchoReply);
    EXPECT_EQ(reply.identifier, 0x77);
    EXPECT_EQ(reply.data, (Bytes{0x1A, 0x2B, 0x3C, 0x4D, 'h', 'i'}));

    // IPv6 and compression control are refused by protocol; an unknown LCP code by code.
    for (const uint16_t protocol : {0x0057, 0x80FD}) {
        const Bytes packet = BuildControlPacket(kRequest, 1, Options({{26, {0, 1}}}));
        peer.SendPpp(protocol, packet);
        reply = *peer.LastSent(Protocol::Lcp);
        EXPECT_EQ(reply.code, kProtocolReject);
        ByteWriter expected;
        expected.U16BigEndian(protocol).Append(packet);
        EXPECT_EQ(reply.data, ToBytes(expected.View()));
    }
    peer.SendControl(Protocol::Lcp, 42, 0x12, Bytes{1, 2});
    reply = *peer.LastSent(Protocol::Lcp);
    EXPECT_EQ(reply.code, kCodeReject);
    EXPECT_EQ(reply.data, (Bytes{42, 0x12, 0, 6, 1, 2}));
    EXPECT_TRUE(peer.client.GetLcp().IsOpened());

    // The server ending the link is acknowledged and ends the session.
    peer.SendControl(Protocol::Lcp, kTerminateRequest, 0x13, {});
    EXPECT_EQ(peer.LastSent(Protocol::Lcp)->code, 6);
    EXPECT_EQ(peer.client.GetFailure(), Failure::Lcp);
}

TEST(PppLcp, DropsPacketsWhoseLengthsDoNotAddUp) {
    fake::Firmware& firmware = fake::PowerOn();
    ScriptedPeer peer;
    peer.GrantSession();
    peer.client.StartSession();
    const size_t sent = peer.wire.frames.size();
    // A length past the frame, a length below the header, and an option of length zero.
    peer.SendPpp(0xC021, Bytes{kRequest, 1, 0x05, 0xDC, kMru, 4, 5, 0xD4});
    peer.SendPpp(0xC021, Bytes{kEchoRequest, 1, 0, 2});
    peer.SendPpp(0xC021, Bytes{kRequest, 1, 0, 8, kMru, 0, 5, 0xD4});
    // An echo request too short to hold the magic number.
    peer.SendPpp(0xC021, Bytes{kEchoRequest, 1, 0, 6, 1, 2});
    EXPECT_EQ(peer.wire.frames.size(), sent);
    EXPECT_EQ(peer.client.GetLcp().State(), PppState::ReqSent);
    EXPECT_NE(firmware.debugLog.find("with a wrong length"), std::string::npos);
}

TEST(PppPap, LogsNothingOfTheAccountAndFailsCleanlyOnANak) {
    fake::Firmware& firmware = fake::PowerOn();
    const std::string name(40, 'n');
    const std::string password = "pa55-w0rd-that-is-long-enough-for-forty";
    ScriptedPeer peer({.loginName = name, .password = password});
    peer.OpenLcp(Options({{kAuth, {0xC0, 0x23}}}));
    auto pap = *peer.LastSent(Protocol::Pap);
    ByteWriter expected;
    expected.U8(40).Append(BytesOfElements(name)).U8(static_cast<uint8_t>(password.size()));
    expected.Append(BytesOfElements(password));
    EXPECT_EQ(pap.data, ToBytes(expected.View()));

    // Lost: sent again. A Nak with another identifier is not the answer; the right one fails the session.
    peer.Ticks(6);
    const auto again = *peer.LastSent(Protocol::Pap);
    EXPECT_NE(again.identifier, pap.identifier);
    peer.SendControl(Protocol::Pap, 3, pap.identifier, {});
    EXPECT_EQ(peer.client.GetFailure(), Failure::None);
    peer.SendControl(Protocol::Pap, 3, again.identifier, Text("bad password"));
    EXPECT_EQ(peer.client.GetFailure(), Failure::Pap);
    EXPECT_EQ(peer.client.GetIpcp().State(), PppState::Initial);

    EXPECT_EQ(firmware.debugLog.find(name), std::string::npos);
    EXPECT_EQ(firmware.debugLog.find(password), std::string::npos);
    std::string hexName;
    for (const char c : name.substr(0, 8)) hexName += Format("%02x", c);
    EXPECT_EQ(firmware.debugLog.find(hexName), std::string::npos);
}

TEST(PppChap, AnswersTheChallengeWithMd5AndTakesOnlyTheMatchingVerdict) {
    fake::Firmware& firmware = fake::PowerOn();
    ScriptedPeer peer({.loginName = "user", .password = "secret"});
    // A challenge before LCP is open is not answered.
    peer.GrantSession();
    peer.client.StartSession();
    const Bytes value(20, 0xA5);
    ByteWriter challenge;
    challenge.U8(20).Append(value).Append(Text("server"));
    peer.SendControl(Protocol::Chap, 1, 7, challenge.View());
    EXPECT_FALSE(peer.LastSent(Protocol::Chap));

    const auto request = *peer.LastSent(Protocol::Lcp);
    peer.SendControl(Protocol::Lcp, kRequest, 0x40, Options({{kAuth, {0xC2, 0x23, 0x05}}}));
    peer.SendControl(Protocol::Lcp, kAck, request.identifier, request.data);
    peer.SendControl(Protocol::Chap, 1, 7, challenge.View());
    const auto response = *peer.LastSent(Protocol::Chap);
    EXPECT_EQ(response.code, 2);
    EXPECT_EQ(response.identifier, 7);
    ByteWriter hashed;
    hashed.U8(7).Append(Text("secret")).Append(value);
    uint8_t digest[16];
    mbedtls_md5(hashed.View().data(), hashed.Size(), digest);
    ByteWriter expected;
    expected.U8(16).Append(digest).Append(Text("user"));
    EXPECT_EQ(response.data, ToBytes(expected.View()));

    peer.SendControl(Protocol::Chap, 3, 8, {});
    EXPECT_EQ(peer.client.Phase(), PppPhase::Authenticate);
    peer.SendControl(Protocol::Chap, 3, 7, {});
    EXPECT_EQ(peer.client.Phase(), PppPhase::Network);
    EXPECT_EQ(peer.LastSent(Protocol::Ipcp)->code, kRequest);
    EXPECT_EQ(firmware.debugLog.find("secret"), std::string::npos);
}

TEST(PppChap, AFailureOrASilentServerEndsTheSession) {
    fake::PowerOn();
    ScriptedPeer failing;
    failing.OpenLcp(Options({{kAuth, {0xC2, 0x23, 0x05}}}));
    failing.SendControl(Protocol::Chap, 1, 3, Bytes{1, 0x42});
    failing.SendControl(Protocol::Chap, 4, 3, Text("wrong"));
    EXPECT_EQ(failing.client.GetFailure(), Failure::Chap);

    ScriptedPeer silent;
    silent.OpenLcp(Options({{kAuth, {0xC2, 0x23, 0x05}}}));
    silent.Ticks(Client::kSessionTicks);
    EXPECT_EQ(silent.client.GetFailure(), Failure::Chap);
}

TEST(PppAuth, ARenegotiationWithoutAuthenticationForgetsTheEarlierChoice) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.OpenLcp(Options({{kAuth, {0xC0, 0x23}}}));
    EXPECT_EQ(peer.client.GetLcp().Auth(), AuthChoice::Pap);
    peer.SendControl(Protocol::Lcp, kRequest, 0x41, Options({{kMru, {0x05, 0xD4}}}));
    EXPECT_EQ(peer.client.GetLcp().Auth(), AuthChoice::None);

    // A server that asks for no authentication goes straight on to IPCP.
    ScriptedPeer open;
    open.OpenLcp(Options({{kMru, {0x05, 0xD4}}}));
    EXPECT_EQ(open.client.Phase(), PppPhase::Network);
    EXPECT_EQ(open.LastSent(Protocol::Ipcp)->code, kRequest);
}

TEST(PppIpcp, TakesTheSuggestedAddressesAndNeverThePeersOwn) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.ReachNetwork();
    auto request = *peer.LastSent(Protocol::Ipcp);
    const Bytes zero = Address(0, 0, 0, 0);
    EXPECT_EQ(request.data, Options({{3, zero}, {129, zero}, {131, zero}}));

    // The server's own address and its compression offer.
    peer.SendControl(Protocol::Ipcp, kRequest, 0x21, Options({{3, Address(10, 0, 0, 1)}, {2, {0x00, 0x2D, 15, 1}}}));
    EXPECT_EQ(peer.LastSent(Protocol::Ipcp)->code, kReject);
    EXPECT_EQ(peer.LastSent(Protocol::Ipcp)->data, Options({{2, {0x00, 0x2D, 15, 1}}}));
    peer.SendControl(Protocol::Ipcp, kRequest, 0x22, Options({{3, Address(10, 0, 0, 1)}}));
    EXPECT_EQ(peer.LastSent(Protocol::Ipcp)->code, kAck);
    EXPECT_EQ(peer.client.GetIpcp().LocalAddress(), efi::Ipv4Address{});
    EXPECT_EQ(peer.client.GetIpcp().PeerAddress(), (efi::Ipv4Address{{10, 0, 0, 1}}));

    // Repeated: the Nak comes twice, and the second, answering an old request, changes nothing.
    const Bytes suggested =
        Options({{3, Address(100, 64, 1, 2)}, {129, Address(8, 8, 4, 4)}, {131, Address(1, 1, 1, 1)}});
    peer.SendControl(Protocol::Ipcp, kNak, request.identifier, suggested);
    const auto second = *peer.LastSent(Protocol::Ipcp);
    EXPECT_EQ(second.code, kRequest);
    EXPECT_EQ(second.data, suggested);
    peer.SendControl(Protocol::Ipcp, kNak, request.identifier, suggested);
    EXPECT_EQ(peer.LastSent(Protocol::Ipcp)->identifier, second.identifier);

    peer.SendControl(Protocol::Ipcp, kAck, second.identifier, second.data);
    EXPECT_TRUE(peer.client.IsUp());
    EXPECT_EQ(peer.client.GetIpcp().LocalAddress(), (efi::Ipv4Address{{100, 64, 1, 2}}));
    EXPECT_EQ(peer.client.GetIpcp().PrimaryDns(), (efi::Ipv4Address{{8, 8, 4, 4}}));
}

TEST(PppIpcp, ARejectedDnsOptionIsLeftOutAndARejectedAddressFails) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.ReachNetwork();
    auto request = *peer.LastSent(Protocol::Ipcp);
    peer.SendControl(Protocol::Ipcp, kReject, request.identifier, Options({{131, Address(0, 0, 0, 0)}}));
    request = *peer.LastSent(Protocol::Ipcp);
    EXPECT_EQ(request.data, Options({{3, Address(0, 0, 0, 0)}, {129, Address(0, 0, 0, 0)}}));
    EXPECT_EQ(request.data.size() + 4, 16U);
    peer.SendControl(Protocol::Ipcp, kReject, request.identifier, Options({{3, Address(0, 0, 0, 0)}}));
    EXPECT_EQ(peer.client.GetFailure(), Failure::Ipcp);
}

TEST(PppIpcp, IsIgnoredBeforeAuthenticationAndBoundedAfterIt) {
    fake::PowerOn();
    ScriptedPeer early;
    early.OpenLcp(Options({{kAuth, {0xC0, 0x23}}}));
    early.SendControl(Protocol::Ipcp, kRequest, 1, Options({{3, Address(10, 0, 0, 1)}}));
    EXPECT_FALSE(early.LastSent(Protocol::Ipcp));

    // A server that never answers IPCP: the requests go again, and the session ends in time.
    ScriptedPeer silent;
    silent.ReachNetwork();
    silent.Ticks(Client::kSessionTicks);
    EXPECT_GT(silent.Sent(Protocol::Ipcp).size(), 5U);
    EXPECT_EQ(silent.client.GetFailure(), Failure::Ipcp);
}

TEST(PppSession, AcceptsFramesOnlyOfItsSessionAndConcentrator) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.GrantSession();
    peer.client.StartSession();
    const uint32_t before = peer.client.SessionFrames();
    const Bytes echo = BuildControlPacket(kEchoRequest, 1, Bytes{0, 0, 0, 1});
    peer.SendPpp(0xC021, echo, kSessionId + 1);
    peer.SendPpp(0xC021, echo, kSessionId, MacAddress{2, 0, 0, 0, 0, 9});
    EXPECT_EQ(peer.client.SessionFrames(), before);
    const Bytes wrapped = peer.client.WrapIpv4(Bytes{0x45, 0, 0, 20});
    const auto frame = ReadFrame(wrapped);
    EXPECT_EQ(frame->destination, kAcMac);
    EXPECT_EQ(frame->sessionId, kSessionId);
    EXPECT_EQ(frame->payload[0], 0x00);
    EXPECT_EQ(frame->payload[1], 0x21);
}

}  // namespace
}  // namespace ovani::net::pppoe::testing
