#include <gmock/gmock.h>

#include <memory>

#include "include/protocols/post_services.h"
#include "include/variables/event_log.h"
#include "platform/base/strings.h"
#include "tests/fake/devices/ethernet.h"
#include "tests/fake/firmware.h"
#include "tests/update/net/dns_server.h"
#include "tests/update/net/zip_writer.h"
#include "tests/update/pppoe/concentrator.h"
#include "update/internet/connection.h"
#include "update/internet/download_progress.h"

namespace ovani {
namespace {

using net::Ipv4Address;
using test::AnswerWith;

constexpr Ipv4Address kServer{{10, 0, 2, 2}};
constexpr uint64_t kRunning = 1200;
constexpr std::string_view kModel = "Brask-M100-ORBIT";
constexpr std::string_view kIndexPath = "/firmware/index/factory/Brask-M100-ORBIT.idx";

std::string IndexOf(std::initializer_list<int> versions) {
    std::string text = "<?xml?>\r\n";
    for (const int version : versions)
        text += "<version>\t" + std::to_string(version) + "\r\n<release-date> 28/12/2026\r\n<path>\\fw\\bd\\B" +
                std::to_string(version) + ".zip\r\n";
    return text;
}

class InternetUpdateRoad : public testing::Test {
protected:
    InternetUpdateRoad() {
        net.lease = fake::Lease{};
        net.dnsAddress = kServer;
        net.dns = [this](ByteSpan query) -> std::optional<Bytes> {
            if (dnsSilent) return std::nullopt;
            auto answer = AnswerWith(query, kServer);
            if (noAddress) (*answer)[7] = 0;  // no answer records
            return answer;
        };
        uint32_t noise = 1401;  // an image that does not compress, so that the archive is as large as a real one
        for (uint8_t& byte : image) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            byte = uint8_t(noise);
        }
        archive = test::MakeZip({{"EFI\\B1401.cap", image}, {"notes.cap", Bytes(10)}});
        net.web = [this](std::string_view request) {
            if (request.starts_with("GET " + std::string(kIndexPath) + " "))
                return fake::WebFile(AsBytes(index.data(), index.size()), 500);
            if (request.starts_with("GET /fw/bd/B1401.zip ")) return fake::WebFile(archive);
            return fake::WebStatus("HTTP/1.1 404 Not Found");
        };
    }

    fake::Firmware& firmware = fake::PowerOn();
    fake::NetworkAdapter& net = firmware.AddNetworkAdapter();
    fake::Drive& stick = firmware.AddUsbDrive();
    fake::Drive& disk = firmware.AddSataDrive();
    NetworkConnection connection;
    std::string index = IndexOf({1301, 1401, 1350});
    Bytes image = Bytes(3 << 20);
    Bytes archive;
    bool dnsSilent = false;
    bool noAddress = false;

    BringUpOutcome BringUp(ConnectionMode mode = ConnectionMode::Dhcp, const FixedAddresses& fixed = {}) {
        BringUpOutcome outcome;
        firmware.Run([&] {
            ASSERT_EQ(connection.InstallProtocols(), Status::Success);
            outcome = connection.Connect(mode, fixed, ChooseUpdateServer().host);
        });
        return outcome;
    }

    std::optional<UpdateOffer> Check(NetResult& result, uint64_t running = kRunning) {
        std::optional<UpdateOffer> offer;
        firmware.Run([&] { offer = connection.CheckIndex(ChooseUpdateServer(), kModel, running, result); });
        return offer;
    }
};

TEST_F(InternetUpdateRoad, OffersTheNewestImageAndKeepsACopyOnTheStick) {
    stick.files.Put(u"B1401.cap", Bytes(image.size() + 4096, 0xEE));  // an older, longer copy
    ASSERT_EQ(BringUp().status, Status::Success);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(net.dnsQueries.size(), 1u);  // asked of the fallback server, not of the lease's
    NetResult result{};
    const auto offer = Check(result);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, 1401u);
    EXPECT_EQ(offer->name, u"B1401.zip");
    EXPECT_EQ(offer->path, "/fw/bd/B1401.zip");

