// The user's own defaults as the UserDefaults variable holds them, restored into an open setup: a count, then for
// each variable a header and its bytes. Restoring what a save of the result writes must change nothing more.
#include "engine/questions/control_values.h"
#include "engine/variables/save.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

class Setup : public ValuesTest {
public:
    Setup() {
        using namespace ifr;
        Open({Numeric({.id = 1, .store = kSetup}, 1, {Default(kStandardDefaultId, 11)}),
              Numeric({.id = 2, .store = kData, .offset = 2}, 2, {Default(kStandardDefaultId, 12)}),
              Password({.id = 3, .store = kPasswords}, 0, 20), Checkbox({.id = 4, .store = kSetup, .offset = 3}, 0),
              Numeric({.id = 5, .store = kBootOrder}, 2)});
    }

    void Restore(ByteSpan snapshot) {
        firmware.variables.Erase(u"UserDefaults", kTestSetupGuid);
        if (!snapshot.empty()) firmware.variables.Put(u"UserDefaults", kTestSetupGuid, snapshot);
        VariableCacheRefresh(var::kUserDefaults);
        RestoreUserDefaults();
        for (const uint16_t id : {1, 2, 3, 4, 5}) {
            const QuestionField field = FieldOf(Question(id));
            Bytes value(field.width);
            static_cast<void>(VariableFieldGet(field.variable, field.offset, value));
        }

        const std::vector<Bytes> restored = Cache();
        if (Succeeded(SaveUserDefaults())) {
            VariableCacheRefresh(var::kUserDefaults);
            RestoreUserDefaults();
            Require(Cache() == restored);
        }
        static_cast<void>(DiscardChanges());
        firmware.variables.writeLog.clear();
    }

private:
    void TestBody() override {}

    static std::vector<Bytes> Cache() {
        std::vector<Bytes> values;
        for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
            if (index != var::kUserDefaults) values.push_back(VariableCacheCopy(index));
        }
        return values;
    }
};

}  // namespace
}  // namespace ovani::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovani::test::Setup setup;
    setup.Restore({data, size});
    return 0;
}
