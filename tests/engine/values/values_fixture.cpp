/*
 * Runs the setup engine over fake firmware with one driver whose answers a test can script.
 * ScriptedDriver installs its device path and config access tables on a handle of its own, and the
 * engine reaches its methods through those tables. OpenForms() loads the variable table, publishes
 * the driver's form set and calls Enter(), which parses, builds defaults and fills the variable
 * cache in that order. Edits then go through the engine, while StoreData() and StoredData() touch
 * the firmware's variables directly.
 */
#include "tests/engine/values/values_fixture.h"

#include "engine/boot_order/legacy_groups.h"
#include "engine/browser/form_browser.h"
#include "engine/core/startup.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/loader.h"
#include "engine/hii/protocols.h"
#include "engine/questions/control_values.h"
#include "engine/variables/defaults.h"
#include "include/variables/password_record.h"
#include "platform/base/pool.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/form_browser.h"

namespace ovani::test {
namespace {

constexpr uint16_t kOrderSize = 2;

// Entries are replaced by index on top of FixedVariables(). Where Varstores() declares the same
// variable, its GUID, name and size must agree with the record here.
std::vector<VariableRecord> Variables() {
    std::vector<VariableRecord> variables = FixedVariables();
    const Guid& global = efi::kGlobalVariableGuid;
    variables[var::kLanguage] = {.guid = global, .name = u"PlatformLang", .size = 6};
    variables[var::kUserDefaults] = {.guid = kTestSetupGuid, .name = u"UserDefaults"};
    variables[var::kPasswords] = {.guid = PasswordRecord::kGuid,
                                  .name = PasswordRecord::kName,
                                  .attributes = PasswordRecord::kAttributes,
                                  .size = sizeof(PasswordRecord)};
    variables[var::kBootOrder] = {.guid = global, .name = u"BootOrder", .size = kOrderSize};
    variables[var::kLegacyDevOrder] = {.guid = kLegacyDevOrderGuid, .name = u"LegacyDevOrder", .size = kOrderSize};
    variables[var::kDriverOrder] = {.guid = global, .name = u"DriverOrder", .size = kOrderSize};
    variables[47] = {
        .guid = kTestSetupGuid, .name = u"ResetMarker", .varstoreId = var::kResetMarkerVarstoreId, .size = 2};
    return variables;
}

ifr::Opcodes Varstores() {
    return {
        ifr::Varstore(kData, kDriverGuid, "Data", kDataSize),
        ifr::VarstoreNameValue(kNamed, kTestRootGuid),
        ifr::VarstoreEfi(kSetup, kTestSetupGuid, "Setup", kTestSetupSize, efi::kVariableNvBsRt),
        ifr::Varstore(kLanguage, efi::kGlobalVariableGuid, "PlatformLang", 6),
        ifr::Varstore(kPasswords, PasswordRecord::kGuid, Narrow(PasswordRecord::kName), sizeof(PasswordRecord)),
        ifr::Varstore(kBootOrder, efi::kGlobalVariableGuid, "BootOrder", kOrderSize),
        ifr::Varstore(kLegacyOrder, kLegacyDevOrderGuid, "LegacyDevOrder", kOrderSize),
    };
}

Bytes DriverFormset(const ifr::Opcodes& forms) {
    return ifr::Formset({.guid = kDriverGuid}, {ifr::Join(Varstores()), ifr::Join(forms)});
}

// What follows the header of a configuration.
std::u16string Body(std::u16string_view config) {
    // Searching from one past "&PATH=" skips that ampersand and finds the one that ends the path.
    // "GUID=1&NAME=2&PATH=3&OFFSET=0" gives "OFFSET=0". If nothing follows the path, npos + 1
    // wraps to 0 and the whole string is returned.
    return std::u16string(config.substr(config.find(u'&', config.find(u"&PATH=") + 1) + 1));
}

}  // namespace

// The access table holds a pointer to this object, so the driver must stay at its address while
// the protocol is installed.
ScriptedDriver::ScriptedDriver() {
    access_.ExtractConfig = fake::Thunk<&ScriptedDriver::ExtractConfig>::Member;
    access_.RouteConfig = fake::Thunk<&ScriptedDriver::RouteConfig>::Member;
    access_.Callback = fake::Thunk<&ScriptedDriver::Callback>::Member;
    InstallProtocol(handle, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path_.Get()));
    InstallProtocol<efi::HiiConfigAccessProtocol>(handle, access_);
}

Status ScriptedDriver::ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) {
    RETURN_IF_FAILED(onExtract());
    // A body without OFFSET= is taken whole as one name. For the name "Speed" with stored digits
    // "05", the answer is the request followed by "=05".
    if (const std::u16string name = Body(request); !name.starts_with(u"OFFSET=")) {
        if (!named.contains(name)) return Status::NotFound;
        *results = CopyToPool(request + (u"=" + named[name]));
        return Status::Success;
    }
    const auto data = ReadVariable(u"Data", kDriverGuid);
    if (!data) return Status::NotFound;
    auto* routing = Hii().configRouting;
    return routing->BlockToConfig(routing, request, data->data(), data->size(), results, progress);
}

