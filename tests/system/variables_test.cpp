// Each variable that the driver and the board read, in turn missing, empty, too short and random: POST still signs on,
// DEL still opens setup, every tab still shows, and a save still resets. The list is
// tests/support/driver_variables.txt, which the machine tests sweep too; a test here fails when the driver reads a
// variable that the list lacks.
#include <fstream>
#include <random>
#include <sstream>

#include "include/variables/password_record.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "tests/setupui/setup_user.h"
#include "tests/support/paths.h"
#include "tests/system/system_fixture.h"

namespace ovani::test {
namespace {

struct ListedVariable {
    std::u16string name;
    Guid vendor;
};

// Takes the 36-character form with dashes. The length is tested as well as the field count because
// sscanf stops after its last field and would accept trailing text. The count of 11 is three
// leading numbers plus eight single bytes.
std::optional<Guid> ParseGuid(const std::string& text) {
    unsigned d1 = 0, d2 = 0, d3 = 0, b[8] = {};
    if (text.size() != 36 || std::sscanf(text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0],
                                         &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]) != 11) {
        return std::nullopt;
    }
    Guid guid{d1, static_cast<uint16_t>(d2), static_cast<uint16_t>(d3), {}};
    for (size_t i = 0; i < 8; ++i) guid.data4[i] = static_cast<uint8_t>(b[i]);
    return guid;
}

// "NAME GUID" lines; # begins a comment.
const std::vector<ListedVariable>& DriverVariables() {
    // Parsed once, on the first call, and kept for the whole run, so references to entries and the
    // indices held in Case stay valid.
    static const std::vector<ListedVariable> list = [] {
        std::vector<ListedVariable> variables;
        std::ifstream file(SourcePath("tests/support/driver_variables.txt"));
        for (std::string line; std::getline(file, line);) {
            line = line.substr(0, line.find('#'));
            std::istringstream fields(line);
            std::string name, guid;
            // A blank or comment-only line yields fewer than two words and is skipped; words after
            // the second are ignored.
            if (!(fields >> name >> guid)) continue;
            const auto vendor = ParseGuid(guid);
            // Throwing keeps a mistyped entry from silently dropping its variable out of the
            // sweep.
            if (!vendor) throw std::runtime_error("not a GUID in driver_variables.txt: " + guid);
            variables.push_back({Widen(name), *vendor});
        }
        return variables;
    }();
    return list;
}

// The values index kDamages in CaseName, so both lists must keep the same order.
enum class Damage { Missing, Empty, TooShort, Random };

struct Case {
    // An index into DriverVariables(), which also seeds the random damage.
    size_t variable;
    Damage damage;
};

// GoogleTest wants unique names made of letters, digits and underscores. The leading index keeps
// two entries apart when they share a name under different vendors or differ only in replaced
// characters: entry 3, "Foo-Bar", emptied, becomes 3_Foo_Bar_Empty.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    static constexpr const char* kDamages[] = {"Missing", "Empty", "TooShort", "Random"};
    std::string name = ToUtf8(DriverVariables()[info.param.variable].name) + "_" + kDamages[int(info.param.damage)];
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return Format("%u_%a", info.param.variable, name);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (size_t variable = 0; variable < DriverVariables().size(); ++variable) {
        for (const Damage damage : {Damage::Missing, Damage::Empty, Damage::TooShort, Damage::Random}) {
            cases.push_back({variable, damage});
        }
    }
    return cases;
}

class DriverVariablesTest : public SystemTest {
protected:
    // Drives give the board boot options to make.
    DriverVariablesTest() {
        firmware.AddSataDrive();
        firmware.AddUsbDrive();
    }

    std::string LogTail() const {
        // The min keeps the start from wrapping below zero: a log of 500 characters starts at 0,
        // one of 5000 at 2000.
        return firmware.debugLog.substr(firmware.debugLog.size() - std::min<size_t>(firmware.debugLog.size(), 3000));
    }

