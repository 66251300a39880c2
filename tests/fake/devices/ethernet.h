// An Ethernet adapter with the platform's Managed Network service. What the instances send goes to `wire`; what
// the test puts on the wire with `Deliver` reaches the instances whose EtherType filter takes it, one frame each
// time an instance polls, as the real driver hands frames over while it is polled.
//
//     fake::EthernetAdapter nic;
//     nic.wire = [&](ByteSpan frame) { nic.Deliver(Answer(frame)); };
#pragma once

#include <deque>
#include <functional>
#include <list>

#include "platform/base/bytes.h"
#include "platform/uefi/managed_network.h"
#include "tests/fake/core/binding.h"

namespace ovani::fake {

class EthernetAdapter {
public:
    EthernetAdapter();
    EthernetAdapter(const EthernetAdapter&) = delete;
    ~EthernetAdapter();

    efi::Handle handle = nullptr;
    uint8_t mac[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

    std::function<void(ByteSpan frame)> wire;
    void Deliver(ByteSpan frame) { inbox_.emplace_back(frame.begin(), frame.end()); }
    /// Hands over what waits, as the driver's background polling does when nobody polls.
    void Pump() {
        while (!inbox_.empty()) Poll();
    }

    /// Everything sent, in order.
    std::vector<Bytes> sent;
    size_t LiveChildren() const { return children_.size(); }
    /// Receive tokens that no instance has taken back.
    size_t ArmedReceives() const;
    size_t UnrecycledFrames() const { return unrecycled_; }

private:
    struct Child;

    Status CreateChild(efi::Handle* child);
    Status DestroyChild(efi::Handle child);
    void Poll();

    Bound<efi::ServiceBindingProtocol, EthernetAdapter> binding_{this};
    std::list<Child> children_;
    std::deque<Bytes> inbox_;
    size_t unrecycled_ = 0;
};

}  // namespace ovani::fake
