// The connection interface on the managed network of a fake adapter, against a server that answers as a real
// concentrator does: discovery, LCP, PAP or CHAP, IPCP, the published session record, and the end.
#include <gtest/gtest.h>

#include "platform/base/protocols.h"
#include "tests/fake/devices/ethernet.h"
#include "tests/fake/firmware.h"
#include "tests/support/freed_memory.h"
#include "tests/update/pppoe/concentrator.h"
#include "tests/update/pppoe/scripted_peer.h"
#include "update/net/pppoe/connection.h"

namespace ovani::net::pppoe::testing {
namespace {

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
        Concentrator server(link.nic, auth, "s3cret-word");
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

TEST(PppoeConnection, LeavesNoCopyOfTheAccountInFreedMemory) {
    const std::string name = "someone-with-a-long-name@isp", password = "s3cret-word-of-the-account";
    for (const AuthChoice auth : {AuthChoice::Pap, AuthChoice::Chap}) {
        Connection link;
        Concentrator server(link.nic, auth, password);
        const test::FreedMemoryWatch watch({}, {name, password});
        link.firmware.Run([&] {
            ASSERT_EQ(link.Init(Account(name.c_str(), password.c_str())), Status::Success);
            ASSERT_EQ(link.Discover(), Status::Success);
            ASSERT_EQ(link.Session(), Status::Success);
            EXPECT_EQ(link.Stop(), Status::Success);
        });
        EXPECT_EQ(server.nameSeen, name);
        EXPECT_EQ(watch.Found(), 0u) << static_cast<int>(auth);
    }
}

TEST(PppoeConnection, ASecondDiscoveryOnAnArmedReceiveSaysSo) {
    Connection link;
    Concentrator server(link.nic, AuthChoice::Pap, "x");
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
        Concentrator server(link.nic, auth, "right");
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
    Concentrator server(link.nic, AuthChoice::Pap, "x");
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
