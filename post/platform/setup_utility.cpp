#include "post/platform/setup_utility.h"

#include <cstring>
#include <optional>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/variables/cache.h"
#include "engine/variables/save.h"
#include "include/protocols/post_services.h"
#include "include/setup_events.h"
#include "include/variables/setup.h"
#include "platform/base/events.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "post/platform/boot_hooks.h"

namespace ovani {
namespace {

constexpr uint8_t kBoxFailed = 255;
constexpr Guid kSecureBootSetupGuid = MakeGuid("7B59104A-C00D-4158-87FF-F04D6396A915");
constexpr Guid kDefaultBootOrderGuid = MakeGuid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
constexpr Guid kDefaultLegacyDevOrderGuid = MakeGuid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");

// Bytes of "Setup" that the CSM policy reads and writes.
constexpr size_t kCsmChoice = 436;  // 0: follow Secure Boot
constexpr size_t kCsmSwitch = 437;  // 1 on, 2 off
constexpr size_t kCsmBootDefaults = 442;
constexpr uint8_t kCsmBootDefaultValues[] = {0, 5, 5, 2, 5};
constexpr uint8_t kCsmOn = 1;
constexpr uint8_t kCsmOff = 2;

SetupUtilityGraphics graphics;
PostServicesProtocol* postServices = nullptr;

struct CsmState {
    uint8_t storedSwitch = kCsmOn;
    bool forced = false;
    Event beforeSave;
};
CsmState csm;

Status GetEngineVariableTables(EngineVariableTables* tables) {
    if (!tables) return Status::InvalidParameter;
    tables->workingCache = &WorkingCache();
    tables->variables = &Tables().variables;
    return Status::Success;
}

Status WriteEngineVariable(uint32_t index, const void* buffer, uint64_t size) {
    if (!buffer && size != 0) return Status::InvalidParameter;
    if (!Tables().Variable(index)) return Status::NotFound;
    return VariableWrite(index, ByteSpan(static_cast<const uint8_t*>(buffer), size));
}

void* ReadEngineVariable(uint32_t index, uint64_t* size) {
    if (!Tables().Variable(index)) return nullptr;
    const Bytes value = VariableRead(index);
    if (value.empty()) return nullptr;
    void* copy = AllocatePool(value.size());
    if (!copy) return nullptr;
    std::memcpy(copy, value.data(), value.size());
    if (size) *size = value.size();
    return copy;
}

uint8_t ShowMessageDescriptor(const MessageDescriptor* message, uint8_t boxType) {
    if (!message) return kBoxFailed;
    if (!postServices) postServices = LocateProtocol<PostServicesProtocol>();
    if (!postServices) return kBoxFailed;
    const std::optional<std::u16string> title = HiiGetStringPlatformLanguage(message->Strings(), message->title);
    const std::optional<std::u16string> text = HiiGetStringPlatformLanguage(message->Strings(), message->text);
    if (!title || !text) return kBoxFailed;
    uint8_t button = kBoxFailed;
    if (Failed(postServices->PostMessageBox(title->c_str(), text->c_str(), static_cast<BoxType>(boxType), &button))) {
        return kBoxFailed;
    }
    return button;
}

Status GetVariableBufferByName(const char16_t* name, const Guid* vendor, void** buffer, uint64_t* size) {
    if (!name || !vendor || !buffer || !size) return Status::InvalidParameter;
    const std::optional<VariableIndex> index = Tables().FindVariable(name, *vendor);
    if (!index || !WorkingCache().Exists()) return Status::NotFound;
    VariableCacheEntry& entry = WorkingCache().Load(*index);
    *buffer = entry.data();
    *size = entry.size();
    return Status::Success;
}

uint64_t GetEditBoxState() { return graphics.editBoxState ? graphics.editBoxState() : 0; }

uint64_t ReturnZero() { return 0; }

void ShowEditBox(efi::HiiHandle strings, StringId title, StringId prompt, char16_t* buffer, uint64_t size) {
    if (graphics.showEditBox) graphics.showEditBox(strings, title, prompt, buffer, size);
}

Status LaunchUserProfile(ProfileService service) {
    return graphics.launchUserProfile ? graphics.launchUserProfile(service) : Status::NotStarted;
}

void LoadDefaultsQuietly() { ApplyDefaults(StandardDefaults()); }

SetupUtilityProtocol setupUtility{
    .GetEngineVariableTables = GetEngineVariableTables,
    .VariableWrite = WriteEngineVariable,
    .VariableRead = ReadEngineVariable,
    .ShowMessageDescriptor = ShowMessageDescriptor,
    .GetVariableBufferByName = GetVariableBufferByName,
    .GetEditBoxState = GetEditBoxState,
    .ReturnZero = ReturnZero,
    .ShowEditBox = ShowEditBox,
    .LaunchUserProfile = LaunchUserProfile,
    .LoadDefaultsQuietly = LoadDefaultsQuietly,
};
bool installed = false;

// A working buffer of at least `minimum` bytes, or an empty span.
MutableByteSpan WorkingBuffer(const char16_t* name, const Guid& guid, size_t minimum) {
    void* buffer = nullptr;
    uint64_t size = 0;
    if (Failed(GetVariableBufferByName(name, &guid, &buffer, &size)) || size < minimum) return {};
    return MutableByteSpan(static_cast<uint8_t*>(buffer), size);
}

void ApplyCsmPolicyAtSave() {
    csm.beforeSave = Event();  // once
    const MutableByteSpan setup = WorkingBuffer(u"Setup", kSetupVariableGuid, kCsmBootDefaults + 5);
    if (setup.empty()) return;
    if (setup[kCsmChoice] != 0) {
        setup[kCsmSwitch] = setup[kCsmChoice];
    } else {
        const MutableByteSpan secureBoot = WorkingBuffer(u"SecureBootSetup", kSecureBootSetupGuid, 1);
        setup[kCsmSwitch] = !secureBoot.empty() && secureBoot[0] == 1 ? kCsmOff : kCsmOn;
        std::memcpy(&setup[kCsmBootDefaults], kCsmBootDefaultValues, sizeof(kCsmBootDefaultValues));
        if (csm.forced) setup[kCsmSwitch] = kCsmOn;
    }
    if (csm.storedSwitch == kCsmOff && setup[kCsmSwitch] == kCsmOn) {
        static_cast<void>(DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid));
        static_cast<void>(DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid));
    }
}

}  // namespace

