#include "tests/system/system_fixture.h"

#include <stdexcept>

#include "board/board.h"
#include "board/forms/board_forms.h"
#include "driver/driver.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/loader.h"
#include "engine/forms/setup_data.h"
#include "engine/hii/languages.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "engine/variables/defaults.h"
#include "include/protocols/post_services.h"
#include "include/variables/setup.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "setupui/session/session.h"
#include "tests/board/rom_files.h"
#include "tests/gui/board_artwork.h"
#include "tests/setupui/setup_user.h"
#include "tests/support/paths.h"

namespace ovani::test {
namespace {

void Require(Status status, const char* step) {
    if (Failed(status)) throw std::runtime_error(Format("%a: %r", step, status));
}

[[noreturn]] void NoSuchPrompt(std::u16string_view prompt) {
    throw std::runtime_error("no control has the prompt " + ToUtf8(prompt));
}

}  // namespace

SystemTest::SystemTest() {
    AddArtworkFiles(firmware);
    AddFormFiles(firmware);
    firmware.variables.Put(u"PlatformLangCodes", efi::kGlobalVariableGuid,
                           BytesOf("en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR"), efi::kVariableBsRt);
    // The board brings its own.
    firmware.Remove<KeyCodeInputProtocol>();
    firmware.Remove<efi::ConsoleControlProtocol>();
    firmware.Remove<Hardware>();
}

SystemTest::~SystemTest() { CloseSetup(); }

void SystemTest::InstallBoard() {
    if (std::exchange(boardInstalled_, true)) return;
    const bool hadSetup = firmware.variables.Find(SetupVariable::kName, SetupVariable::kGuid) != nullptr;
    Require(board::InstallBoard(firmware.hardware), "installing the board");
    if (!hadSetup) Preset<SetupVariable>([](SetupVariable& setup) { setup.startInEasyMode = 0; });
}

void SystemTest::StartDriver() {
    InstallBoard();
    if (!std::exchange(driverStarted_, true)) Require(ovani::StartDriver(firmware.image), "starting the driver");
}

void SystemTest::StartPost() {
    StartDriver();
    firmware.Start([] { LocateProtocol<PostServicesProtocol>()->RunPostFlow(); });
}

void SystemTest::EnterSetup() {
    StartDriver();
    firmware.Start([] { RunGraphicalSetup(); });
    WaitForRest();
}

void SystemTest::LoadForms() {
    StartDriver();
    BuildLanguageList();
    Require(ParseAllFormsets(), "parsing the forms");
    CallbackAllControls(CallbackAction::FormOpen);
    Require(BuildDefaults(), "building the defaults");
    Require(VariableCacheReload(&StandardDefaults()), "loading the values");
    CallbackAllControls(CallbackAction::Retrieve);
}

ControlRecord& SystemTest::Control(std::u16string_view prompt) {
    for (PageRecord& page : Tables().pages) {
        for (ControlRecord& control : page.controls) {
            if (page.IsLive() && firmware.hii.String(control.handle, control.prompt) == prompt) return control;
        }
    }
    NoSuchPrompt(prompt);
}

Bytes SystemTest::StoredBytes(std::u16string_view prompt) {
    SetupData data = ReadSetupData(ReadHostFile(AssetPath("setup_data.bin"))).value();
    const Bytes package = fake::SplitPackageList(ReadHostFile(AssetPath("forms.hii"))).value().front();
    for (const PageRecord& page : data.tables.pages) {
        for (size_t i = 0; i < page.controls.size(); ++i) {
            const ControlRecord& control = page.controls[i];
            if (firmware.hii.String(board::BoardForms().Forms(), control.prompt) != prompt) continue;
            const IfrOpcode question(ByteSpan(package).subspan(data.ifrOffsets[page.index][i].opcode));
            const VariableRecord& variable = data.tables.variables.at(control.variable);
            const Bytes stored = firmware.variables.Data(variable.name, variable.guid);
            return ToBytes(
                Slice(stored, question.As<efi::IfrQuestion>().varstoreInfo, IfrValueWidth(question)).value());
        }
    }
    NoSuchPrompt(prompt);
}

uint64_t SystemTest::StoredValue(std::u16string_view prompt) {
    uint64_t value = 0;
    CopyBytes(MutableBytesOf(value), StoredBytes(prompt));
    return value;
}

}  // namespace ovani::test
