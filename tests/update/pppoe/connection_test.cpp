// The connection interface on the managed network of a fake adapter, against a server that answers as a real
// concentrator does: discovery, LCP, PAP or CHAP, IPCP, the published session record, and the end.
#include <gtest/gtest.h>
#include <mbedtls/md5.h>

#include "platform/base/protocols.h"
#include "tests/fake/devices/ethernet.h"
#include "tests/fake/firmware.h"
#include "tests/update/pppoe/scripted_peer.h"
#include "update/net/pppoe/connection.h"

namespace ovani::net::pppoe::testing {
namespace {

const Bytes kAssigned{100, 64, 1, 2};
const Bytes kDns{8, 8, 4, 4};

/// A concentrator and PPP server that follows the client wherever it is right.
class Server {
public:
    Server(fake::EthernetAdapter& nic, AuthChoice auth, std::string password)
        : nic_(nic), auth_(auth), password_(std::move(password)) {
        nic.wire = [this](ByteSpan frame) { Answer(frame); };
    }

    bool answersDiscovery = true;
    std::vector<Code> discoverySeen;
    std::string nameSeen;

private:
    void Send(uint16_t etherType, Code code, uint16_t session, ByteSpan payload) {
        nic_.Deliver(BuildFrame(kOwnMac, kAcMac, etherType, code, session, payload));
    }
    void SendControl(Protocol protocol, uint8_t code, uint8_t identifier, ByteSpan data) {
        ByteWriter payload;
        payload.U16BigEndian(static_cast<uint16_t>(protocol)).Append(BuildControlPacket(code, identifier, data));
        Send(kSessionEtherType, Code::Session, kSessionId, payload.View());
    }

    void Answer(ByteSpan bytes) {
        const Frame frame = ReadFrame(bytes).value();
        if (frame.etherType == kDiscoveryEtherType) return AnswerDiscovery(frame);
        const auto ppp = ReadPppPacket(frame.payload).value();
        const auto packet = ReadControlPacket(ppp.information).value();
        switch (static_cast<Protocol>(ppp.protocol)) {
            case Protocol::Lcp:
                return AnswerLcp(packet);
            case Protocol::Pap:
                return AnswerPap(packet);
            case Protocol::Chap:
                return AnswerChap(packet);
            case Protocol::Ipcp:
                return AnswerIpcp(packet);
            default:
                return;
        }
    }

    void AnswerDiscovery(const Frame& frame) {
        discoverySeen.push_back(frame.code);
        if (!answersDiscovery) return;
        Bytes uniq;
        const auto tags = ReadTags(frame.payload).value();
        for (const Tag& tag : tags) {
            if (tag.type == TagType::HostUniq) uniq = ToBytes(tag.value);
        }
        if (frame.code == Code::Padi) {
            Send(
                kDiscoveryEtherType, Code::Pado, 0,
                Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::AcName, Text("ac")}, {TagType::HostUniq, uniq}}));
        } else if (frame.code == Code::Padr) {
            Send(kDiscoveryEtherType, Code::Pads, kSessionId,
                 Tags({{TagType::ServiceName, Text("BIOS")}, {TagType::HostUniq, uniq}}));
        }
    }

    void AnswerLcp(const ControlPacket& packet) {
        if (packet.code == 1) {
            SendControl(Protocol::Lcp, 2, packet.identifier, packet.data);
            const Bytes auth = auth_ == AuthChoice::Pap ? Bytes{0xC0, 0x23} : Bytes{0xC2, 0x23, 0x05};
            SendControl(Protocol::Lcp, 1, 0x60, Options({{3, auth}, {5, {7, 7, 7, 7}}}));
        } else if (packet.code == 2 && auth_ == AuthChoice::Chap) {
            ByteWriter challenge;
            challenge.U8(16).Append(Bytes(16, 0x5A)).Append(Text("ac"));
            SendControl(Protocol::Chap, 1, 0x33, challenge.View());
        }
    }

    void Authenticated(bool good) {
        if (good) SendControl(Protocol::Ipcp, 1, 0x70, Options({{3, {10, 0, 0, 1}}}));
    }

    void AnswerPap(const ControlPacket& packet) {
        ByteReader reader(packet.data);
        const ByteSpan name = reader.Bytes(reader.U8());
        const ByteSpan password = reader.Bytes(reader.U8());
        nameSeen.assign(name.begin(), name.end());
        const bool good = SameBytes(password, BytesOfElements(password_));
        SendControl(Protocol::Pap, good ? 2 : 3, packet.identifier, {});
        Authenticated(good);
    }

    void AnswerChap(const ControlPacket& packet) {
        ByteWriter hashed;
        hashed.U8(packet.identifier).Append(BytesOfElements(password_)).Append(Bytes(16, 0x5A));
        uint8_t digest[16];
        mbedtls_md5(hashed.View().data(), hashed.Size(), digest);
        const bool good = SameBytes(packet.data.subspan(1, 16), digest);
        nameSeen.assign(packet.data.begin() + 17, packet.data.end());
        SendControl(Protocol::Chap, good ? 3 : 4, packet.identifier, {});
        Authenticated(good);
    }

    void AnswerIpcp(const ControlPacket& packet) {
        if (packet.code != 1) return;
        const Bytes wanted = Options({{3, kAssigned}, {129, kDns}, {131, {1, 1, 1, 1}}});
        if (SameBytes(packet.data, wanted)) return SendControl(Protocol::Ipcp, 2, packet.identifier, packet.data);
        SendControl(Protocol::Ipcp, 3, packet.identifier, wanted);
    }

    fake::EthernetAdapter& nic_;
    AuthChoice auth_;
    std::string password_;
};

