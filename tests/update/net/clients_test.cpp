/*
 * Runs the DHCP, DNS and HTTP clients against a fake network adapter and a fake clock. A test
 * scripts the other side through net.lease, net.dns or net.web, makes its calls inside Timed, and
 * then checks the status, the simulated time that passed and what the adapter recorded. The
 * scripts are captured by reference, so a test can change a server's behaviour between two calls.
 * LiveChildren must fall to zero once a client has finished or been closed, which shows that it
 * left nothing open on the adapter.
 */
#include <gmock/gmock.h>

#include "tests/fake/firmware.h"
#include "tests/update/net/dns_server.h"
#include "update/net/dhcp.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/http_message.h"

namespace ovani::net {
namespace {

using test::AnswerWith;

constexpr Ipv4Address kStation{{10, 0, 2, 15}};
constexpr Ipv4Address kMask{{255, 255, 255, 0}};
constexpr Ipv4Address kServer{{10, 0, 2, 2}};
constexpr size_t kLargest = 32 << 20;

Bytes Body(size_t size) {
    Bytes body(size);
    // The shift changes the pattern every 512 bytes: byte 0 is 0 but byte 512 is 1. With i alone
    // the content would repeat every 256 bytes, and a lost or swapped block could go unnoticed.
    for (size_t i = 0; i < size; ++i) body[i] = uint8_t(i ^ (i >> 9));
    return body;
}

Bytes Text(std::string_view text) { return ToBytes(AsBytes(text.data(), text.size())); }

class Clients : public testing::Test {
protected:
    fake::Firmware& firmware = fake::PowerOn();
    fake::NetworkAdapter& net = firmware.AddNetworkAdapter();

    /// Runs `body` as the program and returns the milliseconds that passed on the fake's clock.
    uint64_t Timed(const std::function<void()>& body) {
        // An ASSERT inside body leaves only that lambda, which counts as a normal return, so the
        // checks after Timed still run.
        const uint64_t start = firmware.Milliseconds();
        EXPECT_EQ(firmware.Run(body), fake::State::Returned);
        return firmware.Milliseconds() - start;
    }

