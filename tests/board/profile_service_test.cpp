// The board's profile files: what is loaded back, and every file that is refused without touching a setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "board/profiles/profile_service.h"
#include "platform/base/services.h"
#include "tests/fake/firmware.h"

namespace ovani::board {
namespace {

constexpr size_t kBody = sizeof(ProfileHeader);
constexpr Guid kSettingsGuid = MakeGuid("5F8B2C47-D1E9-4A30-B6C4-81A7E03D5F92");

class ProfileFiles : public testing::Test {
protected:
    ProfileFiles() {
        for (size_t i = 0; i < tuning.size(); ++i) tuning[i] = static_cast<uint8_t>(i);
        for (size_t i = 0; i < boot.size(); ++i) boot[i] = static_cast<uint8_t>(0x80 + i);
    }

    std::vector<ProfileSetting> Settings() {
        return {{u"TuningSettings", kSettingsGuid, tuning}, {u"BootSettings", kSettingsGuid, boot}};
    }

    void Change() {
        tuning.fill(0xAA);
        boot.fill(0xBB);
    }
    bool Unchanged() const {
        return std::all_of(tuning.begin(), tuning.end(), [](uint8_t b) { return b == 0xAA; }) &&
               std::all_of(boot.begin(), boot.end(), [](uint8_t b) { return b == 0xBB; });
    }

    fake::Firmware& firmware = fake::PowerOn();
    const ProfileMachine machine{.model = "Brask M100-ORBIT", .processorFamily = 0x19};
    std::array<uint8_t, 12> tuning{};
    std::array<uint8_t, 5> boot{};
};

TEST_F(ProfileFiles, LoadBackWhatWasSaved) {
    const Bytes file = WriteProfile(machine, Settings());
    const auto saved = tuning;
    Change();
    EXPECT_EQ(LoadProfile(file, machine, Settings()), ProfileResult::Done);
    EXPECT_EQ(tuning, saved);
    EXPECT_EQ(boot[4], 0x84);
}

TEST_F(ProfileFiles, RefuseAnotherMachineOrLayoutAndDamageAndChangeNothing) {
    const Bytes good = WriteProfile(machine, Settings());
    struct Case {
        const char* what;
        std::function<void(Bytes&, ProfileMachine&, std::vector<ProfileSetting>&)> alter;
        ProfileResult result;
    };
    const Case cases[] = {
        {"another model", [](Bytes&, ProfileMachine& m, auto&) { m.model = "Brask M200"; },
         ProfileResult::OtherPlatform},
        {"another processor family", [](Bytes&, ProfileMachine& m, auto&) { m.processorFamily = 0x1A; },
         ProfileResult::OtherProcessor},
        {"a setting of another size", [](Bytes&, auto&, auto& s) { s[1].value = s[1].value.first(4); },
         ProfileResult::OtherLayout},
        {"a setting of another name", [](Bytes&, auto&, auto& s) { s[0].name = u"TuningSetting2"; },
         ProfileResult::OtherLayout},
        {"a setting fewer", [](Bytes&, auto&, auto& s) { s.pop_back(); }, ProfileResult::OtherLayout},
        {"a changed value byte", [](Bytes& f, auto&, auto&) { f[kBody + 40] ^= 1; }, ProfileResult::Damaged},
        {"a cut file", [](Bytes& f, auto&, auto&) { f.pop_back(); }, ProfileResult::Damaged},
        {"a byte too many", [](Bytes& f, auto&, auto&) { f.push_back(0); }, ProfileResult::Damaged},
        {"only a header", [](Bytes& f, auto&, auto&) { f.resize(kBody - 1); }, ProfileResult::Damaged},
        {"another magic", [](Bytes& f, auto&, auto&) { f[0] = 'X'; }, ProfileResult::Damaged},
        {"a later format", [](Bytes& f, auto&, auto&) { f[8] = 2; }, ProfileResult::Damaged},
        {"an empty file", [](Bytes& f, auto&, auto&) { f.clear(); }, ProfileResult::Damaged},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        ProfileMachine here = machine;
        std::vector<ProfileSetting> settings = Settings();
        c.alter(file, here, settings);
        Change();
        EXPECT_EQ(LoadProfile(file, here, settings), c.result) << c.what;
        EXPECT_TRUE(Unchanged()) << c.what;
    }
}

TEST_F(ProfileFiles, ACountOrSizeInsideTheFileCannotReachPastIt) {
    // A record that claims more than the body holds, with a checksum that fits the body.
    Bytes file = WriteProfile(machine, Settings());
    const size_t size = sizeof(ProfileHeader) + offsetof(ProfileSettingHeader, size);
    file[size] = 0xFF;
    file[size + 1] = 0xFF;
    uint32_t crc = 0;
    Boot().CalculateCrc32(&file[sizeof(ProfileHeader)], file.size() - sizeof(ProfileHeader), &crc);
    std::memcpy(&file[offsetof(ProfileHeader, bodyChecksum)], &crc, sizeof crc);
    Change();
    EXPECT_EQ(LoadProfile(file, machine, Settings()), ProfileResult::Damaged);
    EXPECT_TRUE(Unchanged());
}

TEST_F(ProfileFiles, TheFamilyCountsTheExtendedFamily) {
    EXPECT_EQ(ProcessorFamily(0x00A20F10), 0x19u);  // family F, extended 0A
    EXPECT_EQ(ProcessorFamily(0x000906EA), 0x6u);   // the extended family counts only under F
}

}  // namespace
}  // namespace ovani::board
