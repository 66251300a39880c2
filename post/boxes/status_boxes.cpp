// The boxes that stay up while their caller goes on: information and progress.
#include <algorithm>
#include <list>

#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/ui/message_box.h"
#include "platform/base/events.h"
#include "platform/base/strings.h"
#include "post/boxes/boxes.h"
#include "strings/messages.h"

namespace ovani {
namespace {

constexpr uint64_t kLongestTimeoutSeconds = UINT32_MAX;

// There is one information box at a time, but the timers of earlier ones run on, since their callers hold them.
std::unique_ptr<UiMessageBox> infoBox;
const Event* infoBoxTimer = nullptr;
std::list<Event> infoTimers;

std::list<UiMessageBox> progressBoxes;

Status StartInfoBoxTimer(uint64_t seconds, efi::Event* timerOut) {
    const auto timer = infoTimers.emplace(infoTimers.end());
    *timer = Event::Notifying([timer] {
        if (infoBoxTimer == &*timer) CloseInfoBox();
        infoTimers.erase(timer);
    });
    const Status status = timer->StartOnce(std::min(seconds, kLongestTimeoutSeconds) * 1000);
    if (Failed(status)) {
        infoTimers.erase(timer);
        return status;
    }
    infoBoxTimer = &*timer;
    if (timerOut) *timerOut = timer->Get();
    return Status::Success;
}

Status OpenProgressBox(const char16_t* title, const char16_t* message, const char16_t* legend, void** handle) {
    if (!handle) return Status::InvalidParameter;
    CloseInfoBox();
    UiMessageBox& box = progressBoxes.emplace_back(MessageBoxContent{
        .title = title ? title : GetString(str::kProgressBoxTitle),
        .text = message ? message : GetString(str::kProgressBoxText),
        .type = BoxType::Progress,
        .legend = std::u16string(ViewOf(legend)),
    });
    *handle = &box;
    return box.Draw();
}

void UpdateProgressBox(UiMessageBox& box, const char16_t* message, uint64_t percent, AcceptedKey* pressed) {
    box.SetProgress(percent);
    if (message) box.SetText(message);
    box.Draw();
    const std::optional<KeyRecord> key = ReadKeyWithTimeout();
    if (key && pressed) *pressed = ToAcceptedKey(*key);
}

}  // namespace

void CloseInfoBox() {
    const RaisedTpl noTimers(efi::Tpl::Callback);
    infoBoxTimer = nullptr;
    infoBox.reset();
}

Status PostInfoBoxText(const char16_t* title, const char16_t* message, uint64_t timeoutSeconds, efi::Event* timer) {
    const RaisedTpl noTimers(efi::Tpl::Callback);
    CloseInfoBox();
    infoBox = std::make_unique<UiMessageBox>(
        MessageBoxContent{.title = std::u16string(ViewOf(title)), .text = std::u16string(ViewOf(message))});
    infoBox->Draw();
    return timeoutSeconds == 0 ? Status::Success : StartInfoBoxTimer(timeoutSeconds, timer);
}

Status PostProgressBoxText(ProgressAction action, const char16_t* title, const char16_t* message,
                           const char16_t* legend, uint64_t percent, void** box, AcceptedKey* pressed) {
    if (action == ProgressAction::Open) return OpenProgressBox(title, message, legend, box);
    if (action != ProgressAction::Update && action != ProgressAction::Close) return Status::Success;

    const auto open = std::find_if(progressBoxes.begin(), progressBoxes.end(),
                                   [box](const UiMessageBox& candidate) { return box && *box == &candidate; });
    if (open == progressBoxes.end()) return Status::Unsupported;
    if (action == ProgressAction::Update) {
        UpdateProgressBox(*open, message, percent, pressed);
    } else {
        progressBoxes.erase(open);
        *box = nullptr;
    }
    return Status::Success;
}

}  // namespace ovani
