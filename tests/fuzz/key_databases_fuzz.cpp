// The Secure Boot key databases and their defaults, which the operating system may write, read into the summary that
// the security page shows. The input is a list of records: a byte that picks a variable, two bytes of length, and its
// data.
#include <cstring>

#include "platform/base/protocols.h"
#include "post/platform/secure_vars.h"
#include "tests/fake/firmware.h"

namespace ovani {
namespace {

struct Database {
    std::u16string_view name;
    const Guid& guid;
};
const Database kDatabases[] = {
    {u"dbx", kImageSecurityDatabaseGuid},         {u"dbt", kImageSecurityDatabaseGuid},
    {u"dbr", kImageSecurityDatabaseGuid},         {u"db", kImageSecurityDatabaseGuid},
    {u"KEK", efi::kGlobalVariableGuid},           {u"PK", efi::kGlobalVariableGuid},
    {u"dbxDefault", efi::kGlobalVariableGuid},    {u"dbDefault", efi::kGlobalVariableGuid},
    {u"KEKDefault", efi::kGlobalVariableGuid},    {u"PKDefault", efi::kGlobalVariableGuid},
    {u"SecureVarPresent", kSecureVarPresentGuid},
};

// The platform's hash, as the databases' walk calls it: it touches every byte that it is given, for the sanitizer.
Status Hash(const Guid*, uint64_t count, const DigitalSignatureProtocol::Element* elements, uint8_t* digest) {
    std::memset(digest, 0, 32);
    for (uint64_t i = 0; i < count; ++i) {
        const auto* bytes = static_cast<const uint8_t*>(elements[i].data);
        for (uint64_t at = 0; at < elements[i].size; ++at) digest[at % 32] ^= bytes[at];
    }
    return Status::Success;
}

struct Machine {
    Machine() {
        InstallProtocol(signature);
        const CertificateDigest trusted[] = {{}, {1}};
        SetTrustedCertificateDigests(trusted);
    }

    void Load(ByteReader input) {
        for (const Database& database : kDatabases) firmware.variables.Erase(database.name, database.guid);
        while (!input.AtEnd()) {
            const Database& database = kDatabases[input.U8() % std::size(kDatabases)];
            const ByteSpan data = input.Bytes(input.U16());
            if (!data.empty()) firmware.variables.Put(database.name, database.guid, data);
            size_t count = 0;
            if (Succeeded(ValidateSignatureLists(data, &count)) && count > data.size()) std::abort();
        }
        firmware.variables.writeLog.clear();
    }

    fake::Firmware& firmware = fake::PowerOn();
    DigitalSignatureProtocol signature{Hash};
};

}  // namespace
}  // namespace ovani

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto& machine = *new ovani::Machine;
    machine.Load(ovani::ByteReader({data, size}));
    ovani::UpdateSecureVarPresent();
    return 0;
}