    Bytes downloaded;
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), *offer); });
    EXPECT_EQ(downloaded, image);
    ASSERT_TRUE(stick.files.Find(u"B1401.cap"));
    EXPECT_EQ(*stick.files.Find(u"B1401.cap"), image);
    EXPECT_TRUE(disk.files.List().empty());  // no copy on a drive that is not a USB stick
    EXPECT_EQ(net.connections, 1u);
    EXPECT_EQ(connection.Progress().total, 0u);
}

/// What the POST services' progress box was asked to do.
std::vector<std::pair<ProgressAction, uint64_t>> progressCalls;

Status RecordProgress(ProgressAction action, const char16_t*, const char16_t*, const char16_t*, uint64_t percent,
                      void** box, AcceptedKey*) {
    progressCalls.emplace_back(action, percent);
    if (action == ProgressAction::Open) *box = &progressCalls;
    return Status::Success;
}

TEST_F(InternetUpdateRoad, ShowsTheDownloadsProgressEveryTenthOfASecond) {
    static PostServicesProtocol post{};
    post.PostProgressBox = RecordProgress;
    InstallProtocol(post);
    ASSERT_EQ(BringUp().status, Status::Success);
    NetResult result{};
    const auto offer = Check(result);
    ASSERT_TRUE(offer);
    DownloadProgressBox box;
    const size_t openEvents = firmware.events.OpenCount();
    Bytes downloaded;
    firmware.Run([&] {
        ASSERT_EQ(box.Open(u"OVANI Network", u"Downloading file from the internet...",
                           [this] { return connection.Progress(); }),
                  Status::Success);
        EXPECT_EQ(box.Open(u"", u"", {}), Status::InvalidParameter);
        downloaded = connection.Download(ChooseUpdateServer(), *offer);
        EXPECT_EQ(box.Close(), Status::Success);
        EXPECT_EQ(box.Close(), Status::InvalidParameter);
    });
    EXPECT_EQ(downloaded, image);
    ASSERT_GE(progressCalls.size(), 4u);
    EXPECT_EQ(progressCalls.front().first, ProgressAction::Open);
    EXPECT_EQ(progressCalls.back().first, ProgressAction::Close);
    uint64_t last = 0;
    for (size_t i = 1; i + 1 < progressCalls.size(); ++i) {
        EXPECT_EQ(progressCalls[i].first, ProgressAction::Update);
        EXPECT_GE(progressCalls[i].second, last);
        last = progressCalls[i].second;
    }
    EXPECT_LE(last, 100u);
    EXPECT_EQ(firmware.events.OpenCount(), openEvents);  // no timer outlives the box
}

TEST_F(InternetUpdateRoad, SaysUpToDateAndKeepsTheConnection) {
    ASSERT_EQ(BringUp().status, Status::Success);
    for (const uint64_t running : {1401, 1500}) {
        NetResult result{};
        EXPECT_FALSE(Check(result, running));
        EXPECT_EQ(result, NetResult::UpToDate);
    }
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(net.connections, 1u);
}

TEST_F(InternetUpdateRoad, UsesTheReleaseFolderOutsideTheFactory) {
    firmware.variables.Put(u"FTMActiveFlag", kSetupHistoryGuid, Bytes{0});
    EXPECT_EQ(ChooseUpdateServer().host, "update.ovani.test");
    EXPECT_EQ(ChooseUpdateServer().folder, "/release/");
    firmware.variables.Put(u"FTMActiveFlag", kSetupHistoryGuid, Bytes{1});
    EXPECT_EQ(ChooseUpdateServer().host, "factory.ovani.test");
}