void BindSetupUtilityGraphics(const SetupUtilityGraphics& bound) { graphics = bound; }

SetupUtilityProtocol& SetupUtility() { return setupUtility; }

Status InstallSetupUtilityProtocol() {
    if (!installed) {
        efi::Handle handle = ImageHandle();
        RETURN_IF_FAILED(InstallProtocol(handle, setupUtility));
        installed = true;
    }
    SignalEventGroup(SetupUtilityProtocol::kInstalledEvent);
    return Status::Success;
}

void CallPlatformSetupEntryHook() {
    if (auto* platform = LocateProtocol<PlatformSetupHookProtocol>()) {
        platform->OnSetupEntry();
    }
}

void ApplyCsmPolicy() {
    static_cast<void>(DeleteVariable(u"VgaNotFoundFlag", kSetupVariableGuid));
    const std::optional<Bytes> setup = ReadVariable(u"Setup", kSetupVariableGuid);
    csm.storedSwitch = setup && setup->size() > kCsmSwitch ? (*setup)[kCsmSwitch] : kCsmOn;
    csm.forced = ReadVariable(u"ForceCsmEnable", kSetupVariableGuid).has_value();
    csm.beforeSave = Event::InGroup(kBeforeSaveEvent, ApplyCsmPolicyAtSave);
}

}  // namespace ovani