PppoeConfig Account(const char* name, const char* password) {
    PppoeConfig config{};
    std::strncpy(config.loginName, name, PppoeConfig::kLoginSize - 1);
    std::strncpy(config.loginPassword, password, PppoeConfig::kLoginSize - 1);
    return config;
}

struct Connection {
    fake::Firmware& firmware = fake::PowerOn();
    fake::EthernetAdapter nic;
    PppoeProtocol protocol = MakePppoeProtocol(firmware.image);
    PppoeService* service = nullptr;
    efi::Ipv4Address address{};
    efi::Ipv4Address dns{};

    Status Init(const PppoeConfig& config) { return protocol.PPPOEInit(&protocol, nic.handle, &service, &config); }
    Status Discover() { return protocol.Discovery(&protocol, service); }
    Status Session() { return protocol.Session(&protocol, service, &address, &dns); }
    Status Stop() { return protocol.Stop(&protocol, service); }
    const OvaniPppoeData* Record() const { return LocateProtocol<OvaniPppoeData>(); }
};

TEST(PppoeConnection, BringsTheSessionUpWithPapOrChapAndPublishesItUntilStopped) {
    for (const AuthChoice auth : {AuthChoice::Pap, AuthChoice::Chap}) {
        Connection link;
        Server server(link.nic, auth, "s3cret-word");
        link.firmware.Run([&] {
            ASSERT_EQ(link.Init(Account("someone@isp", "s3cret-word")), Status::Success);
            ASSERT_EQ(link.Discover(), Status::Success);
            ASSERT_EQ(link.Session(), Status::Success);
        });
        EXPECT_EQ(server.nameSeen, "someone@isp");
        EXPECT_TRUE(SameBytes(link.address.octets, kAssigned));
        EXPECT_TRUE(SameBytes(link.dns.octets, kDns));
        const OvaniPppoeData* record = link.Record();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->valid, 1);
        EXPECT_TRUE(SameBytes(record->ownMac, kOwnMac));
        EXPECT_TRUE(SameBytes(record->acMac, kAcMac));
        EXPECT_EQ(record->etherType, 0x8864);
        EXPECT_EQ(record->versionType, 0x11);
        EXPECT_EQ(record->sessionId[0], 0x12);
        EXPECT_EQ(record->sessionId[1], 0x34);
        EXPECT_EQ(record->pppProtocol, 0x0021);

        if (auth == AuthChoice::Chap) {
            // The concentrator ends the session: the record stops carrying IPv4 at the next tick.
            link.nic.Deliver(BuildFrame(kOwnMac, kAcMac, kDiscoveryEtherType, Code::Padt, kSessionId, {}));
            link.firmware.Run([&] {
                link.nic.Pump();
                link.firmware.boot.Stall(1'000'000);
            });
            EXPECT_EQ(record->valid, 0);
        }
        link.firmware.Run([&] { EXPECT_EQ(link.Stop(), Status::Success); });
        EXPECT_EQ(record->valid, 0);
        // A session that the concentrator ended needs no PADT of ours.
        EXPECT_EQ(server.discoverySeen.back(), auth == AuthChoice::Chap ? Code::Padr : Code::Padt);
        EXPECT_EQ(link.nic.LiveChildren(), 0U);
        EXPECT_EQ(link.nic.ArmedReceives(), 0U);
        EXPECT_EQ(link.nic.UnrecycledFrames(), 0U);
        EXPECT_EQ(link.firmware.debugLog.find("s3cret-word"), std::string::npos);
        EXPECT_EQ(link.firmware.debugLog.find("someone@isp"), std::string::npos);
    }
}