TEST_F(InternetUpdateRoad, EachFailureEndsInItsResultAndASecondTryWorks) {
    net.link = false;
    const uint64_t start = firmware.Milliseconds();
    BringUpOutcome outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::LinkNotFound);
    EXPECT_EQ(outcome.statusLine, "ovanicable->Start = EFI_TIMEOUT");
    EXPECT_LT(firmware.Milliseconds() - start, 12'000u);
    connection.TearDown();

    net.link = true;
    noAddress = true;  // the server knows the name, but has no IPv4 address for it
    outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
    EXPECT_EQ(outcome.statusLine, "ovanidns->GetIPbyName = EFI_NOT_FOUND");
    EXPECT_TRUE(Failed(outcome.status));
    connection.TearDown();

    noAddress = false;
    dnsSilent = true;
    net.dnsQueries.clear();
    outcome = BringUp();
    EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
    EXPECT_EQ(outcome.statusLine, "ovanidns->GetIPbyName = EFI_TIMEOUT");
    EXPECT_EQ(net.dnsQueries.size(), 3u);  // the first try and two more
    connection.TearDown();

    dnsSilent = false;
    index = "not an index";
    ASSERT_EQ(BringUp().status, Status::Success);
    NetResult result{};
    EXPECT_FALSE(Check(result));
    EXPECT_EQ(result, NetResult::UpToDate);

    UpdateOffer missing{1401, u"B1401.zip", "/fw/bd/gone.zip"};
    Bytes downloaded = Bytes(1);
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), missing); });
    EXPECT_TRUE(downloaded.empty());
    archive[test::kZipCrcOffset] ^= 1;
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), {1401, u"", "/fw/bd/B1401.zip"}); });
    EXPECT_TRUE(downloaded.empty());
    EXPECT_TRUE(stick.files.List().empty());  // nothing unchecked reaches the stick
    connection.TearDown();
    EXPECT_EQ(net.LiveChildren(), 0u);

    archive[test::kZipCrcOffset] ^= 1;
    index = IndexOf({1401});
    ASSERT_EQ(BringUp().status, Status::Success);
    const auto offer = Check(result);
    ASSERT_TRUE(offer);
    firmware.Run([&] { downloaded = connection.Download(ChooseUpdateServer(), *offer); });
    EXPECT_EQ(downloaded, image);
}

TEST_F(InternetUpdateRoad, ConnectsWithFixedAddressesWhereTheBoardOffersThem) {
    const FixedAddresses fixed{{{10, 0, 2, 20}}, {{255, 255, 255, 0}}, kServer, kServer};
    EXPECT_EQ(BringUp(ConnectionMode::FixedAddresses, fixed).result, NetResult::LinkNotFound);
    connection.TearDown();

    efi::Handle handle = net.handle;
    InstallProtocol(handle, efi::Ip4ConfigProtocol::kGuid, nullptr);
    net.lease.reset();  // no DHCP: the addresses are the user's
    ASSERT_EQ(BringUp(ConnectionMode::FixedAddresses, fixed).status, Status::Success);
    EXPECT_THAT(net.routesAdded, testing::Contains(kServer));
    NetResult result{};
    EXPECT_TRUE(Check(result));
}

// The platform takes a gateway only on its own network: the link's route makes the peer one, whatever the two ends.
TEST(PointToPointRoute, PutsThePeerOnTheStationsOwnNetwork) {
    struct Case {
        Ipv4Address station, peer, mask, gateway;
    };
    const Case cases[] = {
        {{{10, 0, 0, 2}}, {{10, 0, 0, 1}}, {{255, 255, 255, 252}}, {{10, 0, 0, 1}}},
        // .3 is the broadcast of a /30, .4 its network
        {{{10, 0, 0, 3}}, {{10, 0, 0, 4}}, {{255, 255, 255, 248}}, {{10, 0, 0, 4}}},
        {{{100, 64, 0, 5}}, {{100, 64, 3, 1}}, {{255, 255, 252, 0}}, {{100, 64, 3, 1}}},
        // Far apart: a neighbour of the station stands in.
        {{{203, 0, 113, 45}}, {{192, 0, 2, 1}}, {{255, 255, 255, 252}}, {{203, 0, 113, 46}}},
        {{{203, 0, 113, 44}}, {{192, 0, 2, 1}}, {{255, 255, 255, 248}}, {{203, 0, 113, 43}}},
    };
    for (const Case& c : cases) {
        NetRouteEntry gateway{};
        const NetRouteInfo route = PointToPointRoute(c.station, c.peer, gateway);
        EXPECT_EQ(route.stationAddress, c.station);
        EXPECT_EQ(route.subnetMask, c.mask);
        ASSERT_EQ(route.routeCount, 1u);
        EXPECT_EQ(route.routes, &gateway);
        EXPECT_EQ(gateway.gatewayAddress, c.gateway);
        EXPECT_EQ(gateway.subnetMask, Ipv4Address{});
    }
}

