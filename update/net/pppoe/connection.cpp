#include "update/net/pppoe/connection.h"

#include <cstring>

#include "platform/base/debug.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"

namespace ovani::net {

namespace {

constexpr uint64_t kTimerMilliseconds = 500;
constexpr size_t kEthernetHeaderSize = 14;
constexpr uint16_t kAnyEtherType = 0;
/// Each pass of a wait lets the network driver run and then pauses this long.
constexpr size_t kPollMicroseconds = 10;

std::string ReadLogin(const char (&field)[PppoeConfig::kLoginSize]) {
    return {field, strnlen(field, PppoeConfig::kLoginSize - 1)};
}

efi::ManagedNetworkConfigData MnpConfig(uint16_t etherType) {
    return {.receivedQueueTimeout = 0,
            .transmitQueueTimeout = 0,
            .protocolTypeFilter = etherType,
            .enableUnicastReceive = true,
            .enableMulticastReceive = false,
            .enableBroadcastReceive = true,
            .enablePromiscuousReceive = false,
            .flushQueuesOnReset = true,
            .enableReceiveTimestamps = false,
            .disableBackgroundPolling = false};
}

pppoe::MacAddress ToMac(const efi::MacAddress& mac) {
    pppoe::MacAddress result;
    std::memcpy(result.data(), mac.bytes, result.size());
    return result;
}

}  // namespace

PppoeService::PppoeService(efi::Handle imageHandle, const PppoeConfig& config)
    : imageHandle_(imageHandle),
      settings_{.loginName = ReadLogin(config.loginName), .password = ReadLogin(config.loginPassword)} {}

PppoeService::~PppoeService() {
    Stop();
    WipeAccount();
}

void PppoeService::WipeAccount() {
    Wipe(settings_.loginName);
    Wipe(settings_.password);
}

Status PppoeService::Init(efi::Handle adapter) {
    DebugPrint("PPPOE Environment Init\n");
    if (const Status status = mnp_.Create(adapter, "Mnp"); Failed(status)) return status;
    DebugPrint("Include Mnp Configuration Table\n");
    if (const Status status = ConfigureFor(pppoe::kDiscoveryEtherType); Failed(status)) {
        DebugPrint("Include Mnp Configuration Table Fail = %r\n", status);
        return status;
    }
    if (const Status status = mnp_->GetModeData(mnp_.Get(), nullptr, &mode_); Failed(status)) {
        DebugPrint("Get Underlayer Mode(SnpMode) Fail = %r\n", status);
        return status;
    }
    client_.emplace(static_cast<pppoe::FrameSink&>(*this), ToMac(mode_.currentAddress), settings_);
    WipeAccount();  // the client has its own copy
    DebugPrint("Init Event Start\n");
    timer_ = Event::Notifying([this] { OnTimer(); });
    if (!timer_) return Status::OutOfResources;
    if (const Status status = timer_.StartPeriodic(kTimerMilliseconds); Failed(status)) {
        DebugPrint("Set Timer Error, %r\n", status);
        return status;
    }
    DebugPrint("PPPOE Environment Success\n");
    return Status::Success;
}

Status PppoeService::ConfigureFor(uint16_t etherType) {
    const efi::ManagedNetworkConfigData config = MnpConfig(etherType);
    // A configured instance takes a new filter only after a reset.
    (void)mnp_->Configure(mnp_.Get(), nullptr);
    receiveArmed_ = false;
    return mnp_->Configure(mnp_.Get(), &config);
}

Status PppoeService::ArmReceive() {
    if (receiveArmed_) {
        DebugPrint("EFI ALREADY STARTED\n");
        return Status::AlreadyStarted;
    }
    if (!receiveEvent_) receiveEvent_ = Event::Notifying([this] { Received(); });
    if (!receiveEvent_) return Status::OutOfResources;
    receiveToken_ = {};
    receiveToken_.event = receiveEvent_.Get();
    receiveToken_.status = Status::NotReady;
    const Status status = mnp_->Receive(mnp_.Get(), &receiveToken_);
    receiveArmed_ = !Failed(status);
    return status;
}

void PppoeService::Received() {
    receiveArmed_ = false;
    efi::ManagedNetworkReceiveData* data = receiveToken_.receiveData;
    if (receiveToken_.status == Status::Aborted) return DebugPrint("Frame Status Fail\n");
    if (Failed(receiveToken_.status) || !data) return DebugPrint("Mnp error, Status=%r.\n", receiveToken_.status);
    if (data->headerLength == kEthernetHeaderSize && data->mediaHeader && data->packetData) {
        Bytes frame = ToBytes(AsBytes(data->mediaHeader, kEthernetHeaderSize));
        const ByteSpan payload = AsBytes(data->packetData, data->dataLength);
        frame.insert(frame.end(), payload.begin(), payload.end());
        Boot().SignalEvent(data->recycleEvent);
        client_->Receive(frame);
    } else {
        Boot().SignalEvent(data->recycleEvent);
    }
    (void)ArmReceive();
}

void PppoeService::SendFrame(ByteSpan frame) {
    RaisedTpl callback(efi::Tpl::Callback);
    transmissions_.remove_if([](const Transmission& sent) { return sent.done; });
    Transmission& sending = transmissions_.emplace_back();
    sending.frame = ToBytes(frame);
    sending.event = Event::Notifying([&sending] { sending.done = true; });
    if (!sending.event) {
        transmissions_.pop_back();
        return DebugPrint("Create Event Fail\n");
    }
    sending.data.headerLength = static_cast<uint16_t>(mode_.mediaHeaderSize);
    sending.data.dataLength = static_cast<uint32_t>(sending.frame.size() - mode_.mediaHeaderSize);
    sending.data.fragmentCount = 1;
    sending.data.fragments[0] = {static_cast<uint32_t>(sending.frame.size()), sending.frame.data()};
    sending.token.event = sending.event.Get();
    sending.token.status = Status::NotReady;
    sending.token.transmitData = &sending.data;
    if (Failed(mnp_->Transmit(mnp_.Get(), &sending.token))) {
        DebugPrint("Mnp Transmit Fail\n");
        sending.done = true;
    }
}

void PppoeService::OnTimer() {
    if (!client_) return;
    client_->Tick();
    // A session that the concentrator or the peer ended carries no more IPv4.
    if (record_ && record_->valid && client_->GetFailure() != pppoe::Failure::None) {
        DebugPrint("PPPOE session ended by the peer\n");
        record_->valid = 0;
    }
}

bool PppoeService::Await(uint64_t milliseconds, bool (PppoeService::*done)() const) {
    Event deadline = Event::After(milliseconds);
    while (true) {
        {
            RaisedTpl callback(efi::Tpl::Callback);
            if ((this->*done)()) return true;
        }
        if (!deadline || deadline.Check()) return false;
        (void)mnp_->Poll(mnp_.Get());
        Boot().Stall(kPollMicroseconds);
    }
}

bool PppoeService::DiscoveryEnded() const {
    return client_->GetDiscovery().State() == pppoe::DiscoveryState::Session || client_->GetDiscovery().HasFailed();
}

bool PppoeService::SessionEnded() const { return client_->IsUp() || client_->GetFailure() != pppoe::Failure::None; }

Status PppoeService::Discover() {
    DebugPrint("PPPOE Discovery Phase\n");
    if (!client_) return Status::NotReady;
    // A receive that is still armed keeps its filter: the discovery starts again on it, and says so.
    const bool armed = receiveArmed_;
    if (!armed) {
        if (const Status status = ConfigureFor(pppoe::kDiscoveryEtherType); Failed(status)) return status;
    }
    {
        RaisedTpl callback(efi::Tpl::Callback);
        client_->StartDiscovery();
    }
    DebugPrint("PPPOE Pre Receive\n");
    const Status armedStatus = ArmReceive();
    if (Failed(armedStatus) && !armed) return armedStatus;
    if (!Await(kDiscoveryMilliseconds, &PppoeService::DiscoveryEnded) || client_->GetDiscovery().HasFailed()) {
        DebugPrint("Discovery fail\n");
        return Status::Unsupported;
    }
    return armedStatus;
}

Status PppoeService::RunSession(efi::Ipv4Address* address, efi::Ipv4Address* dnsServer) {
    DebugPrint("PPPOE Session Phase start\n");
    if (!client_ || client_->GetDiscovery().State() != pppoe::DiscoveryState::Session) return Status::NotReady;
    if (!address || !dnsServer) return Status::InvalidParameter;
    // Every EtherType: session frames, and the concentrator's PADT, which is a discovery frame.
    if (const Status status = ConfigureFor(kAnyEtherType); Failed(status)) {
        DebugPrint("Mnp Configuration Data Fail = %r\n", status);
        return status;
    }
    if (const Status status = ArmReceive(); Failed(status)) return status;
    {
        RaisedTpl callback(efi::Tpl::Callback);
        client_->StartSession();
    }
    const bool ended = Await(kSessionMilliseconds, &PppoeService::SessionEnded);
    switch (client_->GetFailure()) {
        case pppoe::Failure::None:
            break;
        case pppoe::Failure::Pap:
            DebugPrint("PAP_FAIL\n");
            return Status::InvalidParameter;
        case pppoe::Failure::Chap:
            DebugPrint("CHAP_FAIL\n");
            return Status::InvalidParameter;
        case pppoe::Failure::Ipcp:
            DebugPrint("IPCP_FAIL\n");
            return Status::Unsupported;
        default:
            DebugPrint("LCP_FAIL\n");
            return Status::Unsupported;
    }
    if (!ended) return Status::Timeout;
    *address = client_->GetIpcp().LocalAddress();
    *dnsServer = client_->GetIpcp().PrimaryDns();
    DebugPrint("!!PPP Connect IpConfig!!\n");
    const Status status = Publish();
    if (Failed(status)) DebugPrint("Init_MnpConfig = %r\n", status);
    return status;
}

Status PppoeService::Publish() {
    record_ = static_cast<OvaniPppoeData*>(LocateProtocol(OvaniPppoeData::kGuid));
    if (!record_) {
        // It stays installed for the driver's life, invalid between sessions, so that readers may keep the pointer.
        static OvaniPppoeData published{};
        published = {};
        efi::Handle handle = imageHandle_;
        const Status status = InstallProtocol(handle, OvaniPppoeData::kGuid, &published);
        DebugPrint("OvaniPppoeData InstallProtocolInterface Status=%r\n", status);
        if (Failed(status)) return status;
        record_ = &published;
    }
    const pppoe::Discovery& discovery = client_->GetDiscovery();
    OvaniPppoeData filled{};
    std::memcpy(filled.ownMac, discovery.Own().data(), sizeof filled.ownMac);
    std::memcpy(filled.acMac, discovery.Concentrator().data(), sizeof filled.acMac);
    filled.etherType = OvaniPppoeData::kSessionEtherType;
    filled.versionType = OvaniPppoeData::kVersionType;
    filled.sessionId[0] = static_cast<uint8_t>(discovery.SessionId() >> 8);
    filled.sessionId[1] = static_cast<uint8_t>(discovery.SessionId());
    filled.pppProtocol = OvaniPppoeData::kIpv4Protocol;
    const auto& own = filled.ownMac;
    const auto& ac = filled.acMac;
    DebugPrint("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", own[0], own[1], own[2], own[3], own[4], own[5]);
    DebugPrint("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", ac[0], ac[1], ac[2], ac[3], ac[4], ac[5]);
    // The filter reads the record whole while `valid` is 1, so that byte is written last.
    RaisedTpl notify(efi::Tpl::Notify);
    *record_ = filled;
    record_->valid = 1;
    return Status::Success;
}

void PppoeService::Withdraw() {
    if (auto* record = static_cast<OvaniPppoeData*>(LocateProtocol(OvaniPppoeData::kGuid))) record->valid = 0;
}

Status PppoeService::Stop() {
    DebugPrint("PPPOE_Stop start\n");
    Withdraw();
    if (!mnp_) return Status::Success;
    timer_.Close();
    {
        RaisedTpl callback(efi::Tpl::Callback);
        if (client_) client_->Terminate();
    }
    // The PADT goes out as a session-phase frame would: the filter of the instance does not matter for sending.
    (void)mnp_->Poll(mnp_.Get());
    DebugPrint("PPPOE Stop\n");
    if (receiveArmed_) (void)mnp_->Cancel(mnp_.Get(), &receiveToken_);
    receiveArmed_ = false;
    (void)mnp_->Cancel(mnp_.Get(), nullptr);
    const Status status = mnp_->Configure(mnp_.Get(), nullptr);
    if (Failed(status)) DebugPrint("Change Discovery Mode = %r\n", status);
    receiveEvent_.Close();
    transmissions_.clear();
    (void)mnp_.Destroy();
    return status;
}

namespace {

Status DeviceHandles(PppoeProtocol*, size_t* count, efi::Handle** adapters) {
    return LocateAdapters(efi::ManagedNetworkProtocol::kServiceGuid, "Error: Locate Handle Buffer = %r\n", count,
                          adapters);
}

Status Init(PppoeProtocol* self, efi::Handle adapter, PppoeService** service, const PppoeConfig* config) {
    DebugPrint("PPPOE Start\n");
    if (!adapter) return Status::Aborted;
    if (!self || !service || !config) return Status::InvalidParameter;
    *service = nullptr;
    auto made = std::make_unique<PppoeService>(self->imageHandle, *config);
    if (const Status status = made->Init(adapter); Failed(status)) {
        DebugPrint("PPPOE Environment Init Fail = %r\n", status);
        return status;
    }
    *service = made.release();
    return Status::Success;
}

Status Discovery(PppoeProtocol*, PppoeService* service) {
    return service ? service->Discover() : Status::InvalidParameter;
}

Status Session(PppoeProtocol*, PppoeService* service, efi::Ipv4Address* address, efi::Ipv4Address* dnsServer) {
    return service ? service->RunSession(address, dnsServer) : Status::InvalidParameter;
}

Status StopService(PppoeProtocol*, PppoeService* service) {
    if (!service) return Status::InvalidParameter;
    const Status status = service->Stop();
    delete service;
    return status;
}

}  // namespace

PppoeProtocol MakePppoeProtocol(efi::Handle imageHandle) {
    return {.imageHandle = imageHandle,
            .installationHandle = nullptr,
            .PPPOEDeviceHandle = DeviceHandles,
            .PPPOEInit = Init,
            .Discovery = Discovery,
            .Session = Session,
            .Stop = StopService};
}

}  // namespace ovani::net
