// An open setup over the forms of one scripted driver.
#pragma once

#include <functional>
#include <map>

#include "engine/browser/hosts.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "include/protocols/post_services.h"
#include "platform/uefi/hii_config_access.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"

namespace ovani::test {

inline constexpr Guid kDriverGuid = MakeGuid("6D1F4A90-2C73-4E5B-9B08-A3E17C52D6F4");
inline constexpr uint16_t kDataSize = 16;

/// The varstores that every form set of these tests declares.
enum Store : uint16_t { kData = 1, kNamed, kSetup, kLanguage, kPasswords, kBootOrder, kLegacyOrder };

/// Keeps its buffer store in the NVRAM variable "Data", and its named values in a map.
class ScriptedDriver {
public:
    struct Call {
        efi::BrowserAction action;
        uint16_t question;
        uint8_t type;
        void* value;
        efi::BrowserActionRequest* request;

        template <typename T = uint8_t>
        T& Value() const {
            return *static_cast<T*>(value);
        }
    };

    ScriptedDriver();

    efi::Handle handle = nullptr;
    std::function<Status(const Call&)> onCall = [](const Call&) { return Status::Success; };
    std::function<Status()> onExtract = [] { return Status::Success; };
    std::function<Status()> onRoute = [] { return Status::Success; };
    std::vector<efi::BrowserAction> actions;
    /// The digits of each name.
    std::map<std::u16string, std::u16string> named;

private:
    Status ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
    Status RouteConfig(const char16_t* configuration, const char16_t** progress);
    Status Callback(efi::BrowserAction action, uint16_t question, uint8_t type, void* value,
                    efi::BrowserActionRequest* request);

    DevicePath path_ = fake::SataPath(9);
    fake::Bound<efi::HiiConfigAccessProtocol, ScriptedDriver> access_{this};
};

class RecordingSetup : public SetupHost {
public:
    bool IsRunning() const override { return running; }
    Status RunGraphicalSetup() override { return onRun(); }
    void PrepareSetupEntry() override { log += "entry"; }
    void ConfirmResetWithoutSaving() override { log += "reset?"; }
    void ConfirmSaveAndExit() override { log += "save?"; }
    void ConfirmExitWithoutSaving() override { log += "exit?"; }
    void LeaveCurrentForm() override { log += "leave"; }
    void ShowAgainAfterDriver() override {}

    bool running = false;
    std::function<Status()> onRun;
    std::string log;
};

class ValuesTest : public EngineTest {
protected:
    ValuesTest();

    /// Publishes the driver's form set with these forms and enters setup.
    void OpenForms(const ifr::Opcodes& forms, const fake::StringTable& strings = {});
    void Open(const ifr::Opcodes& questions, const fake::StringTable& strings = {}) {
        OpenForms({ifr::Form(1, questions)}, strings);
    }
    /// The driver's new version of its forms, taken in as setup takes them while it runs.
    void UpdateForms(const ifr::Opcodes& forms);
    /// Leaves setup and enters it again, as after a restart.
    void Reopen();

    ControlRecord& Question(uint16_t id) const { return QuestionOf(formset, id); }
    Status Edit(uint16_t id, uint64_t value) const { return ChangeControlValue(Question(id), BytesOf(value)); }
    Bytes Field(uint16_t id) const;
    uint64_t Value(uint16_t id) const;

    void StoreData(Bytes data);
    Bytes StoredData() { return firmware.variables.Data(u"Data", kDriverGuid); }

    ScriptedDriver driver;
    RecordingSetup setup;
    efi::HiiHandle formset = nullptr;
    std::vector<SpecialControlEntry> specialControls;
    /// "title: text" of every message box.
    static inline std::vector<std::u16string> notices;

private:
    void Enter();

    PostServicesProtocol services_{};
};

}  // namespace ovani::test
