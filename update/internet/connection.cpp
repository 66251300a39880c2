/*
 * Brings up a network connection for an update, reads the server's index and downloads the image
 * it offers. InstallProtocols has to succeed first, since it fills the interface pointers that the
 * other methods use. Connect picks the adapter and calls BringUp, which makes a route for the
 * chosen mode and hands it to ResolveAndConnect for the name lookup and the HTTP connection.
 * CheckIndex and Download then work on the session this leaves in the object. The DNS server and
 * the local addresses travel beside the calls, in the shared net::NetAddresses(). TearDown resets
 * the object so that Connect can run again.
 */
#include "update/internet/connection.h"

#include "build_settings.h"
#include "include/variables/event_log.h"
#include "platform/base/debug.h"
#include "platform/base/format.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "update/net/dns_client.h"
#include "update/net/pppoe/connection.h"
#include "update/net/usb_copy.h"

namespace ovani {
namespace {

using net::Ipv4Address;

constexpr char16_t kFactoryFlagName[] = u"FTMActiveFlag";
constexpr uint8_t kFactoryMode = 1;
// Counts the tries after the first, so a DNS server that keeps timing out leads to three lookups
// in all.
constexpr unsigned kDnsRetries = 2;

/// The adapters that a DeviceHandle member found, in a vector; the pool buffer is freed at once.
template <auto kMember, typename Interface>
Status Adapters(Interface* interface, std::vector<efi::Handle>& adapters) {
    size_t count = 0;
    efi::Handle* buffer = nullptr;
    const Status status = (interface->*kMember)(interface, &count, &buffer);
    // Count and buffer are used only when the call succeeded and gave a buffer; otherwise the
    // range is empty, and a list left in the vector by an earlier call is replaced by nothing.
    adapters.assign(buffer, buffer + (Succeeded(status) && buffer ? count : 0));
    FreePool(buffer);
    // Success without a single handle is turned into NotFound, so a caller that sees success may
    // rely on index 0.
    if (Succeeded(status) && adapters.empty()) return Status::NotFound;
    return status;
}

// A setting that does not parse as an IPv4 address yields kNoAddress instead of an error, so
// callers have no status to check.
Ipv4Address FallbackDnsServer() {
    return net::ParseIpv4(Narrow(settings::kFallbackDnsServer)).value_or(net::kNoAddress);
}

// Opens one of the tables that this class installed, by driver. A second open by the same image
// reports AlreadyStarted, which counts as success here, so InstallProtocols can be called before
// every attempt.
template <typename Interface>
Status OpenInterface(efi::Handle installation, Interface*& opened) {
    void* interface = nullptr;
    const Status status = Boot().OpenProtocol(installation, &Interface::kGuid, &interface, ImageHandle(), installation,
                                              efi::kOpenByDriver);
    if (Succeeded(status) || status == Status::AlreadyStarted) {
        // With AlreadyStarted the pointer may still be null; the table is then looked up on the
        // handle itself.
        opened = static_cast<Interface*>(interface ? interface : ProtocolOn(installation, Interface::kGuid));
        return Status::Success;
    }
    return status;
}

static_assert(PppoeConfig::kLoginSize == PppoeAccount::kMaxLength + 1, "a terminator after the longest account");

/// Low bytes only, cut at what the field holds; the rest of the field stays zero.
void NarrowInto(std::u16string_view text, char (&field)[PppoeConfig::kLoginSize]) {
    // One byte is held back for the terminator: the field has 41 bytes, so a text of 50 characters
    // is cut to 40. The terminator itself is never written, so the field must be zeroed
    // beforehand.
    const size_t length = std::min(text.size(), sizeof(field) - 1);
    for (size_t i = 0; i < length; ++i) field[i] = char(text[i] & 0xFF);
}

// The first octet goes into the top byte, which lets masks and neighbours be worked out by plain
// arithmetic: octets 1, 2, 3, 4 become 0x01020304.
uint32_t ToNumber(Ipv4Address address) {
    return uint32_t{address.octets[0]} << 24 | uint32_t{address.octets[1]} << 16 | uint32_t{address.octets[2]} << 8 |
           address.octets[3];
}

Ipv4Address ToAddress(uint32_t number) {
    return {{uint8_t(number >> 24), uint8_t(number >> 16), uint8_t(number >> 8), uint8_t(number)}};
}

}  // namespace

/// The platform's IPv4 takes a gateway only on the station's own network, and a point-to-point link has none: the
/// smallest network of at least four addresses that holds both ends makes the peer that gateway. When the ends are
/// far apart, a neighbour of the station stands in for the peer: the board's filter carries every frame into the
/// session, whatever its next hop.
NetRouteInfo PointToPointRoute(Ipv4Address station, Ipv4Address peer, NetRouteEntry& gateway) {
    // A /30 is the smallest network that still has two host numbers between its own address and
    // its broadcast.
    constexpr unsigned kLongest = 30;
    constexpr unsigned kShortest = 8;
    const uint32_t ours = ToNumber(station);
    const uint32_t theirs = ToNumber(peer);
    // With prefixes from 8 to 30 the shift is 24 down to 2 bits. A prefix of 0 would shift by the
    // full 32 bits, which C++ leaves undefined.
    const auto maskOf = [](unsigned prefix) { return ~uint32_t{0} << (32 - prefix); };
    // Neither end may be its network's own address or its broadcast.
    const auto isHost = [](uint32_t address, uint32_t mask) {
        return (address & ~mask) != 0 && (address & ~mask) != ~mask;
    };
    // Longest prefix first, so the first match is the smallest network. Take ends that differ only
    // in their last octets, 5 and 9: /30 and /29 put them in different blocks, while /28 holds
    // both as hosts 5 and 9 of 0 to 15, which gives a mask ending in 240.
    for (unsigned prefix = kLongest; prefix >= kShortest; --prefix) {
        const uint32_t mask = maskOf(prefix);
        if ((ours & mask) == (theirs & mask) && isHost(ours, mask) && isHost(theirs, mask) && ours != theirs) {
            gateway = {{}, {}, peer};
            // The route keeps a pointer to the caller's entry, so that entry has to outlive each
            // use of the route.
            return {station, ToAddress(mask), 1, &gateway};
        }
    }
    // No common network exists, so only the station must be a host. A station ending in 4 is the
    // network address of its /30, but host 4 of its /29, so the mask ends in 248 and the neighbour
    // in 3.
    for (unsigned prefix = kLongest; prefix >= kShortest; --prefix) {
        const uint32_t mask = maskOf(prefix);
        if (!isHost(ours, mask)) continue;
        // One below is the rule. Host 1 takes host 2 instead, because one below it lies the
        // network's own address; host 2 exists even in a /30.
        const uint32_t neighbour = (ours & ~mask) == 1 ? ours + 1 : ours - 1;
        gateway = {{}, {}, ToAddress(neighbour)};
        return {station, ToAddress(mask), 1, &gateway};
    }
    // Reached only by a station whose low 24 bits are all zeros or all ones, since any other
    // address is a host under one of the prefixes tried.
    gateway = {{}, {}, peer};
    return {station, ToAddress(maskOf(kLongest)), 1, &gateway};
}

void PppoeAccount::Wipe() {
    // The qualifier is needed: inside the class a plain Wipe finds this member, which takes no
    // argument.
    ovani::Wipe(name);
    ovani::Wipe(password);
}

UpdateServer ChooseUpdateServer() {
    const auto flag = ReadVariableAs<uint8_t>(kFactoryFlagName, kSetupHistoryGuid);
    if (!flag || *flag == kFactoryMode) return {Narrow(settings::kFactoryUpdateHost), "/factory/"};
    return {Narrow(settings::kPublicUpdateHost), "/release/"};
}

Status NetworkConnection::InstallProtocols() {
    net::CableInterface().imageHandle = net::PppoeInterface().imageHandle = ImageHandle();
    net::DnsInterface().imageHandle = net::HttpInterface().imageHandle = ImageHandle();
    // The handle starts out null and is filled in by the first install. The later tables join it,
    // and a repeated call finds it set and does not install them a second time.
    if (!installation_) {
        const std::pair<const Guid*, void*> tables[] = {
            {&net::DnsProtocol::kGuid, &net::DnsInterface()},
            {&net::HttpProtocol::kGuid, &net::HttpInterface()},
            {&net::PppoeProtocol::kGuid, &net::PppoeInterface()},
            {&net::CableProtocol::kGuid, &net::CableInterface()},
            {&net::DownloadProtocol::kGuid, &net::DownloadInterface()},
        };
        for (const auto& [guid, table] : tables) {
            if (const Status status = InstallProtocol(installation_, *guid, table); Failed(status)) return status;
        }
    }
    // These copies have to wait for the installs, which are what produces the handle.
    net::PppoeInterface().installationHandle = net::DnsInterface().installationHandle = installation_;
    net::HttpInterface().installationHandle = installation_;
    // Each open runs only if the one before succeeded. After a failure the remaining pointers keep
    // what they had, which is null on a first run.
    Status status = OpenInterface(installation_, dns_);
    if (Succeeded(status)) status = OpenInterface(installation_, http_);
    if (Succeeded(status)) status = OpenInterface(installation_, pppoe_);
    if (Succeeded(status)) status = OpenInterface(installation_, cable_);
    if (Succeeded(status)) status = OpenInterface(installation_, download_);
    return status;
}

// `line` holds one %r, which takes the status. Because the text is logged here as well as
// returned, a failed first adapter shows in the log even when the second one then works.
BringUpOutcome NetworkConnection::Fail(NetResult result, std::string_view line, Status status) {
    BringUpOutcome outcome{status, result, Format(line, status)};
    DebugPrint("%a\n", outcome.statusLine);
    return outcome;
}

BringUpOutcome NetworkConnection::Connect(ConnectionMode mode, const FixedAddresses& fixed, const std::string& host,
                                          const PppoeAccount& account) {
    size_t candidates = 0;
    if (mode == ConnectionMode::FixedAddresses) {
        // This mode counts the handles that carry the IP4 configuration protocol instead of asking
        // the cable client.
        candidates = HandlesWith(efi::Ip4ConfigProtocol::kGuid).size();
        if (candidates == 0)
            return Fail(NetResult::LinkNotFound, "Locate Handle Buffer support Ip4 Config = %r", Status::NotFound);
    } else if (mode == ConnectionMode::Pppoe) {
        // The PPPoE steps choose their adapter themselves.
        return BringUp(mode, fixed, host, 0, account);
    } else {
        std::vector<efi::Handle> adapters;
        // The status can be dropped: a failure leaves the count at 0, and BringUp lists the
        // adapters again and reports the error.
        if (cable_) static_cast<void>(Adapters<&net::CableProtocol::CableDeviceHandle>(cable_, adapters));
        candidates = adapters.size();
    }
    BringUpOutcome outcome = BringUp(mode, fixed, host, 0, account);
    // A second adapter is tried only when there are exactly two. By DHCP, a lookup or HTTP step
    // that fails gives ConnectionFailed and is final, since the link itself was there. By fixed
    // addresses no step tests the link first, so any failure may be the adapter's and is worth the
    // second try.
    const bool linkOrLookup = outcome.result == NetResult::LinkNotFound || mode == ConnectionMode::FixedAddresses;
    if (Failed(outcome.status) && candidates == 2 && linkOrLookup) outcome = BringUp(mode, fixed, host, 1, account);
    return outcome;
}

// Runs init, discovery and session on one adapter and fills `route`, whose entry is the caller's
// `gateway`. `count` is set as soon as the adapters are listed, so that BringUp can tell after a
// failure whether there is a second one to try.
BringUpOutcome NetworkConnection::StartPppoe(const PppoeAccount& account, uint8_t adapter, net::NetRouteInfo& route,
                                             net::NetRouteEntry& gateway, size_t& count) {
    std::vector<efi::Handle> adapters;
    if (const Status status = Adapters<&net::PppoeProtocol::PPPOEDeviceHandle>(pppoe_, adapters); Failed(status))
        return Fail(NetResult::LinkNotFound, "ovanipppoe->DeviceHandle = %r", status);
    count = adapters.size();
    if (adapter >= adapters.size())
        return Fail(NetResult::LinkNotFound, "ovanipppoe->DeviceHandle = %r", Status::NotFound);
    // Zeroed because NarrowInto relies on it for the terminators.
    PppoeConfig config{};
    NarrowInto(account.name, config.loginName);
    NarrowInto(account.password, config.loginPassword);
    // The steps sit in a lambda so that each of its early returns still passes through the wipe
    // and the stop below.
    const auto outcome = [&]() -> BringUpOutcome {
        if (const Status status = pppoe_->PPPOEInit(pppoe_, adapters[adapter], &pppoeService_, &config); Failed(status))
            return Fail(NetResult::LinkNotFound, "ovanipppoe->PPPOEInit = %r", status);
        if (const Status status = pppoe_->Discovery(pppoe_, pppoeService_); Failed(status)) {
            // A second adapter that finds no concentrator either is a connection that failed.
            const bool last = size_t{adapter} + 1 >= count;
            // Adapter 1 of 2 gives ConnectionFailed. Adapter 0 of 2 gives LinkNotFound, and so
            // does a sole adapter, which is the last one but fails the test for a count of 2.
            return Fail(last && count == 2 ? NetResult::ConnectionFailed : NetResult::LinkNotFound,
                        "ovanipppoe->Discovery = %r", status);
        }
        Ipv4Address address{};
        Ipv4Address dnsServer{};
        if (const Status status = pppoe_->Session(pppoe_, pppoeService_, &address, &dnsServer); Failed(status))
            return Fail(NetResult::ConnectionFailed, "ovanipppoe->Session = %r", status);
        net::NetAddresses().dnsServer = dnsServer;
        net::NetAddresses().pppLocalAddress = address;
        route = PointToPointRoute(address, pppoeService_->PeerAddress(), gateway);
        return {};
    }();
    // Done on success and failure alike. Waiting until after Session avoids relying on PPPOEInit
    // having taken its own copy of the login.
    Wipe(MutableBytesOf(config));
    if (Failed(outcome.status)) StopPppoe();
    return outcome;
}

// Does nothing without a service and forgets it afterwards, so a failed step, a failed connect and
// TearDown may all call it, even one after another.
void NetworkConnection::StopPppoe() {
    if (pppoe_ && pppoeService_) pppoe_->Stop(pppoe_, pppoeService_);
    pppoeService_ = nullptr;
}

BringUpOutcome NetworkConnection::BringUp(ConnectionMode mode, const FixedAddresses& fixed, const std::string& host,
                                          uint8_t adapter, const PppoeAccount& account) {
    // These stay null until InstallProtocols has opened them.
    if (!cable_ || !dns_ || !http_) return Fail(NetResult::LinkNotFound, "interfaces = %r", Status::NotStarted);
    // Declared outside the switch because the route points into `gateway` or `leased` until
    // ResolveAndConnect has returned.
    net::NetRouteInfo route{};
    net::NetRouteEntry gateway{};
    PoolPtr<net::NetRouteEntry> leased;  // the cable's routes, which are ours to free
    switch (mode) {
        case ConnectionMode::Dhcp: {
            std::vector<efi::Handle> adapters;
            if (const Status status = Adapters<&net::CableProtocol::CableDeviceHandle>(cable_, adapters);
                Failed(status))
                return Fail(NetResult::LinkNotFound, "ovanicable->DeviceHandle = %r", status);
            if (adapter >= adapters.size())
                return Fail(NetResult::LinkNotFound, "ovanicable->DeviceHandle = %r", Status::NotFound);
            if (const Status status = cable_->Start(cable_, adapters[adapter], &route); Failed(status))
                return Fail(NetResult::LinkNotFound, "ovanicable->Start = %r", status);
            leased = PoolPtr<net::NetRouteEntry>(route.routes);
            // In this mode the lookup starts at the configured fallback server, whatever the cable
            // client may have set.
            net::NetAddresses().dnsServer = FallbackDnsServer();
            break;
        }
        case ConnectionMode::FixedAddresses:
            // No link step runs in this case, so an unplugged adapter or a wrong address shows up
            // only in ResolveAndConnect.
            gateway.gatewayAddress = fixed.gateway;
            route = {fixed.address, fixed.subnetMask, 1, &gateway};
            net::NetAddresses().dnsServer = fixed.dnsServer;
            break;
        case ConnectionMode::Pppoe: {
            if (!pppoe_) return Fail(NetResult::LinkNotFound, "ovanipppoe->DeviceHandle = %r", Status::NotStarted);
            size_t count = 0;
            BringUpOutcome outcome = StartPppoe(account, adapter, route, gateway, count);
            // Any of the three steps that fails on the first of two adapters is tried again on the second.
            if (Failed(outcome.status) && adapter == 0 && count == 2)
                outcome = StartPppoe(account, adapter = 1, route, gateway, count);
            if (Failed(outcome.status)) return outcome;
            break;
        }
        default:
            return Fail(NetResult::LinkNotFound, "mode = %r", Status::InvalidParameter);
    }
    net::NetAddresses().stationAddress = route.stationAddress;
    BringUpOutcome outcome = ResolveAndConnect(mode, &route, route.stationAddress, route.subnetMask, host, adapter);
    // The route's entry lives on this stack: no session keeps a pointer to it past the connect.
    if (Failed(outcome.status) && mode == ConnectionMode::Pppoe) StopPppoe();
    return outcome;
}

// The same adapter index is applied to the DNS client's list and to the HTTP client's. Either list
// may be too short for it, so each is checked on its own.
BringUpOutcome NetworkConnection::ResolveAndConnect(ConnectionMode mode, const net::NetRouteInfo* route,
                                                    Ipv4Address station, Ipv4Address mask, const std::string& host,
                                                    uint8_t adapter) {
    std::vector<efi::Handle> adapters;
    if (const Status status = Adapters<&net::DnsProtocol::DNSDeviceHandle>(dns_, adapters);
        Failed(status) || adapter >= adapters.size())
        return Fail(NetResult::ConnectionFailed, "ovanidns->DNSDeviceHandle = %r",
                    Failed(status) ? status : Status::NotFound);
    // Each try gets a new session. With fixed addresses or PPPoE the first one asks the
    // connection's own DNS server; a timeout switches to the fallback server for at most two more.
    // Any other error ends the lookup at once.
    for (unsigned retries = 0;; ++retries) {
        net::DnsSession* session = nullptr;
        if (const Status status = dns_->DNSInit(dns_, &session, &mask); Failed(status))
            return Fail(NetResult::ConnectionFailed, "ovanidns->DNSInit = %r", status);
        if (const Status status = dns_->DNSConnect(dns_, adapters[adapter], route, session); Failed(status))
            return Fail(NetResult::ConnectionFailed, "ovanidns->DNSConnect = %r", status);
        const Status status = dns_->GetIPbyName(dns_, session, host.c_str());
        if (status == Status::Success) break;
        if (status == Status::Timeout && retries < kDnsRetries) {
            net::NetAddresses().dnsServer = FallbackDnsServer();
            continue;
        }
        return Fail(NetResult::ConnectionFailed, "ovanidns->GetIPbyName = %r", status);
    }

    if (const Status status = Adapters<&net::HttpProtocol::HTTPDeviceHandle>(http_, adapters);
        Failed(status) || adapter >= adapters.size())
        return Fail(NetResult::ConnectionFailed, "ovanihttp->DeviceHandle = %r",
                    Failed(status) ? status : Status::NotFound);
    net::HttpSession* session = nullptr;
    if (const Status status = http_->HTTPInit(http_, &session, &station, &mask); Failed(status))
        return Fail(NetResult::ConnectionFailed, "ovanihttp->HTTPInit = %r", status);
    if (const Status status = http_->HTTPConnect(http_, adapters[adapter], route, session); Failed(status))
        return Fail(NetResult::ConnectionFailed, "ovanihttp->HTTPConnect = %r", status);
    // GET_Idx is passed the session as an argument, but Download_File is not, so the download
    // interface needs it in its member.
    http_->session = download_->session = session_ = session;
    connected_ = true;
    // TearDown reads the mode to decide whether the cable client has to be stopped.
    connectedMode_ = mode;
    return {};
}

std::optional<UpdateOffer> NetworkConnection::CheckIndex(const UpdateServer& server, std::string_view model,
                                                         uint64_t running, NetResult& result) {
    // Set in advance, so that the early returns below report a failed index without naming it each
    // time.
    result = NetResult::IndexFailed;
    if (!connected_ || !session_) return std::nullopt;
    std::string path = "/firmware/index";
    // The folder brings a slash at both ends: "/release/" gives "/firmware/index/release/",
    // followed by the model and ".idx".
    path.append(server.folder).append(model).append(".idx");
    if (Failed(http_->GET_Idx(http_, session_, server.host.c_str(), path.c_str()))) return std::nullopt;
    const net::IdxEntry* newest = net::IndexOf(*session_).Newest();
    // An answer that names no release is no index, whatever the server meant by it: never "up to date".
    if (!newest) {
        DebugPrint("net: the index names no release\n");
        result = NetResult::ConnectionFailed;
        return std::nullopt;
    }
    result = NetResult::UpToDate;
    // An equal version counts as up to date, and so does an older one on the server: with 105
    // running, only 106 or more makes an offer.
    if (newest->version <= running) return std::nullopt;
    std::string file = Narrow(newest->romPath) + "/" + Narrow(newest->name);
    // Backslashes in the index become slashes, and a missing leading one is added below: the
    // folder "rom\m100" with the name "a.zip" gives "/rom/m100/a.zip".
    for (char& c : file)
        if (c == '\\') c = '/';
    // The string is never empty here, since it holds at least the slash that joined folder and
    // name.
    if (file.front() != '/') file.insert(0, "/");
    return UpdateOffer{newest->version, newest->name, file};
}

Bytes NetworkConnection::Download(const UpdateServer& server, const UpdateOffer& offer) {
    // Cleared before anything can fail, so that a failed download does not leave the name of an
    // earlier one.
    downloadedName_.clear();
    if (!connected_ || !download_) return {};
    const uint8_t* image = nullptr;
    size_t size = 0;
    constexpr bool kUnzip = true;
    constexpr bool kCopyToUsb = false;  // not before the board has checked it
    if (Failed(download_->Download_File(download_, server.host.c_str(), offer.path.c_str(), kUnzip, kCopyToUsb, &image,
                                        &size)))
        return {};
    downloadedName_ = net::DownloadedFileName(*session_);
    return ToBytes(AsBytes(image, size));
}

// Called from the progress box's timer while Download is still running in the foreground. Without
// the interface the counters keep their defaults.
net::DownloadProgress NetworkConnection::Progress() const {
    net::DownloadProgress progress;
    if (download_) download_->GetDownloadProgress(download_, &progress.total, &progress.received);
    return progress;
}

void NetworkConnection::CancelDownload() {
    if (session_) net::CancelDownload(*session_);
}

Status KeepCopy(std::u16string_view fileName, ByteSpan image) {
    const Status status = net::CopyToUsbDrives(fileName, image);
    DebugPrint("net: copy of %s to the USB drives: %r\n", fileName, status);
    return status;
}

void NetworkConnection::TearDown() {
    if (cable_ && connectedMode_ == ConnectionMode::Dhcp) cable_->Stop(cable_);
    // The sessions are closed before StopPppoe, so that they end while the link they run over is
    // still there.
    net::CloseNetworkSessions();
    StopPppoe();
    // CheckIndex, Download and CancelDownload test these fields before they use a session, so
    // clearing them turns later calls into plain failures or no-ops.
    session_ = nullptr;
    connected_ = false;
    connectedMode_ = ConnectionMode::None;
}

}  // namespace ovani
