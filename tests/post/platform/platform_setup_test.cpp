// The board's setup values and the setup utility protocol: the key-database summary and its signature-list checks,
// the variable buffers handed to other drivers, the CSM switch at save and the legacy-region copy.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/forms/loader.h"
#include "engine/forms/tables.h"
#include "engine/variables/cache.h"
#include "include/setup_events.h"
#include "include/variables/setup.h"
#include "platform/base/events.h"
#include "platform/base/variables.h"
#include "post/platform/cpu.h"
#include "post/platform/platform_values.h"
#include "post/platform/post_hooks.h"
#include "post/platform/secure_vars.h"
#include "post/platform/setup_utility.h"
#include "tests/engine/ifr_writer.h"
#include "tests/post/boot_fixture.h"

namespace ovani {
namespace {

constexpr Guid kCertX509 = MakeGuid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072");
constexpr Guid kCertSha256 = MakeGuid("C1C41626-504C-4092-ACA9-41F936934328");
constexpr Guid kOwner = MakeGuid("77FA9ABD-0359-4D32-BD60-28F4E78F784B");

// One signature list of `count` signatures of `dataSize` bytes each, each filled with `fill`.
Bytes SignatureList(const Guid& type, size_t count, size_t dataSize, uint8_t fill, uint32_t headerSize = 0) {
    const uint32_t signatureSize = static_cast<uint32_t>(16 + dataSize);
    const uint32_t listSize = static_cast<uint32_t>(28 + headerSize + count * signatureSize);
    Bytes list(listSize, 0);
    std::memcpy(list.data(), &type, sizeof(type));
    std::memcpy(list.data() + 16, &listSize, 4);
    std::memcpy(list.data() + 20, &headerSize, 4);
    std::memcpy(list.data() + 24, &signatureSize, 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* signature = list.data() + 28 + headerSize + i * signatureSize;
        std::memcpy(signature, &kOwner, sizeof(kOwner));
        std::memset(signature + 16, fill, dataSize);
    }
    return list;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(SignatureLists, WellFormedListsAreCountedAndEveryFaultIsRefused) {
    const Bytes hash = SignatureList(kCertSha256, 3, 32, 0xAA);
    const Bytes certificate = SignatureList(kCertX509, 1, 40, 0xBB);
    size_t count = 0;
    EXPECT_EQ(ValidateSignatureLists(Joined({hash, certificate}), &count), Status::Success);
    EXPECT_EQ(count, 4u);

    Bytes wrongType = hash;
    wrongType[0] ^= 1;
    Bytes truncatedHeader = Joined({hash, Bytes(20, 0)});  // a header cut short behind the last list
    const struct {
        const char* what;
        Bytes data;
    } refused[] = {
        {"empty", {}},
        {"a type outside the accepted ones", wrongType},
        {"a header of its own", SignatureList(kCertSha256, 1, 32, 0, 4)},
        {"a list below 45 bytes", SignatureList(kCertSha256, 1, 0, 0)},
        {"a header cut short", truncatedHeader},
        {"above 128 KiB", Bytes(0x20001, 0)},
    };
    for (const auto& [what, data] : refused) {
        EXPECT_EQ(ValidateSignatureLists(data), Status::SecurityViolation) << what;
    }
    EXPECT_EQ(ValidateSignatureLists(ByteSpan()), Status::SecurityViolation);
}

class SecureVars : public test::BootTest {
protected:
    void PutDatabase(std::u16string_view name, const Guid& guid, ByteSpan data) {
        firmware.variables.Put(name, guid, data);
    }
    Bytes Summary() { return firmware.variables.Data(u"SecureVarPresent", kSecureVarPresentGuid); }
};

TEST_F(SecureVars, TheSummaryComparesEachDatabaseWithItsDefault) {
    const Bytes defaults = SignatureList(kCertSha256, 2, 32, 0x11);
    PutDatabase(u"dbDefault", efi::kGlobalVariableGuid, defaults);
    PutDatabase(u"db", kImageSecurityDatabaseGuid, defaults);
    PutDatabase(u"KEKDefault", efi::kGlobalVariableGuid, defaults);
    PutDatabase(u"KEK", efi::kGlobalVariableGuid, Joined({defaults, SignatureList(kCertX509, 1, 40, 0x22)}));
    PutDatabase(u"dbx", kImageSecurityDatabaseGuid, SignatureList(kCertSha256, 1, 32, 0x33));
    // A default longer than what is left behind a list boundary is not read past the database's end.
    PutDatabase(u"dbtDefault", efi::kGlobalVariableGuid, Joined({defaults, defaults}));
    PutDatabase(u"dbt", kImageSecurityDatabaseGuid, defaults);

    UpdateSecureVarPresent();
    EXPECT_EQ(Summary(), (Bytes{1, 1, 0, 2, 3, 0}));  // dbx, dbt, dbr, db, KEK, PK
}

TEST_F(SecureVars, ADamagedDatabaseLeavesTheSummaryAsItWas) {
    const Bytes before = {9, 9, 9, 9, 9, 9};
    firmware.variables.Put(u"SecureVarPresent", kSecureVarPresentGuid, before);
    Bytes damaged = SignatureList(kCertSha256, 1, 32, 0);
    damaged[0] ^= 1;
    PutDatabase(u"dbx", kImageSecurityDatabaseGuid, damaged);
    PutDatabase(u"db", kImageSecurityDatabaseGuid, SignatureList(kCertSha256, 1, 32, 0));
    UpdateSecureVarPresent();
    EXPECT_EQ(Summary(), before);
}

class PlatformSetup : public test::BootTest {
protected:
    static constexpr size_t kSetupSize = 454;
    static constexpr Guid kSecureBootSetupGuid = kSecureVarPresentGuid;

    void AddSetupVariables(uint16_t setupSize) {
        const ifr::Opcodes form = {ifr::Numeric({.id = 1, .store = 1}, 1), ifr::Numeric({.id = 2, .store = 2}, 1)};
        AddFormset(ifr::Formset({.guid = kFormset}, {ifr::VarstoreEfi(1, kSetupVariableGuid, "Setup", setupSize, 7),
                                                     ifr::VarstoreEfi(2, kSecureBootSetupGuid, "SecureBootSetup", 1, 7),
                                                     ifr::Form(1, form)}));
        ASSERT_EQ(ParseAllFormsets(), Status::Success);
        ASSERT_EQ(VariableCacheReload(), Status::Success);
    }

    MutableByteSpan Buffer(const char16_t* name, const Guid& guid) {
        void* buffer = nullptr;
        uint64_t size = 0;
        if (Failed(SetupUtility().GetVariableBufferByName(name, &guid, &buffer, &size))) return {};
        return MutableByteSpan(static_cast<uint8_t*>(buffer), size);
    }

    static constexpr Guid kFormset = MakeGuid("2B0C61D4-7E35-4F08-9A6C-15D8E3B27F90");
};

TEST_F(PlatformSetup, AVariableBufferIsTheWorkingValueItselfAndNeedsNameAndGuid) {
    Bytes setup(kSetupSize, 0);
    setup[5] = 0x42;
    firmware.variables.Put(u"Setup", kSetupVariableGuid, setup);
    AddSetupVariables(kSetupSize);

    const MutableByteSpan buffer = Buffer(u"Setup", kSetupVariableGuid);
    ASSERT_EQ(buffer.size(), kSetupSize);
    EXPECT_EQ(buffer[5], 0x42);
    buffer[6] = 0x17;
    uint8_t field = 0;
    ASSERT_EQ(VariableFieldGet(*Tables().FindVariable(u"Setup", kSetupVariableGuid), 6, {&field, 1}), Status::Success);
    EXPECT_EQ(field, 0x17);

    EXPECT_TRUE(Buffer(u"Setup", kSecureBootSetupGuid).empty());
    EXPECT_TRUE(Buffer(u"setup", kSetupVariableGuid).empty());
}

TEST_F(PlatformSetup, SecureBootTurnsCsmOffAtTheFirstSaveUnlessItIsForced) {
    const struct {
        uint8_t secureBoot;
        bool forced;
        uint8_t expected;
    } cases[] = {{1, false, 2}, {1, true, 1}, {0, false, 1}};
    for (const auto& [secureBoot, forced, expected] : cases) {
        Bytes setup(kSetupSize, 0);
        setup[437] = 2;
        firmware.variables.Put(u"Setup", kSetupVariableGuid, setup);
        firmware.variables.Put(u"SecureBootSetup", kSecureBootSetupGuid, Bytes{secureBoot});
        firmware.variables.Put(u"DefaultBootOrder", MakeGuid("45CF35F6-0D6E-4D04-856A-0370A5B16F53"), Bytes{1, 0});
        if (forced) firmware.variables.Put(u"ForceCsmEnable", kSetupVariableGuid, Bytes{1});
        if (!Tables().FindVariable(u"Setup", kSetupVariableGuid)) AddSetupVariables(kSetupSize);
        ASSERT_EQ(VariableCacheReload(), Status::Success);

        ApplyCsmPolicy();
        SignalEventGroup(kBeforeSaveEvent);
        const MutableByteSpan buffer = Buffer(u"Setup", kSetupVariableGuid);
        ASSERT_EQ(buffer.size(), kSetupSize);
        EXPECT_EQ(buffer[437], expected) << int{secureBoot} << forced;
        EXPECT_EQ(Bytes(buffer.begin() + 442, buffer.begin() + 447), (Bytes{0, 5, 5, 2, 5}));
        EXPECT_EQ(
            firmware.variables.Data(u"DefaultBootOrder", MakeGuid("45CF35F6-0D6E-4D04-856A-0370A5B16F53")).empty(),
            expected == 1);

        buffer[437] = 9;  // the policy runs once a setup
        SignalEventGroup(kBeforeSaveEvent);
        EXPECT_EQ(buffer[437], 9);
        static_cast<void>(DeleteVariable(u"ForceCsmEnable", kSetupVariableGuid));
    }
}

TEST_F(PlatformSetup, AShortSetupIsLeftAlone) {
    firmware.variables.Put(u"Setup", kSetupVariableGuid, Bytes(100, 0x5A));
    AddSetupVariables(100);
    ApplyCsmPolicy();
    SignalEventGroup(kBeforeSaveEvent);
    const MutableByteSpan buffer = Buffer(u"Setup", kSetupVariableGuid);
    ASSERT_EQ(buffer.size(), 100u);
    EXPECT_TRUE(std::ranges::all_of(buffer, [](uint8_t byte) { return byte == 0x5A; }));
}

TEST_F(PlatformSetup, TheProtocolIsInstalledAndAnnounced) {
    bool announced = false;
    Event waiting = Event::InGroup(SetupUtilityProtocol::kInstalledEvent, [&] { announced = true; });
    ASSERT_EQ(InstallSetupUtilityProtocol(), Status::Success);
    EXPECT_TRUE(announced);
    EXPECT_EQ(LocateProtocol<SetupUtilityProtocol>(), &SetupUtility());
    EXPECT_EQ(SetupUtility().LaunchUserProfile(nullptr), Status::NotStarted);
}

TEST_F(PlatformSetup, TheTpmRecordAndPcrBanksFillTheTrustedComputingValues) {
    Bytes setup(kSetupSize, 0);
    setup[40] = 1;
    firmware.variables.Put(u"Setup", kSetupVariableGuid, setup);
    AddSetupVariables(kSetupSize);
    firmware.hardware.mmio[0xFED40000] = 0xFF;
    firmware.variables.Put(u"PCRBitmap", MakeGuid("70FFF0FF-A543-45B9-8BE3-1BDB90412080"), Bytes{0x12});
    std::array<uint8_t, 28> record{};
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0x40 + i);
    record[24] = 0x1A;  // flags: bits 1, 3 and 4
    efi::Handle handle = nullptr;
    ASSERT_EQ(InstallProtocol(handle, MakeGuid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"), record.data()),
              Status::Success);

    PublishTpmStateToSetup();
    const auto field = [](size_t offset) {
        uint8_t value = 0xEE;
        static_cast<void>(VariableFieldGet(0, offset, {&value, 1}));
        return value;
    };
    EXPECT_EQ(field(20), 0x40 + 19);
    EXPECT_EQ(field(17), 0x40 + 3);
    EXPECT_EQ(field(19), 0x40 + 14);
    EXPECT_EQ(field(18), 1);  // asked for, and the access register reads as nothing there
    EXPECT_EQ((Bytes{field(28), field(29), field(30), field(31), field(32)}), (Bytes{0, 2, 0, 0, 0x10}));
    EXPECT_EQ(field(25), 0x40 + 23);
    EXPECT_EQ((Bytes{field(33), field(34), field(35), field(36), field(37)}), (Bytes{0, 2, 0, 8, 1}));
}

TEST_F(PlatformSetup, TheProcessorProbesNeedTheDesktopPackage) {
    firmware.hardware.cpuid[0x80000001] = {.eax = 0x00870F10, .ebx = 0x10000000};
    EXPECT_EQ(GetCpuGeneration(), CpuGeneration::Unknown);
    firmware.variables.Put(u"AmdSetup", MakeGuid("3A997502-647A-4C82-998E-52EF9486A247"), Bytes(1553, 7));
    ReadCpuSetupBeforeReset();
    EXPECT_TRUE(CpuSetupValues().empty());

    firmware.hardware.cpuid[0x80000001] = {.eax = 0x00870F10, .ebx = 0x20000000};
    EXPECT_EQ(GetCpuGeneration(), CpuGeneration::Fifth);
    ReadCpuSetupBeforeReset();
    EXPECT_EQ(CpuSetupValues(), Bytes(1553, 7));
}

// The platform's copier into the legacy region, over a buffer that stands for 0xE0000-0xFFFFF.
struct FakeLegacyRegion {
    static constexpr Guid kGuid = MakeGuid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");
    Status (*reserved)() = nullptr;
    Status (*copy)(const void*, uint64_t, uint64_t, void**) = [](const void* data, uint64_t, uint64_t size,
                                                                 void** address) {
        uint8_t* place = region.data() + used;
        std::memcpy(place, data, size);
        used += (size + 15) & ~size_t{15};
        *address = place;
        return Status::Success;
    };
    static inline std::array<uint8_t, 4096> region{};
    static inline size_t used = 0;
};

class LegacyRegion : public test::BootTest {
protected:
    void SetUp() override {
        FakeLegacyRegion::region.fill(0);
        FakeLegacyRegion::used = 0;
        rsdp.fill(0xAC);
        ASSERT_EQ(firmware.boot.InstallConfigurationTable(&kAcpi20, rsdp.data()), Status::Success);
        ASSERT_EQ(InstallProtocol(copier), Status::Success);
        Bytes setup(454, 0);
        setup[437] = 1;
        firmware.variables.Put(u"Setup", kSetupVariableGuid, setup);
    }

    size_t MsrWrites() const {
        return std::ranges::count_if(firmware.hardware.writes,
                                     [](const fake::RegisterWrite& write) { return write.space == fake::Space::Msr; });
    }

    static constexpr Guid kAcpi20 = MakeGuid("8868E871-E4F1-11D3-BC22-0080C73C8881");
    std::array<uint8_t, 36> rsdp{};
    FakeLegacyRegion copier;
};

TEST_F(LegacyRegion, TheEntryPointIsCopiedAndWipedWithTheMtrrsOnlyOnAnAmdProcessor) {
    for (const bool amd : {false, true}) {
        firmware.hardware.writes.clear();
        FakeLegacyRegion::used = 0;
        if (amd) firmware.hardware.cpuid[0] = {.eax = 0x10, .ebx = 0x68747541, .ecx = 0x444D4163, .edx = 0x69746E65};
        firmware.hardware.msrs[0xC0010010] = 0x100;
        firmware.hardware.msrs[0x26C] = 0x0505050505050505;

        ASSERT_EQ(CopyTablesToLegacyRegion(), Status::Success);
        EXPECT_EQ(FakeLegacyRegion::region[0], 0xAC);
        EXPECT_EQ(std::memcmp(&FakeLegacyRegion::region[48], "IFE$", 5), 0);
        ClearLegacyRegion();
        EXPECT_TRUE(
            std::all_of(&FakeLegacyRegion::region[0], &FakeLegacyRegion::region[36], [](uint8_t b) { return !b; }));
        EXPECT_EQ(FakeLegacyRegion::region[48], 'I');  // only the entry point's own bytes
        EXPECT_EQ(MsrWrites(), amd ? 12u : 0u);
        EXPECT_EQ(firmware.hardware.msrs[0xC0010010], 0x100u);
        EXPECT_EQ(firmware.hardware.msrs[0x26C], 0x0505050505050505u);
    }
}

TEST_F(LegacyRegion, ExitflagSuppressesTheCopyAndAnOffCsmKeepsIt) {
    firmware.variables.Put(u"Exitflag", FakeLegacyRegion::kGuid, Bytes{1});
    ASSERT_EQ(CopyTablesToLegacyRegion(), Status::Success);
    EXPECT_EQ(FakeLegacyRegion::used, 0u);

    static_cast<void>(DeleteVariable(u"Exitflag", FakeLegacyRegion::kGuid));
    Bytes setup(454, 0);
    setup[437] = 2;
    firmware.variables.Put(u"Setup", kSetupVariableGuid, setup);
    ASSERT_EQ(CopyTablesToLegacyRegion(), Status::Success);
    ClearLegacyRegion();
    EXPECT_EQ(FakeLegacyRegion::region[0], 0xAC);
}

}  // namespace
}  // namespace ovani
