#include "post/platform/secure_vars.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/variables/hii_variable.h"
#include "platform/base/protocols.h"
#include "platform/base/variables.h"
#include "platform/uefi/runtime_services.h"

namespace ovani {
namespace {

constexpr size_t kListHeaderSize = 28;  // type, list size, header size, signature size
constexpr size_t kSignatureOwnerSize = 16;
constexpr size_t kMaxListSize = 0x20000;
constexpr size_t kMinListSize = 45;
constexpr size_t kMinCertificateListSize = 76;

constexpr Guid kCertSha256 = MakeGuid("C1C41626-504C-4092-ACA9-41F936934328");
constexpr Guid kCertRsa2048 = MakeGuid("3C5766E8-269C-4E34-AA14-ED776E85B3B6");
constexpr Guid kCertRsa2048Sha256 = MakeGuid("E2B36190-879B-4A3D-AD8D-F2E7BBA32784");
constexpr Guid kCertRsa2048Sha1 = MakeGuid("67F8444F-8743-48F1-A328-1EAAB8736080");
constexpr Guid kCertX509 = MakeGuid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
constexpr Guid kCertX509Sha256 = MakeGuid("3BD2A492-96C0-4079-B420-FCF98EF103ED");
constexpr Guid kCertX509Sha384 = MakeGuid("7076876E-80C2-4EE6-AAD2-28B349A6865B");
constexpr Guid kCertX509Sha512 = MakeGuid("446DBF63-2502-4CDA-BCFA-2465D2B0FE9D");
constexpr Guid kCertExternalManagement = MakeGuid("452E8CED-DFFF-4B8C-AE01-5118862E682C");
constexpr Guid kAcceptedTypes[] = {kCertX509Sha256,    kCertX509Sha384,  kCertX509Sha512,
                                   kCertSha256,        kCertX509,        kCertRsa2048,
                                   kCertRsa2048Sha256, kCertRsa2048Sha1, kCertExternalManagement};

constexpr Guid kHashAlgorithmSha256 = MakeGuid("51AA59DE-FDF2-4EA3-BC63-875FB7842EE9");

struct KeyDatabase {
    std::u16string_view name;
    std::u16string_view defaultName;
    const Guid& guid;
};
const KeyDatabase kDatabases[kKeyDatabaseCount] = {
    {u"dbx", u"dbxDefault", kImageSecurityDatabaseGuid}, {u"dbt", u"dbtDefault", kImageSecurityDatabaseGuid},
    {u"dbr", u"dbrDefault", kImageSecurityDatabaseGuid}, {u"db", u"dbDefault", kImageSecurityDatabaseGuid},
    {u"KEK", u"KEKDefault", efi::kGlobalVariableGuid},   {u"PK", u"PKDefault", efi::kGlobalVariableGuid},
};

struct ListHeader {
    Guid type;
    uint32_t listSize;
    uint32_t headerSize;
    uint32_t signatureSize;
};
static_assert(sizeof(ListHeader) == kListHeaderSize);

std::vector<CertificateDigest> trustedDigests;
DigitalSignatureProtocol* digitalSignature = nullptr;
bool publishing = false;

// Calls `visit` with each list header whose size lies within [minimum, kMaxListSize] and within the data, from the
// start, until it returns true or a list breaks those bounds.
template <typename Visit>
void WalkLists(ByteSpan data, size_t minimum, Visit visit) {
    size_t offset = 0;
    while (const auto header = ReadAt<ListHeader>(data, offset)) {
        if (header->listSize < minimum || header->listSize > kMaxListSize) return;
        if (header->listSize > data.size() - offset) return;
        if (visit(offset, *header)) return;
        offset += header->listSize;
    }
}

KeyDatabaseState CompareWithDefault(ByteSpan database, ByteSpan defaults) {
    if (defaults.empty()) return KeyDatabaseState::Present;
    KeyDatabaseState state = KeyDatabaseState::Present;
    WalkLists(database, kMinListSize, [&](size_t offset, const ListHeader&) {
        if (defaults.size() > database.size() - offset) return false;
        if (!std::ranges::equal(database.subspan(offset, defaults.size()), defaults)) return false;
        state =
            defaults.size() == database.size() ? KeyDatabaseState::EqualsDefault : KeyDatabaseState::ContainsDefault;
        return true;
    });
    return state;
}

bool HoldsTrustedCertificate(ByteSpan database) {
    if (trustedDigests.empty()) return false;
    if (!digitalSignature) digitalSignature = LocateProtocol<DigitalSignatureProtocol>();
    if (!digitalSignature) return false;
    bool found = false;
    WalkLists(database, kMinCertificateListSize, [&](size_t offset, const ListHeader& header) {
        if (header.type != kCertX509 && header.type != kCertRsa2048) return false;
        const size_t start = kListHeaderSize + header.headerSize + kSignatureOwnerSize;
        if (header.signatureSize <= kSignatureOwnerSize || start > header.listSize) return false;
        const size_t length = std::min<size_t>(header.signatureSize - kSignatureOwnerSize, header.listSize - start);
        const DigitalSignatureProtocol::Element element{database.data() + offset + start, length};
        CertificateDigest digest{};
        if (Failed(digitalSignature->Hash(&kHashAlgorithmSha256, 1, &element, digest.data()))) return false;
        found = std::ranges::find(trustedDigests, digest) != trustedDigests.end();
        return found;
    });
    return found;
}

void PublishVariable(std::u16string_view name, const Guid& guid, size_t size) {
    if (const std::optional<Bytes> value = ReadVariable(name, guid); value && value->size() == size) {
        static_cast<void>(HiiSetBrowserData(*value, guid, name));
    }
}

}  // namespace

Status ValidateSignatureLists(ByteSpan data, size_t* count) {
    if (data.data() == nullptr || data.size() > kMaxListSize) return Status::SecurityViolation;
    size_t signatures = 0;
    size_t offset = 0;
    bool taken = false;
    while (offset < data.size()) {
        const std::optional<ListHeader> header = ReadAt<ListHeader>(data, offset);
        if (!header) return Status::SecurityViolation;  // a piece of a header at the end
        if (header->listSize > data.size() - offset) break;
        if (std::ranges::find(kAcceptedTypes, header->type) == std::end(kAcceptedTypes) ||
            header->listSize < kMinListSize || header->listSize > kMaxListSize || header->headerSize != 0 ||
            header->signatureSize == 0) {
            return Status::SecurityViolation;
        }
        signatures += (header->listSize - kListHeaderSize + header->signatureSize - 1) / header->signatureSize;
        taken = true;
        offset += header->listSize;
    }
    if (!taken) return Status::SecurityViolation;
    if (count) *count = signatures;
    return Status::Success;
}

void SetTrustedCertificateDigests(std::span<const CertificateDigest> digests) {
    trustedDigests.assign(digests.begin(), digests.begin() + std::min<size_t>(digests.size(), 2));
}

void UpdateSecureVarPresent() {
    std::array<uint8_t, kKeyDatabaseCount> summary{};
    for (size_t i = 0; i < kKeyDatabaseCount; ++i) {
        const KeyDatabase& database = kDatabases[i];
        const std::optional<Bytes> data = ReadVariable(database.name, database.guid);
        if (!data || data->empty()) continue;
        if (Failed(ValidateSignatureLists(*data))) return;
        const Bytes defaults = ReadVariable(database.defaultName, efi::kGlobalVariableGuid).value_or(Bytes{});
        KeyDatabaseState state = CompareWithDefault(*data, defaults);
        if (HoldsTrustedCertificate(*data)) state = KeyDatabaseState::TrustedCertificate;
        summary[i] = static_cast<uint8_t>(state);
    }
    if (ReadVariable(u"SecureVarPresent", kSecureVarPresentGuid) != Bytes(summary.begin(), summary.end())) {
        static_cast<void>(
            WriteVariable(u"SecureVarPresent", kSecureVarPresentGuid, efi::kVariableBootServiceAccess, summary));
    }
    PublishSecureBootState();
}

void PublishSecureBootState() {
    if (std::exchange(publishing, true)) return;
    PublishVariable(u"SecureVarPresent", kSecureVarPresentGuid, kKeyDatabaseCount);
    for (const std::u16string_view name : {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
        PublishVariable(name, efi::kGlobalVariableGuid, 1);
    }
    publishing = false;
}

}  // namespace ovani
