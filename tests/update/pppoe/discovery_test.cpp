// PPPoE discovery against a scripted concentrator: what goes out, which offers and confirmations are taken, and
// how an unanswered step ends.
#include <gtest/gtest.h>

#include "tests/fake/firmware.h"
#include "tests/update/pppoe/scripted_peer.h"

namespace ovani::net::pppoe::testing {
namespace {

constexpr MacAddress kOtherMac{0x02, 0x00, 0x00, 0xAC, 0x00, 0x99};

std::optional<Bytes> TagValue(const Frame& frame, TagType type) {
    const auto tags = ReadTags(frame.payload).value();
    for (const Tag& tag : tags) {
        if (tag.type == type) return ToBytes(tag.value);
    }
    return std::nullopt;
}

TEST(PppoeDiscovery, AsksForTheServiceAndEchoesTheCookieToTheChosenConcentrator) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.client.StartDiscovery();
    const Frame padi = peer.LastFrame();
    EXPECT_EQ(padi.destination, kBroadcast);
    EXPECT_EQ(padi.code, Code::Padi);
    EXPECT_EQ(TagValue(padi, TagType::ServiceName), Text("BIOS"));
    const Bytes padiUniq = peer.LastHostUniq();
    ASSERT_EQ(padiUniq.size(), 4U);

    const Bytes cookie{1, 2, 3, 4, 5, 6, 7, 8};
    peer.SendDiscovery(Code::Pado, 0,
                       Tags({{TagType::ServiceName, Text("BIOS")},
                             {TagType::AcName, Text("ac")},
                             {TagType::AcCookie, cookie},
                             {TagType::HostUniq, padiUniq}}));
    const Frame padr = peer.LastFrame();
    EXPECT_EQ(padr.code, Code::Padr);
    EXPECT_EQ(padr.destination, kAcMac);
    EXPECT_EQ(TagValue(padr, TagType::AcCookie), cookie);
    EXPECT_NE(peer.LastHostUniq(), padiUniq);
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::PadrSent);

    // A second offer finds the choice made; a confirmation from another concentrator is not ours.
    peer.SendDiscovery(Code::Pado, 0, Tags({{TagType::AcName, Text("ac2")}, {TagType::HostUniq, peer.LastHostUniq()}}),
                       kOtherMac);
    peer.SendDiscovery(Code::Pads, kSessionId,
                       Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, peer.LastHostUniq()}}),
                       kOtherMac);
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::PadrSent);
    EXPECT_EQ(peer.client.GetDiscovery().Concentrator(), kAcMac);

    peer.SendDiscovery(Code::Pads, kSessionId,
                       Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, peer.LastHostUniq()}}));
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::Session);
    EXPECT_EQ(peer.client.GetDiscovery().SessionId(), kSessionId);
}

TEST(PppoeDiscovery, DropsOffersThatFailACheck) {
    struct Case {
        const char* what;
        std::function<Bytes(const Bytes& uniq)> tags;
        uint16_t sessionId = 0;
        const char* logged;
    };
    const Case cases[] = {
        {"Host-Uniq of 8 bytes",
         [](const Bytes&) {
             return Tags({{TagType::ServiceName, Text("BIOS")},
                          {TagType::AcName, Text("ac")},
                          {TagType::HostUniq, Bytes(8, 1)}});
         },
         0, "Host-Uniq tag has wrong length: 8\n"},
        {"no AC-Name",
         [](const Bytes& uniq) {
             return Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, uniq}});
         },
         0, "ACName == NULL\n"},
        {"an error tag",
         [](const Bytes& uniq) {
             return Tags({{TagType::ServiceName, Text("BIOS")},
                          {TagType::AcName, Text("ac")},
                          {TagType::GenericError, {}},
                          {TagType::HostUniq, uniq}});
         },
         0, "ERROR Type\n"},
        {"another Host-Uniq",
         [](const Bytes&) {
             return Tags({{TagType::ServiceName, Text("BIOS")},
                          {TagType::AcName, Text("ac")},
                          {TagType::HostUniq, {9, 9, 9, 9}}});
         },
         0, "HostUniq does not match"},
        {"another service",
         [](const Bytes& uniq) {
             return Tags(
                 {{TagType::ServiceName, Text("OTHER")}, {TagType::AcName, Text("ac")}, {TagType::HostUniq, uniq}});
         },
         0, "CheckPassFlag = 0\n"},
        {"a session id",
         [](const Bytes& uniq) {
             return Tags(
                 {{TagType::ServiceName, Text("BIOS")}, {TagType::AcName, Text("ac")}, {TagType::HostUniq, uniq}});
         },
         7, "PADO with nonzero session id\n"},
        {"a tag running past the payload",
         [](const Bytes& uniq) {
             Bytes tags = Tags({{TagType::AcName, Text("ac")}, {TagType::HostUniq, uniq}});
             tags.push_back(0x01);
             tags.push_back(0x01);
             tags.push_back(0x00);
             tags.push_back(0x20);
             return tags;
         },
         0, "Tags is Invalid\n"},
    };
    for (const Case& test : cases) {
        fake::Firmware& firmware = fake::PowerOn();
        ScriptedPeer peer;
        peer.client.StartDiscovery();
        peer.SendDiscovery(Code::Pado, test.sessionId, test.tags(peer.LastHostUniq()));
        EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::PadiSent) << test.what;
        EXPECT_EQ(peer.Count(Code::Padr), 0U) << test.what;
        EXPECT_NE(firmware.debugLog.find(test.logged), std::string::npos) << test.what << "\n" << firmware.debugLog;
    }
}