// PPPoE adapters alone: the road stops at the resolver, which needs a UDP adapter, and shows what came before it.
struct PppoeRoad {
    fake::Firmware& firmware = fake::PowerOn();
    NetworkConnection connection;

    BringUpOutcome BringUp(const PppoeAccount& account) {
        BringUpOutcome outcome;
        firmware.Run([&] {
            ASSERT_EQ(connection.InstallProtocols(), Status::Success);
            outcome = connection.Connect(ConnectionMode::Pppoe, {}, "factory.ovani.test", account);
        });
        return outcome;
    }
};

TEST(InternetUpdateOverPppoe, NarrowsTheAccountToLowBytesAndCutsItAt40) {
    using net::pppoe::AuthChoice;
    const std::string name = "someone@isp.example" + std::string(21, 'n');
    const std::string password = "pass-word" + std::string(31, 'p');
    // Past 40 characters nothing counts; a wide character gives its low byte ('A' of U+0141).
    const std::pair<std::u16string, std::string> cases[] = {
        {Widen(name) + u"\u0141more", name},
        {u"ab\u0141", "abA"},
    };
    for (const auto& [typed, seen] : cases) {
        PppoeRoad road;
        fake::EthernetAdapter nic;
        net::pppoe::testing::Concentrator concentrator(nic, AuthChoice::Pap, password);
        const BringUpOutcome outcome = road.BringUp({typed, Widen(password) + u"-and-more"});
        EXPECT_EQ(concentrator.nameSeen, seen);
        EXPECT_EQ(outcome.result, NetResult::ConnectionFailed);
        EXPECT_EQ(outcome.statusLine, "ovanidns->DNSDeviceHandle = EFI_NOT_FOUND") << "the session came up";
        EXPECT_EQ(nic.LiveChildren(), 0U) << "a failed bring-up ends the session";
        EXPECT_EQ(road.firmware.debugLog.find("pass-word"), std::string::npos);
    }
}

TEST(InternetUpdateOverPppoe, TriesTheSecondAdapterWhenTheFirstFindsNoConcentrator) {
    using net::pppoe::AuthChoice;
    struct Case {
        std::vector<bool> answering;
        NetResult result;
        std::string line;
    };
    const Case cases[] = {
        {{false}, NetResult::LinkNotFound, "ovanipppoe->Discovery = EFI_UNSUPPORTED"},
        {{false, true}, NetResult::ConnectionFailed, "ovanidns->DNSDeviceHandle = EFI_NOT_FOUND"},
        {{false, false}, NetResult::ConnectionFailed, "ovanipppoe->Discovery = EFI_UNSUPPORTED"},
    };
    for (const Case& c : cases) {
        PppoeRoad road;
        std::vector<std::unique_ptr<fake::EthernetAdapter>> nics;
        std::vector<std::unique_ptr<net::pppoe::testing::Concentrator>> concentrators;
        for (const bool answering : c.answering) {
            nics.push_back(std::make_unique<fake::EthernetAdapter>());
            concentrators.push_back(
                std::make_unique<net::pppoe::testing::Concentrator>(*nics.back(), AuthChoice::Chap, "secret"));
            concentrators.back()->answersDiscovery = answering;
        }
        const BringUpOutcome outcome = road.BringUp({u"someone", u"secret"});
        EXPECT_EQ(outcome.result, c.result) << c.answering.size();
        EXPECT_EQ(outcome.statusLine, c.line) << c.answering.size();
        for (size_t i = 0; i < c.answering.size(); ++i) {
            EXPECT_EQ(concentrators[i]->discoverySeen.front(), net::pppoe::Code::Padi);
            EXPECT_EQ(concentrators[i]->nameSeen, c.answering[i] ? "someone" : "");
            EXPECT_EQ(nics[i]->LiveChildren(), 0U);
        }
    }
}

}  // namespace
}  // namespace ovani