    /// POST signs on, DEL opens setup, each tab of the advanced mode shows, and F10 saves and resets.
    void UseEverything() {
        // A failed ASSERT leaves only this function, so a caller still runs whatever follows its
        // call.
        StartPost();
        ASSERT_EQ(firmware.GetState(), fake::State::Running) << LogTail();
        ASSERT_NE(firmware.debugLog.find("POST: sign-on"), std::string::npos) << LogTail();
        firmware.Press(fake::kDelete);
        ASSERT_TRUE(firmware.RunUntil([&] { return firmware.debugLog.find("Setup opened") != std::string::npos; }))
            << LogTail();
        WaitForRest();
        // The tab sweep needs the advanced mode. The log tells which mode setup opened in, and F7
        // is pressed only when that was the easy one.
        if (firmware.debugLog.find("Setup mode: easy") != std::string::npos) firmware.Press(fake::F(7));
        for (int tab = 0; tab < 9; ++tab) {
            firmware.Press(fake::kRight, fake::kDown, fake::kDown);
            WaitForRest();
            // Checked after each step, so that a reset or a hang-up ends the sweep at the tab that
            // caused it.
            ASSERT_EQ(firmware.GetState(), fake::State::Running);
        }
        firmware.Press(fake::F(10));
        WaitForRest();
        firmware.Press(fake::kEnter);
        const bool ended = firmware.RunUntil([&] { return firmware.GetState() != fake::State::Running; });
        // Taken before the ASSERT below, which would return first.
        if (!ended) SaveScreenshot("damaged-variable");
        ASSERT_TRUE(ended) << LogTail();
        EXPECT_EQ(firmware.GetState(), fake::State::Reset) << LogTail();
    }
};

TEST_F(DriverVariablesTest, TheListHoldsEveryVariableThatPostAndSetupRead) {
    UseEverything();
    std::string unlisted;
    // Name and vendor must both match. Misses are gathered as "NAME GUID" lines, the list's own
    // format, so one failure shows them all. An entry that is never read goes unreported.
    for (const auto& read : firmware.variables.readLog) {
        const bool listed = std::ranges::any_of(DriverVariables(), [&](const ListedVariable& variable) {
            return variable.name == read.first && variable.vendor == read.second;
        });
        if (!listed) unlisted += ToUtf8(read.first) + " " + Format("%g", read.second) + "\n";
    }
    EXPECT_EQ(unlisted, "") << "read and not in tests/support/driver_variables.txt";
}

class DamagedVariable : public DriverVariablesTest, public testing::WithParamInterface<Case> {};

TEST_P(DamagedVariable, LeavesPostAndSetupWorking) {
    const ListedVariable& variable = DriverVariables()[GetParam().variable];
    // Comes before the damage, so that the variables the board makes are there to be found and
    // spoiled.
    InstallBoard();
    const fake::Variable* present = firmware.variables.Find(variable.name, variable.vendor);
    // Copied out, since the cases below erase or overwrite the stored variable that the pointer
    // refers to.
    const Bytes value = present ? present->data : Bytes();
    const uint32_t attributes = present ? present->attributes : efi::kVariableNvBsRt;
    // Seeded by the index, so a failing case repeats with the same bytes; reordering the list
    // changes them.
    std::mt19937_64 random(GetParam().variable);
    switch (GetParam().damage) {
        case Damage::Missing:
            firmware.variables.Erase(variable.name, variable.vendor);
            break;
        case Damage::Empty:
            firmware.variables.Put(variable.name, variable.vendor, {}, attributes);
            break;
        case Damage::TooShort:
            // Half of what the board made, or a zero byte where it made less than two.
            firmware.variables.Put(variable.name, variable.vendor,
                                   value.size() < 2 ? Bytes{0} : Bytes(value.begin(), value.begin() + value.size() / 2),
                                   attributes);
            break;
        case Damage::Random: {
            // Keeping the present size lets the noise get past a check of length alone. An absent
            // or empty variable gets 1 to 64 bytes.
            Bytes noise(value.empty() ? 1 + random() % 64 : value.size());
            for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
            firmware.variables.Put(variable.name, variable.vendor, noise, attributes);
        }
    }
    if (variable.name == PasswordRecord::kName && GetParam().damage == Damage::Random) {
        // Random bytes are passwords, which POST rightly asks for before anything else.
        StartPost();
        EXPECT_EQ(firmware.GetState(), fake::State::Running);
        EXPECT_NE(firmware.debugLog.find("POST: password prompt"), std::string::npos) << LogTail();
        return;
    }
    UseEverything();
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedVariable, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace ovani::test