TEST(PppoeDiscovery, AnUnansweredStepIsSentSixTimesAndFailsAtTheSeventhTick) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.client.StartDiscovery();
    peer.Ticks(5);
    EXPECT_EQ(peer.Count(Code::Padi), 6U);
    EXPECT_FALSE(peer.client.GetDiscovery().HasFailed());
    peer.Ticks(1);
    EXPECT_EQ(peer.Count(Code::Padi), 6U);
    EXPECT_TRUE(peer.client.GetDiscovery().HasFailed());
    EXPECT_EQ(peer.client.GetFailure(), Failure::Discovery);
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::Idle);

    // The same for a PADR that is never confirmed; a new discovery starts clean.
    peer.client.StartDiscovery();
    peer.Offer();
    EXPECT_FALSE(peer.client.GetDiscovery().HasFailed());
    peer.Ticks(6);
    EXPECT_EQ(peer.Count(Code::Padr), 6U);
    EXPECT_EQ(peer.client.GetFailure(), Failure::Discovery);
}

TEST(PppoeDiscovery, AConfirmationOfAnotherServiceIsEndedAtOnce) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.client.StartDiscovery();
    peer.Offer();
    peer.SendDiscovery(Code::Pads, kSessionId,
                       Tags({{TagType::ServiceName, Text("ISP")}, {TagType::HostUniq, peer.LastHostUniq()}}));
    EXPECT_EQ(peer.LastFrame().code, Code::Padt);
    EXPECT_EQ(peer.LastFrame().sessionId, kSessionId);
    EXPECT_EQ(peer.client.GetFailure(), Failure::Discovery);
}

TEST(PppoeDiscovery, OnlyTheConcentratorEndsTheSession) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.GrantSession();
    peer.SendDiscovery(Code::Padt, kSessionId, {}, kOtherMac);
    peer.SendDiscovery(Code::Padt, kSessionId + 1, {});
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::Session);
    peer.SendDiscovery(Code::Padt, kSessionId, {});
    EXPECT_EQ(peer.client.GetDiscovery().State(), DiscoveryState::PadtReceived);
    EXPECT_EQ(peer.client.GetFailure(), Failure::Discovery);
}

TEST(PppoeDiscovery, LeavesOutACookieThatWouldOverfillThePadr) {
    fake::PowerOn();
    ScriptedPeer peer;
    peer.client.StartDiscovery();
    peer.Offer(Tags({{TagType::AcCookie, Bytes(1470, 0xCC)}}));
    EXPECT_EQ(peer.LastFrame().code, Code::Padr);
    EXPECT_FALSE(TagValue(peer.LastFrame(), TagType::AcCookie));
    EXPECT_LE(peer.LastFrame().payload.size(), kMaxDiscoveryPayload);
}

TEST(PppoeDiscovery, RefusesFramesWhoseHeaderLies) {
    // Payload length past the received bytes, and another version.
    Bytes frame = BuildFrame(kOwnMac, kAcMac, kDiscoveryEtherType, Code::Pado, 0, Bytes(10, 0));
    EXPECT_TRUE(ReadFrame(frame));
    frame[19] = 11;
    EXPECT_FALSE(ReadFrame(frame));
    frame[19] = 10;
    frame[14] = 0x21;
    EXPECT_FALSE(ReadFrame(frame));
    // Ethernet padding after the payload is not part of it.
    Bytes padded = BuildFrame(kOwnMac, kAcMac, kSessionEtherType, Code::Session, 1, Bytes{0xC0, 0x21});
    padded.resize(60);
    EXPECT_EQ(ReadFrame(padded)->payload.size(), 2U);
}

}  // namespace
}  // namespace ovani::net::pppoe::testing
