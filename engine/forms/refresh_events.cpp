#include "engine/forms/refresh_events.h"

#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/ui/application_host.h"
#include "platform/base/events.h"

namespace ovani {
namespace {

struct RefreshEvent {
    ControlRecord control;
    bool missed = false;  // signalled during a hold
    Event event;
};

std::vector<std::unique_ptr<RefreshEvent>> events;
size_t holdCount = 0;

// By value: the driver's callback may end the setup, and with it the event that holds the control.
void Refresh(const ControlRecord control) {
    Status status = RefreshControlValue(control);
    if (control.flags.callback) {
        SaveValueBeforeChange(&control);
        status = FormCallbackForControl(control, CallbackAction::Changing);
    }
    UiApplicationHost* application = CurrentUiApplication();
    if (application && Succeeded(status) && application->CurrentPage() == control.page) application->RequestRedraw();
}

void OnRefreshEvent(RefreshEvent& refresh) {
    refresh.missed = holdCount > 0;
    if (!refresh.missed) Refresh(refresh.control);
}

}  // namespace

Status CreateRefreshEvent(const ControlRecord& control) {
    const IfrOpcode refreshId = control.opcode.FindInScope(efi::IfrOp::RefreshId);
    if (!refreshId) return Status::InvalidParameter;

    auto refresh = std::make_unique<RefreshEvent>();
    refresh->control = control;
    refresh->event = Event::InGroup(refreshId.As<efi::IfrRefreshId>().eventGroup,
                                    [entry = refresh.get()] { OnRefreshEvent(*entry); });
    if (!refresh->event) return Status::Unsupported;
    events.push_back(std::move(refresh));
    return Status::Success;
}

void CloseRefreshEvents(efi::HiiHandle formset) {
    std::erase_if(events, [=](const auto& refresh) { return refresh->control.handle == formset; });
}

void CloseAllRefreshEvents() { events.clear(); }

RefreshHold::RefreshHold() {
    const RaisedTpl level(efi::Tpl::Callback);
    ++holdCount;
}

RefreshHold::~RefreshHold() {
    const RaisedTpl level(efi::Tpl::Callback);
    if (--holdCount > 0) return;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]->missed) OnRefreshEvent(*events[i]);
    }
}

}  // namespace ovani
