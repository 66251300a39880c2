#include "update/internet/network_stack.h"

#include <optional>

#include "include/variables/network_stack.h"
#include "include/variables/setup.h"
#include "include/variables/update_request.h"
#include "platform/base/debug.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

template <typename Record>
struct StoredRecord {
    Record value{};
    uint32_t attributes = Record::kAttributes;
    bool read = false;
};

template <typename Record>
StoredRecord<Record> ReadRecord() {
    StoredRecord<Record> stored;
    size_t size = sizeof(Record);
    const Status status =
        Runtime().GetVariable(Record::kName, &Record::kGuid, &stored.attributes, &size, &stored.value);
    stored.read = Succeeded(status) && size == sizeof(Record);
    if (!stored.read) {
        stored.value = {};
        stored.attributes = Record::kAttributes;
    }
    return stored;
}

template <typename Record>
Status WriteRecord(const StoredRecord<Record>& stored) {
    return Runtime().SetVariable(Record::kName, &Record::kGuid, stored.attributes, sizeof(Record), &stored.value);
}

/// With the compatibility module on, network option images must be the UEFI ones.
bool AllowsNetworkImages(const StoredRecord<SetupVariable>& setup) {
    return !setup.read || setup.value.csm != CsmState::Enabled ||
           setup.value.optionRoms.network == OptionRomPolicy::Uefi;
}

}  // namespace

bool EnsureNetworkStackEnabled(const std::function<bool()>& confirm) {
    StoredRecord<NetworkStackVariable> stack = ReadRecord<NetworkStackVariable>();
    StoredRecord<SetupVariable> setup = ReadRecord<SetupVariable>();
    if (stack.read && stack.value.enabled == 1 && AllowsNetworkImages(setup)) return true;
    if (!confirm()) return false;

    stack.value.enabled = 1;
    Status status = WriteRecord(stack);
    // A `Setup` that could not be read is not written back: zeros would replace every setting.
    if (Succeeded(status) && setup.read) {
        setup.value.optionRoms.network = OptionRomPolicy::Uefi;
        status = WriteRecord(setup);
    }
    if (Succeeded(status)) {
        const uint8_t requested = UpdateRequest::kRequested;
        status = Runtime().SetVariable(UpdateRequest::kName, &UpdateRequest::kGuid, efi::kVariableNvBs,
                                       sizeof requested, &requested);
    }
    if (Failed(status)) {
        DebugPrint("Enabling the network stack failed: %r\n", status);
        return false;
    }
    Runtime().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
    return false;
}

}  // namespace ovani