    TcpPeer WebServer() const { return {net.handle, kStation, kMask, kServer, kHttpPort, {}}; }
};

TEST_F(Clients, ObtainALeaseOnceAndTakeItAgainAfterwards) {
    net.lease = fake::Lease{};
    DhcpLease lease;
    Timed([&] { ASSERT_EQ(ObtainLease(net.handle, lease), Status::Success); });
    EXPECT_EQ(lease.stationAddress, kStation);
    EXPECT_EQ(lease.subnetMask, kMask);
    EXPECT_EQ(lease.router, kServer);
    EXPECT_EQ(net.LiveChildren(), 0u);

    net.lease.reset();  // the driver keeps what it holds
    DhcpLease again;
    // Nobody offers a lease any more, and a fresh exchange would run into the timeout of 11
    // seconds or more seen in the next test. Finishing within 50 ms shows that the held lease was
    // used.
    EXPECT_LT(Timed([&] { ASSERT_EQ(ObtainLease(net.handle, again), Status::Success); }), 50u);
    EXPECT_EQ(again.stationAddress, kStation);
}

TEST_F(Clients, GiveUpOnALeaseInBoundedTime) {
    for (const bool link : {true, false}) {
        net.link = link;
        // Two separate reasons to wait in vain: a link with no DHCP server, and a server that
        // would answer behind a link that is down.
        net.lease = link ? std::nullopt : std::optional(fake::Lease{});
        DhcpLease lease;
        const uint64_t took = Timed([&] { EXPECT_EQ(ObtainLease(net.handle, lease), Status::Timeout); });
        EXPECT_GE(took, 11'000u);
        EXPECT_LT(took, 12'000u);
        EXPECT_EQ(net.LiveChildren(), 0u);
    }
}

TEST_F(Clients, ResolveAgainAfterASilentServer) {
    bool silent = true;
    net.dns = [&](ByteSpan query) { return silent ? std::nullopt : AnswerWith(query, kServer); };
    DnsClient dns;
    Ipv4Address address{};
    Timed([&] {
        ASSERT_EQ(dns.Open(net.handle, kStation, kMask, net.dnsAddress, nullptr), Status::Success);
        EXPECT_EQ(dns.Resolve("update.ovani.test", address), Status::Timeout);
    });
    silent = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Cleared so that the second round can't pass on the first round's address.
        address = {};
        EXPECT_LT(Timed([&] { EXPECT_EQ(dns.Resolve("update.ovani.test", address), Status::Success); }), 100u);
        EXPECT_EQ(address, kServer);
    }
    // One unanswered query and two answered ones: the client neither repeats a query within a
    // Resolve nor serves the third call from a cache.
    EXPECT_EQ(net.dnsQueries.size(), 3u);
    EXPECT_EQ(net.UnrecycledDatagrams(), 0u);
    dns.Close();
    EXPECT_EQ(net.LiveChildren(), 0u);
}

TEST_F(Clients, RefuseADnsAnswerThatFailsItsChecks) {
    net.dns = [&](ByteSpan query) {
        // AnswerWith never returns an empty optional, so it can be dereferenced. The A record
        // stays in the answer, so only the response code, 3 in the low four bits, can cause the
        // refusal.
        auto answer = AnswerWith(query, kServer);
        (*answer)[3] = 0x83;  // no such name
        return answer;
    };
    DnsClient dns;
    Ipv4Address address{};
    Timed([&] {
        ASSERT_EQ(dns.Open(net.handle, kStation, kMask, net.dnsAddress, nullptr), Status::Success);
        const Status status = dns.Resolve("update.ovani.test", address);
        EXPECT_EQ(status, Status::NotFound);
        EXPECT_TRUE(Failed(status));
    });
    EXPECT_EQ(address, kNoAddress);
    EXPECT_EQ(net.UnrecycledDatagrams(), 0u);
}

TEST_F(Clients, DownloadOverOneConnectionWhateverTheSegments) {
    const Bytes index = Body(300);
    const Bytes archive = Body(3 << 20);
    net.web = [&](std::string_view request) {
        // The space after the path makes the prefix match /index alone and not a longer name.
        return request.starts_with("GET /index ") ? fake::WebFile(index, 7) : fake::WebFile(archive, 4000);
    };
    NetRouteEntry routes[] = {{{}, {}, kServer}, {{{10, 1, 0, 0}}, {{255, 255, 0, 0}}, kNoAddress}};
    TcpPeer server = WebServer();
    server.routes = {std::begin(routes), std::end(routes)};
    HttpClient http;
    Bytes body;
    Timed([&] {
        ASSERT_EQ(http.Connect(server), Status::Success);
        ASSERT_EQ(http.Get("update.ovani.test", "/index", kLargest, body), Status::Success);
        EXPECT_EQ(body, index);
        ASSERT_EQ(http.Get("update.ovani.test", "/fw/B1401.zip", kLargest, body), Status::Success);
        EXPECT_EQ(body, archive);
    });
    // Both downloads share the connection, so the first Get must consume exactly its 300 bytes of
    // body or the second would start inside the wrong response.
    EXPECT_EQ(net.connections, 1u);
    EXPECT_THAT(net.routesAdded, testing::ElementsAre(kServer));  // only the route through a gateway
    ASSERT_EQ(net.webRequests.size(), 2u);
    EXPECT_EQ(net.webRequests[1],
              "GET /fw/B1401.zip HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: identity\r\n"
              "Host: update.ovani.test\r\nConnection: Keep-Alive\r\n\r\n");
    EXPECT_EQ(http.Progress().total, 0u);
}

TEST_F(Clients, EndEachBadAnswerInBoundedTimeAndWorkOnTheNextTry) {
    const Bytes file = Body(100'000);
    fake::WebReply cut = fake::WebFile(file);
    // Half of the segments and then a close: fewer bytes arrive than the head announced.
    cut.segments.resize(cut.segments.size() / 2);
    cut.close = true;
    fake::WebReply stalled = fake::WebFile(file);
    // The connection stays open but silent after three segments, so only the client's own timeout
    // can end the download.
    stalled.segments.resize(3);
    stalled.stall = true;
    struct Case {
        const char* what;
        fake::WebReply reply;
        Status expected;
    };
    // The reply without a length also closes the connection, which HTTP allows as the end of a
    // body, yet it is refused: a body needs a Content-Length here.
    const std::vector<Case> cases = {
        {"not found", fake::WebStatus("HTTP/1.1 404 Not Found"), kHttpProtocolFailure},
        {"chunked",
         {.segments = {ToBytes(AsBytes("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n", 51))}},
         kHttpProtocolFailure},
        {"no length",
         {.segments = {ToBytes(AsBytes("HTTP/1.1 200 OK\r\nServer: x\r\n\r\nabc", 33))}, .close = true},
         kHttpProtocolFailure},
        {"no head", {.segments = {Bytes(9000, 'x')}}, kHttpProtocolFailure},
        {"compressed",
         {.segments = {Text("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc")}},
         kHttpProtocolFailure},
        {"too large", fake::WebFile(Body(1001)), Status::BadBufferSize},
        {"cut", cut, Status::ConnectionFin},
        {"stalled", stalled, Status::Timeout},
    };
    for (const Case& test : cases) {
        bool bad = true;
        // The exchange yields true once, so the first request gets the bad reply and later ones
        // the good file.
        net.web = [&](std::string_view) { return std::exchange(bad, false) ? test.reply : fake::WebFile(file); };
        HttpClient http;
        Bytes body;
        // The body of 1001 bytes is one over this cap. The retry goes back to kLargest because the
        // good file has 100,000 bytes.
        const size_t largest = test.expected == Status::BadBufferSize ? 1000 : kLargest;
        const uint64_t took = Timed([&] {
            ASSERT_EQ(http.Connect(WebServer()), Status::Success);
            EXPECT_EQ(http.Get("h", "/f", largest, body), test.expected) << test.what;
            EXPECT_TRUE(body.empty()) << test.what;
            // There is no second Connect: after a failure, Get itself must get back to a usable
            // connection.
            EXPECT_EQ(http.Get("h", "/f", kLargest, body), Status::Success) << test.what;
        });
        // The limit covers the failed request and the retry together.
        EXPECT_LT(took, 11'000u) << test.what;
        EXPECT_EQ(body, file) << test.what;
        // The client is still in scope and may hold its connection, so it must let go before the
        // children are counted.
        http.Disconnect();
        EXPECT_EQ(net.LiveChildren(), 0u) << test.what;
    }
}

TEST_F(Clients, NameTheContentCodingThatIsRefused) {
    net.web = [&](std::string_view) {
        return fake::WebReply{
            .segments = {Text("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc")}};
    };
    HttpClient http;
    Bytes body;
    Timed([&] {
        ASSERT_EQ(http.Connect(WebServer()), Status::Success);
        EXPECT_EQ(http.Get("h", "/index", kLargest, body), kHttpProtocolFailure);
    });
    EXPECT_TRUE(body.empty());
    EXPECT_THAT(firmware.debugLog, testing::HasSubstr("content coding gzip"));
}

// A server that sends a little now and then holds the download no longer than its length allows at the slowest
// pace; one that keeps that pace is waited for.
TEST_F(Clients, EndASlowBodyInTimeInProportionToItsLength) {
    struct Case {
        size_t size;
        uint64_t gap;  // milliseconds between segments of 1460 bytes
        Status expected;
        uint64_t least, most;
    };
    // The second download needs 719 segments, about 36 s, as long as the first is given before it
    // fails. It still succeeds because its body is ten times longer, so a fixed limit would not
    // pass both cases.
    const Case cases[] = {
        {100'000, 2'000, Status::Timeout, 36'000, 48'000},  // 730 bytes a second: 137 s in all
        {1 << 20, 50, Status::Success, 35'000, 40'000},     // 29 KiB a second
    };
    for (const Case& test : cases) {
        const Bytes file = Body(test.size);
        net.web = [&](std::string_view) {
            fake::WebReply reply = fake::WebFile(file);
            reply.gapMilliseconds = test.gap;
            return reply;
        };
        HttpClient http;
        Bytes body;
        const uint64_t took = Timed([&] {
            ASSERT_EQ(http.Connect(WebServer()), Status::Success);
            EXPECT_EQ(http.Get("h", "/f", kLargest, body), test.expected) << test.size;
        });
        EXPECT_GE(took, test.least) << test.size;
        EXPECT_LT(took, test.most) << test.size;
        // A timeout must hand back an empty body, not the part that had arrived.
        EXPECT_EQ(body.size(), test.expected == Status::Success ? test.size : 0) << test.size;
        http.Disconnect();
        EXPECT_EQ(net.LiveChildren(), 0u);
    }
}

TEST_F(Clients, OpenAgainAConnectionThatTheServerClosed) {
    const Bytes file = Body(5000);
    net.web = [&](std::string_view) {
        fake::WebReply reply = fake::WebFile(file);
        reply.close = true;
        return reply;
    };
    HttpClient http;
    Timed([&] {
        ASSERT_EQ(http.Connect(WebServer()), Status::Success);
        for (int request = 0; request < 3; ++request) {
            Bytes body;
            EXPECT_EQ(http.Get("h", "/f", kLargest, body), Status::Success);
            EXPECT_EQ(body, file);
        }
    });
    // One connection for each request: Get reconnects by itself when the server has closed the
    // last one.
    EXPECT_EQ(net.connections, 3u);
}

TEST_F(Clients, ConnectFailsInBoundedTimeWithoutAServer) {
    HttpClient http;
    // No net.web is set, so nothing answers the connection attempt.
    const uint64_t took = Timed([&] { EXPECT_EQ(http.Connect(WebServer()), Status::Timeout); });
    EXPECT_LT(took, 16'000u);
    EXPECT_EQ(net.LiveChildren(), 0u);
}

}  // namespace
}  // namespace ovani::net
