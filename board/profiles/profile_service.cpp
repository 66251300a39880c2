#include "board/profiles/profile_service.h"

#include <algorithm>

#include "board/forms/board_forms.h"
#include "include/firmware_identity.h"
#include "include/protocols/setup_utility.h"
#include "include/variables/board_item_control.h"
#include "include/variables/drive_security.h"
#include "include/variables/password_record.h"
#include "platform/base/debug.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/hardware/hardware.h"

namespace ovani::board {
namespace {

enum class Operation : uint64_t { Load = 0, Save = 1 };

/// No setting of this board comes near it; a larger count or size is a damaged file.
constexpr size_t kMaxSettings = 64;
constexpr size_t kMaxNameLength = 64;

uint32_t Crc32(ByteSpan bytes) {
    uint32_t crc = 0;
    if (!bytes.empty()) Boot().CalculateCrc32(bytes.data(), bytes.size(), &crc);
    return crc;
}

void WriteSettingHeader(ByteWriter& out, const ProfileSetting& setting) {
    out.Write(ProfileSettingHeader{.guid = setting.guid,
                                   .nameLength = static_cast<uint16_t>(setting.name.size()),
                                   .reserved = 0,
                                   .size = static_cast<uint32_t>(setting.value.size())});
    out.Append(BytesOfElements(setting.name));
}

uint32_t LayoutOf(std::span<const ProfileSetting> settings) {
    ByteWriter layout;
    for (const ProfileSetting& setting : settings) WriteSettingHeader(layout, setting);
    return Crc32(layout.View());
}

struct StoredSetting {
    ProfileSettingHeader header;
    std::u16string name;
    ByteSpan value;
};

std::optional<StoredSetting> ReadSetting(ByteReader& body) {
    StoredSetting setting{.header = body.Read<ProfileSettingHeader>()};
    if (setting.header.nameLength > kMaxNameLength) return std::nullopt;
    const ByteSpan name = body.Bytes(setting.header.nameLength * sizeof(char16_t));
    setting.value = body.Bytes(setting.header.size);
    if (body.Overran()) return std::nullopt;
    for (size_t i = 0; i < name.size(); i += 2) setting.name += static_cast<char16_t>(name[i] | name[i + 1] << 8);
    return setting;
}

/// The body's settings, or none when they do not fill it exactly.
std::optional<std::vector<StoredSetting>> ReadSettings(ByteSpan body, size_t count) {
    ByteReader reader(body);
    std::vector<StoredSetting> stored;
    for (size_t i = 0; i < count; ++i) {
        auto setting = ReadSetting(reader);
        if (!setting) return std::nullopt;
        stored.push_back(std::move(*setting));
    }
    if (!reader.AtEnd()) return std::nullopt;
    return stored;
}

bool Matches(const StoredSetting& stored, const ProfileSetting& current) {
    return stored.header.guid == current.guid && stored.name == current.name &&
           stored.value.size() == current.value.size();
}

// The machine and the setup's working copy.

ProfileMachine ThisMachine() {
    return {.model = RunningFirmware().Model(), .processorFamily = ProcessorFamily(GetHardware().Cpuid(1).eax)};
}

/// A profile holds what the user sets: the board's own stored settings. The passwords never leave the machine, the
/// drive-security record only reports on the drives, and the system integrator's switches are not the user's.
bool IsProfileSetting(const FormVariable& variable) {
    if (variable.keeper != Keeper::Board || !(variable.attributes & efi::kVariableNonVolatile)) return false;
    for (const std::u16string_view kept :
         {PasswordRecord::kName, DriveSecurityStatus::kName, BoardItemControl::kName}) {
        if (variable.name == kept) return false;
    }
    return true;
}

/// The setup's working copies of them: what the user sees and edits, saved with everything else.
std::vector<ProfileSetting> WorkingSettings(SetupUtilityProtocol& setup) {
    std::vector<ProfileSetting> settings;
    for (const FormVariable& variable : BoardForms().Variables()) {
        if (!IsProfileSetting(variable)) continue;
        void* buffer = nullptr;
        uint64_t size = 0;
        if (Failed(setup.GetVariableBufferByName(variable.name.c_str(), &variable.guid, &buffer, &size))) continue;
        settings.push_back({variable.name, variable.guid, MutableByteSpan(static_cast<uint8_t*>(buffer), size)});
    }
    return settings;
}

int64_t SaveToBuffer(const std::vector<ProfileSetting>& settings, uint64_t& size, void*& buffer) {
    const Bytes profile = WriteProfile(ThisMachine(), settings);
    if (profile.empty()) return static_cast<int64_t>(ProfileResult::NoSettings);
    void* copy = AllocatePool(profile.size());
    if (!copy) return static_cast<int64_t>(ProfileResult::NoSettings);
    std::memcpy(copy, profile.data(), profile.size());
    buffer = copy;
    size = profile.size();
    return static_cast<int64_t>(ProfileResult::Done);
}

}  // namespace

uint32_t ProcessorFamily(uint32_t cpuidSignature) {
    constexpr uint32_t kExtendedFamily = 0xF;
    const uint32_t family = cpuidSignature >> 8 & 0xF;
    return family == kExtendedFamily ? family + (cpuidSignature >> 20 & 0xFF) : family;
}

Bytes WriteProfile(const ProfileMachine& machine, std::span<const ProfileSetting> settings) {
    if (settings.empty() || settings.size() > kMaxSettings) return {};
    ByteWriter body;
    for (const ProfileSetting& setting : settings) {
        WriteSettingHeader(body, setting);
        body.Append(setting.value);
    }
    ProfileHeader header{.format = ProfileHeader::kFormat,
                         .settingCount = static_cast<uint16_t>(settings.size()),
                         .processorFamily = machine.processorFamily,
                         .layout = LayoutOf(settings),
                         .bodySize = static_cast<uint32_t>(body.Size()),
                         .bodyChecksum = Crc32(body.View())};
    std::copy_n(ProfileHeader::kMagic, sizeof header.magic, header.magic);
    std::copy_n(machine.model.begin(), std::min(machine.model.size(), sizeof header.model - 1), header.model);
    ByteWriter file;
    file.Write(header).Append(body.View());
    return file.Take();
}

ProfileResult LoadProfile(ByteSpan file, const ProfileMachine& machine, std::span<const ProfileSetting> settings) {
    const auto header = ReadAt<ProfileHeader>(file);
    if (!header || !std::equal(header->magic, header->magic + sizeof header->magic, ProfileHeader::kMagic) ||
        header->format != ProfileHeader::kFormat || header->settingCount > kMaxSettings)
        return ProfileResult::Damaged;
    const ByteSpan body = file.subspan(sizeof(ProfileHeader));
    if (body.size() != header->bodySize || Crc32(body) != header->bodyChecksum) return ProfileResult::Damaged;
    const auto stored = ReadSettings(body, header->settingCount);
    if (!stored) return ProfileResult::Damaged;

    if (FieldText(header->model) != machine.model) return ProfileResult::OtherPlatform;
    if (header->processorFamily != machine.processorFamily) return ProfileResult::OtherProcessor;
    const bool sameLayout = header->layout == LayoutOf(settings) && stored->size() == settings.size() &&
                            std::equal(stored->begin(), stored->end(), settings.begin(), settings.end(), Matches);
    if (!sameLayout) return ProfileResult::OtherLayout;

    for (size_t i = 0; i < settings.size(); ++i) CopyBytes(settings[i].value, (*stored)[i].value);
    return ProfileResult::Done;
}

int64_t BoardProfileService(uint64_t operation, uint64_t* size, void** buffer) {
    auto* setup = LocateProtocol<SetupUtilityProtocol>();
    if (!setup || !size || !buffer) return static_cast<int64_t>(ProfileResult::NoSettings);
    const std::vector<ProfileSetting> settings = WorkingSettings(*setup);
    switch (static_cast<Operation>(operation)) {
        case Operation::Save:
            return SaveToBuffer(settings, *size, *buffer);
        case Operation::Load: {
            if (!*buffer) return static_cast<int64_t>(ProfileResult::Damaged);
            const ProfileResult result = LoadProfile(AsBytes(*buffer, *size), ThisMachine(), settings);
            DebugPrint("board: profile of %d bytes: %d\n", *size, static_cast<int>(result));
            return static_cast<int64_t>(result);
        }
    }
    return static_cast<int64_t>(ProfileResult::NoSettings);
}

Status OpenUserProfile() {
    auto* setup = LocateProtocol<SetupUtilityProtocol>();
    if (!setup) return Status::NotFound;
    const Status status = setup->LaunchUserProfile(BoardProfileService);
    DebugPrint("board: user profile: %r\n", status);
    return status;
}

}  // namespace ovani::board
