// The internet update's road, without its screens: the clients' interfaces installed and opened, the link, resolver
// and HTTP connection brought up for the chosen kind of connection, the server's index read, and the newest image
// downloaded and checked. The page shows each outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "update/net/http_client.h"
#include "update/net/interfaces.h"

namespace ovani {

enum class ConnectionMode : uint64_t { None = 0, Dhcp = 1, Pppoe = 2, FixedAddresses = 3 };

/// What the page's result step shows.
enum class NetResult { LinkNotFound = 0, ConnectionFailed = 1, IndexFailed = 2, DownloadFailed = 3, UpToDate = 4 };

struct FixedAddresses {
    net::Ipv4Address address{};
    net::Ipv4Address subnetMask{};
    net::Ipv4Address gateway{};
    net::Ipv4Address dnsServer{};
};

/// What the page's PPPoE step took. The client sees at most 40 characters of each, narrowed to their low bytes.
struct PppoeAccount {
    static constexpr uint16_t kMaxLength = 40;

    std::u16string name;
    std::u16string password;

    ~PppoeAccount() { Wipe(); }
    /// Overwrites both before they are freed; the destructor does it too, on every other path.
    void Wipe();
};

struct BringUpOutcome {
    Status status = Status::Success;
    /// When it failed: what the page shows, and the log line that names the member that failed.
    NetResult result = NetResult::ConnectionFailed;
    std::string statusLine;
};

/// A newer image on the server.
struct UpdateOffer {
    uint64_t version = 0;
    std::u16string name;
    /// The folder, "/" and the name, with slashes only: the path to ask the server for.
    std::string path;
};

/// The index's folder and host follow the factory flag: "/factory/" on the factory host when it is 1 or missing.
struct UpdateServer {
    std::string host;
    std::string folder;
};
UpdateServer ChooseUpdateServer();

/// The route of a point-to-point link to `peer`, whose one entry is `gateway`.
net::NetRouteInfo PointToPointRoute(net::Ipv4Address station, net::Ipv4Address peer, net::NetRouteEntry& gateway);

class NetworkConnection {
public:
    NetworkConnection() = default;
    NetworkConnection(const NetworkConnection&) = delete;
    ~NetworkConnection() { TearDown(); }

    /// Installs the five interfaces once, and opens them each time.
    Status InstallProtocols();
    /// Link, resolver and HTTP connection on adapter `adapter` (0 or 1).
    BringUpOutcome BringUp(ConnectionMode mode, const FixedAddresses& fixed, const std::string& host,
                           uint8_t adapter = 0, const PppoeAccount& account = {});
    /// Every way, with the second adapter after the first when there are two.
    BringUpOutcome Connect(ConnectionMode mode, const FixedAddresses& fixed, const std::string& host,
                           const PppoeAccount& account = {});

    /// Reads the index: an offer, or the result to show (index failed, up to date, or a failed connection for an
    /// answer that names no release).
    std::optional<UpdateOffer> CheckIndex(const UpdateServer& server, std::string_view model, uint64_t running,
                                          NetResult& result);
    /// The unpacked image, checked by its archive only: nothing is copied to the drives before the board has checked
    /// it (`KeepCopy`). Empty on failure, after a time limit in proportion to its length, or after `CancelDownload`.
    Bytes Download(const UpdateServer& server, const UpdateOffer& offer);
    net::DownloadProgress Progress() const;
    /// From the progress box's notify function as well.
    void CancelDownload();
    /// The name under which the last download is kept.
    const std::u16string& DownloadedFileName() const { return downloadedName_; }

    bool IsConnected() const { return connected_; }
    ConnectionMode ConnectedMode() const { return connectedMode_; }
    /// Ends the connection and frees its sessions, as after a failed download or when setup ends.
    void TearDown();

private:
    BringUpOutcome Fail(NetResult result, std::string_view line, Status status);
    BringUpOutcome StartPppoe(const PppoeAccount& account, uint8_t adapter, net::NetRouteInfo& route,
                              net::NetRouteEntry& gateway, size_t& adapters);
    void StopPppoe();
    BringUpOutcome ResolveAndConnect(ConnectionMode mode, const net::NetRouteInfo* route, net::Ipv4Address station,
                                     net::Ipv4Address mask, const std::string& host, uint8_t adapter);

    efi::Handle installation_ = nullptr;
    net::CableProtocol* cable_ = nullptr;
    net::PppoeProtocol* pppoe_ = nullptr;
    net::DnsProtocol* dns_ = nullptr;
    net::HttpProtocol* http_ = nullptr;
    net::DownloadProtocol* download_ = nullptr;
    net::HttpSession* session_ = nullptr;
    net::PppoeService* pppoeService_ = nullptr;
    bool connected_ = false;
    ConnectionMode connectedMode_ = ConnectionMode::None;
    std::u16string downloadedName_;
};

/// The user's copy of an image that the board has checked: on every USB drive, replacing a file of that name only once
/// the new one is written whole. The status of the last drive tried.
Status KeepCopy(std::u16string_view fileName, ByteSpan image);

}  // namespace ovani
