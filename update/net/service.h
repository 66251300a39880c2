// The platform's network services as every client uses them: finding the adapters, and owning an instance.
#pragma once

#include <string_view>

#include "platform/base/debug.h"
#include "platform/uefi/network.h"
#include "update/net/addressing.h"

namespace ovani::net {

/// The body of a `...DeviceHandle` member. A failure is logged with `failureLine`, whose one field is the status.
Status LocateAdapters(const Guid& serviceGuid, std::string_view failureLine, size_t* count, efi::Handle** adapters);

/// A child of a service binding with its protocol open by driver. Destroying it gives back all its tokens.
class ServiceChild {
public:
    ServiceChild() = default;
    ServiceChild(const ServiceChild&) = delete;
    ServiceChild& operator=(const ServiceChild&) = delete;
    ~ServiceChild() { Destroy(); }

    /// `name`, a literal such as "Udp", goes into the log. A failure leaves nothing behind.
    [[nodiscard]] Status Create(efi::Handle adapter, const Guid& serviceGuid, const Guid& protocolGuid,
                                const char* name);
    Status Destroy();

    explicit operator bool() const { return interface_ != nullptr; }

protected:
    void* interface_ = nullptr;

private:
    efi::ServiceBindingProtocol* binding_ = nullptr;
    efi::Handle child_ = nullptr;
    Guid protocolGuid_{};
    const char* name_ = "";
};

/// `Instance<efi::Udp4Protocol> udp; udp.Create(adapter, "Udp"); udp->Poll(udp.Get());`
template <typename Protocol>
class Instance : public ServiceChild {
public:
    [[nodiscard]] Status Create(efi::Handle adapter, const char* name) {
        return ServiceChild::Create(adapter, Protocol::kServiceGuid, Protocol::kGuid, name);
    }

    Protocol* Get() const { return static_cast<Protocol*>(interface_); }
    Protocol* operator->() const { return Get(); }
};

/// Adds the routes whose gateway is set to a UDP4 or TCP4 instance; the first failure is logged and ends it.
template <typename Protocol>
Status AddGatewayRoutes(Protocol* instance, std::span<const NetRouteEntry> routes, std::string_view failureLine) {
    for (const NetRouteEntry& route : routes) {
        if (route.gatewayAddress == kNoAddress) continue;
        const Status status =
            instance->Routes(instance, false, &route.subnetAddress, &route.subnetMask, &route.gatewayAddress);
        if (Failed(status)) {
            DebugPrint(failureLine, status);
            return status;
        }
    }
    return Status::Success;
}

}  // namespace ovani::net