Status ScriptedDriver::RouteConfig(const char16_t* configuration, const char16_t** progress) {
    RETURN_IF_FAILED(onRoute());
    if (const std::u16string body = Body(configuration); !body.starts_with(u"OFFSET=")) {
        const size_t equals = body.find(u'=');
        // For "Speed=05&X=1", equals is 5 and the ampersand is at 8, so the count is 8 - 5 - 1 = 2
        // and "05" is stored. Without an ampersand the count is huge and substr() stops at the end
        // of the string.
        named[body.substr(0, equals)] = body.substr(equals + 1, body.find(u'&') - equals - 1);
        return Status::Success;
    }
    Bytes data(kDataSize);
    size_t size = data.size();
    auto* routing = Hii().configRouting;
    RETURN_IF_FAILED(routing->ConfigToBlock(routing, configuration, data.data(), &size, progress));
    // ConfigToBlock changes size to the index of the last byte it set, so the write takes its
    // length from the vector instead.
    return WriteVariable(u"Data", kDriverGuid, efi::kVariableNvBs, data);
}

Status ScriptedDriver::Callback(efi::BrowserAction action, uint16_t question, uint8_t type, void* value,
                                efi::BrowserActionRequest* request) {
    // Logged before onCall runs, so that a call the test's script refuses is recorded too.
    actions.push_back(action);
    return onCall({action, question, type, value, request});
}

ValuesTest::ValuesTest() {
    EXPECT_EQ(RegisterEngineStrings(firmware.image), Status::Success);
    // The table takes a plain function pointer, so the lambda can't capture the fixture; this is
    // why notices is static.
    services_.PostMessageBox = [](const char16_t* title, const char16_t* text, BoxType, uint8_t*) {
        notices.push_back(title + std::u16string(u": ") + text);
        return Status::Success;
    };
    InstallProtocol(services_);
    TakeOverFormBrowser();
    InstallProtocol(FormBrowser());
    Hosts().setup = &setup;
    StoreData({});
    firmware.variables.Put(u"Setup", kTestSetupGuid, Bytes(kTestSetupSize));
}

void ValuesTest::OpenForms(const ifr::Opcodes& forms, const fake::StringTable& strings) {
    LoadSetupData({.rootGuid = kTestRootGuid, .variables = Variables(), .specialControls = specialControls});
    formset = AddFormset(DriverFormset(forms), strings, driver.handle);
    Enter();
    // Entering setup already causes callbacks and may write variables. Clearing both logs leaves a
    // test with only what its own steps cause.
    driver.actions.clear();
    firmware.variables.writeLog.clear();
}

void ValuesTest::UpdateForms(const ifr::Opcodes& forms) {
    firmware.hii.Update(formset, {DriverFormset(forms)});
    EXPECT_TRUE(DrainPackageNotifies());
}

// The form set and the firmware's variables are kept, so stored values carry over. Unlike
// OpenForms(), this leaves the logs alone, and the callbacks of the second entry stay visible.
void ValuesTest::Reopen() {
    SetupEngineCleanup(Status::Success);
    Changes() = {};
    Enter();
}

// BuildDefaults() must come before the reload, which is given the standard defaults. A failed
// ASSERT_EQ leaves only this function, so the caller still runs its remaining lines.
void ValuesTest::Enter() {
    ASSERT_EQ(ParseAllFormsets(), Status::Success);
    CallbackAllControls(CallbackAction::FormOpen);
    ASSERT_EQ(BuildDefaults(), Status::Success);
    ASSERT_EQ(VariableCacheReload(&StandardDefaults()), Status::Success);
    CallbackAllControls(CallbackAction::Retrieve);
    CurrentPageIndex = PageOf(formset, 1).index;
}

Bytes ValuesTest::Field(uint16_t id) const {
    const QuestionField field = FieldOf(Question(id));
    Bytes bytes(field.width);
    EXPECT_EQ(VariableFieldGet(field.variable, field.offset, bytes), Status::Success);
    return bytes;
}

// Starting from zero extends a narrow field: the little-endian bytes 34 12 give 0x1234.
uint64_t ValuesTest::Value(uint16_t id) const {
    uint64_t value = 0;
    CopyBytes(MutableBytesOf(value), Field(id));
    return value;
}

void ValuesTest::StoreData(Bytes data) {
    // Shorter data is padded with zeros and longer data is cut, so the variable always has the
    // size of its varstore.
    data.resize(kDataSize);
    firmware.variables.Put(u"Data", kDriverGuid, data, efi::kVariableNvBs);
}

}  // namespace ovani::test
