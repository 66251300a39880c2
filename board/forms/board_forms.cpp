#include "board/forms/board_forms.h"

#include <algorithm>

#include "board/forms/readings.h"
#include "board/profiles/profile_service.h"
#include "board/strings/monitor.h"
#include "include/protocols/post_services.h"
#include "include/variables/fan.h"
#include "include/variables/led.h"
#include "platform/base/firmware_file.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"
#include "platform/uefi/driver_health.h"
#include "platform/uefi/hii_database.h"

namespace ovani::board {
namespace {

using efi::BrowserAction;

constexpr std::u16string_view kAutomatic = u"Auto";

bool IsTiming(std::u16string_view text) {
    constexpr size_t kMaxDigits = 3;
    return !text.empty() && text.size() <= kMaxDigits && text[0] != u'0' &&
           std::all_of(text.begin(), text.end(), IsDigit);
}

void CountHealthDrivers() {
    const HealthDriverCount value{static_cast<uint16_t>(HandlesWith<efi::DriverHealthProtocol>().size())};
    WriteVariable(value.kName, value.kGuid, value.kAttributes, BytesOf(value));
}

class BoardFormDriver final : public FormDriver {
    Status Callback(const CallbackRequest& request) override {
        const auto id = static_cast<CallbackId>(request.question);
        switch (request.action) {
            case BrowserAction::FormOpen:
                return Open(id);
            case BrowserAction::Changing:
                return Check(id, request.value);
            case BrowserAction::Changed:
                return Act(id, request.next);
            default:
                return Status::Unsupported;
        }
    }

    // Success would have the browser store the zero value that it passes with this action.
    Status Open(CallbackId id) {
        if (id == CallbackId::Information) ShowInformation(*this);
        if (id == CallbackId::HealthDrivers) CountHealthDrivers();
        ShowSensor(*this, id);
        return Status::Unsupported;
    }

    // The monitor page also sends this action at each refresh.
    Status Check(CallbackId id, const void* value) {
        ShowSensor(*this, id);
        if (id < CallbackId::FirstDramTiming || id >= CallbackId::EndOfDramTimings) return Status::Success;
        if (!value) return Status::InvalidParameter;

        const StringId typed = *ReadAt<StringId>(AsBytes(value, sizeof(StringId)));
        const std::u16string whole = GetString(typed);
        const std::u16string_view text = Trim(whole);
        const bool automatic = text.empty() || EqualsIgnoringCase(text, kAutomatic);
        if (!automatic && !IsTiming(text)) return Status::InvalidParameter;
        SetString(typed, std::u16string(automatic ? kAutomatic : text));
        return Status::Success;
    }

    Status Act(CallbackId id, efi::BrowserActionRequest& next) {
        switch (id) {
            case CallbackId::VariableStoreUsage:
                ShowVariableStoreUsage(*this);
                return Status::Success;
            case CallbackId::Lighting:
                return EditInBrowser<SetupLedData>([](SetupLedData& led) { led.modeCopy = led.mode; });
            case CallbackId::ClearFanCalibration:
                return ClearFanCalibration();
            case CallbackId::UserProfile:
                // The page itself tells the user why it did not open.
                static_cast<void>(OpenUserProfile());
                return Status::Success;
            case CallbackId::StartPage:
                // Leaving a tab is the setup's way back to its Start page; it asks before it drops the changes.
                next = efi::BrowserActionRequest::FormDiscardExit;
                return Status::Success;
            default:
                return Status::Success;
        }
    }

    Status ClearFanCalibration() {
        Status status = DeleteVariable(FanCalibrateFlag::kName, FanCalibrateFlag::kGuid);
        if (Succeeded(status)) status = DeleteVariable(FanCalibrateData::kName, FanCalibrateData::kGuid);
        if (auto* post = LocateProtocol<PostServicesProtocol>()) {
            const StringId message = Failed(status) ? str::kCalibrationNotCleared : str::kCalibrationCleared;
            post->PostMessageBox(GetString(str::kClearCalibration).c_str(), GetString(message).c_str(), BoxType::Ok,
                                 nullptr);
        }
        return status;
    }
};

BoardFormDriver driver;

std::optional<Bytes> ReadSection(FormsSection section) {
    return ReadFirmwareSection(kFormsFile, efi::SectionType::Raw, static_cast<size_t>(section));
}

Status InstallConsoleFont() {
    const auto font = ReadSection(FormsSection::ConsoleFont);
    const auto header = font ? ReadAt<efi::HiiPackageListHeader>(*font) : std::nullopt;
    if (!header || header->length != font->size()) return Status::VolumeCorrupted;
    auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
    efi::HiiHandle handle = nullptr;
    return database->NewPackageList(database, reinterpret_cast<const efi::HiiPackageListHeader*>(font->data()), nullptr,
                                    &handle);
}

}  // namespace

Status InstallForms() {
    const auto packageList = ReadSection(FormsSection::PackageList);
    const auto stored = ReadSection(FormsSection::Variables);
    auto variables = stored ? ReadFormVariables(*stored) : std::nullopt;
    if (!packageList || !variables) return Status::VolumeCorrupted;
    RETURN_IF_FAILED(driver.Install(*packageList, std::move(*variables)));
    return InstallConsoleFont();
}

FormDriver& BoardForms() { return driver; }

}  // namespace ovani::board
