#include "update/net/dns_client.h"

#include "platform/base/debug.h"
#include "update/net/dns_message.h"
#include "update/net/random.h"

namespace ovani::net {
namespace {

constexpr size_t kLargestAnswer = 512;

}  // namespace

Status DnsClient::Open(efi::Handle adapter, Ipv4Address stationAddress, Ipv4Address subnetMask, Ipv4Address server,
                       const NetRouteInfo* routes) {
    DebugPrint("DNS Connect start\n");
    return socket_.Open(adapter, {stationAddress, subnetMask, server, kDnsPort}, routes);
}

Status DnsClient::Resolve(std::string_view host, Ipv4Address& address) {
    const uint16_t transactionId = uint16_t(GetRandomFromTime());
    DebugPrint("DNS_GetIPbyName TransactionID = %X\n", transactionId);
    const auto query = BuildDnsQuery(host, transactionId);
    if (!query) {
        DebugPrint("Host name does not fit a query\n");
        return Status::InvalidParameter;
    }
    if (const Status status = socket_.Send(*query, kAnswerMilliseconds); Failed(status)) {
        DebugPrint("DNSTransmit Fail\n");
        return status;
    }
    DebugPrint("DNS Receive\n");
    Bytes answer;
    if (const Status status = socket_.Receive(answer, kLargestAnswer, kAnswerMilliseconds); Failed(status)) {
        DebugPrint("DNS Receive Fail: %r\n", status);
        return status;
    }
    DebugPrint("RxData size = %d\n", answer.size());
    const DnsVerdict verdict = CheckDnsAnswer(*query, answer);
    if (!verdict.failure.empty()) {
        DebugPrint(verdict.failure);
        return kDnsAnswerRejected;
    }
    address = verdict.address;
    const auto& octets = address.octets;
    DebugPrint("RemoteIP = %d.%d.%d.%d\n", octets[0], octets[1], octets[2], octets[3]);
    return Status::Success;
}

}  // namespace ovani::net