TEST(PppoeConnection, ASecondDiscoveryOnAnArmedReceiveSaysSo) {
    Connection link;
    Server server(link.nic, AuthChoice::Pap, "x");
    link.firmware.Run([&] {
        ASSERT_EQ(link.Init(Account("a", "x")), Status::Success);
        ASSERT_EQ(link.Discover(), Status::Success);
        EXPECT_EQ(link.Discover(), Status::AlreadyStarted);
        EXPECT_EQ(link.Session(), Status::Success);
        EXPECT_EQ(link.Stop(), Status::Success);
    });
    EXPECT_EQ(std::count(server.discoverySeen.begin(), server.discoverySeen.end(), Code::Padi), 2);
}

TEST(PppoeConnection, AWrongPasswordFailsTheSessionCleanly) {
    for (const AuthChoice auth : {AuthChoice::Pap, AuthChoice::Chap}) {
        Connection link;
        Server server(link.nic, auth, "right");
        link.firmware.Run([&] {
            ASSERT_EQ(link.Init(Account("someone", "wrong-one")), Status::Success);
            ASSERT_EQ(link.Discover(), Status::Success);
            EXPECT_EQ(link.Session(), Status::InvalidParameter);
            EXPECT_EQ(link.Stop(), Status::Success);
        });
        const char* expected = auth == AuthChoice::Pap ? "PAP_FAIL\n" : "CHAP_FAIL\n";
        EXPECT_NE(link.firmware.debugLog.find(expected), std::string::npos);
        EXPECT_EQ(link.Record(), nullptr);
        EXPECT_EQ(link.firmware.debugLog.find("wrong-one"), std::string::npos);
    }
}

TEST(PppoeConnection, WithoutAConcentratorDiscoveryFailsAfterSixPadis) {
    Connection link;
    Server server(link.nic, AuthChoice::Pap, "x");
    server.answersDiscovery = false;
    uint64_t took = 0;
    link.firmware.Run([&] {
        ASSERT_EQ(link.Init(Account("a", "b")), Status::Success);
        const uint64_t start = link.firmware.Milliseconds();
        EXPECT_EQ(link.Discover(), Status::Unsupported);
        took = link.firmware.Milliseconds() - start;
        EXPECT_EQ(link.Session(), Status::NotReady);
        EXPECT_EQ(link.Stop(), Status::Success);
    });
    EXPECT_EQ(server.discoverySeen, std::vector<Code>(6, Code::Padi));
    EXPECT_GE(took, 2'900U);
    EXPECT_LE(took, 3'600U);
    EXPECT_NE(link.firmware.debugLog.find("Discovery fail\n"), std::string::npos);
    EXPECT_EQ(link.nic.ArmedReceives(), 0U);
}

TEST(PppoeConnection, RefusesAMissingAdapter) {
    Connection link;
    const PppoeConfig config = Account("a", "b");
    EXPECT_EQ(link.protocol.PPPOEInit(&link.protocol, nullptr, &link.service, &config), Status::Aborted);
    size_t count = 0;
    efi::Handle* adapters = nullptr;
    ASSERT_EQ(link.protocol.PPPOEDeviceHandle(&link.protocol, &count, &adapters), Status::Success);
    EXPECT_EQ(count, 1U);
    EXPECT_EQ(adapters[0], link.nic.handle);
    link.firmware.boot.FreePool(adapters);
}

}  // namespace
}  // namespace ovani::net::pppoe::testing
