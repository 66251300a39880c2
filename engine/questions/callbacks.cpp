#include "engine/questions/callbacks.h"

#include <utility>

#include "engine/browser/hosts.h"
#include "engine/core/hooks.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/setup_data.h"
#include "engine/forms/tables.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/questions/action_requests.h"
#include "engine/questions/callback_value.h"
#include "engine/questions/control_values.h"
#include "engine/questions/driver_call.h"
#include "engine/variables/cache.h"
#include "engine/variables/storage.h"
#include "platform/base/draw_watch.h"
#include "platform/base/strings.h"
#include "platform/uefi/hii_config_access.h"

namespace ovani {
namespace {

using efi::BrowserAction;
using efi::IfrOp;
using efi::IfrType;
using Request = efi::BrowserActionRequest;

// A question's bytes. They may be a password, so they are wiped when they go.
struct FieldValue {
    FieldValue(const QuestionField& where, Bytes value) : field(where), bytes(std::move(value)) {}
    FieldValue(FieldValue&&) = default;
    ~FieldValue() { Wipe(bytes); }

    QuestionField field;
    Bytes bytes;
};

// What an editor leaves for the callback that follows its write.
struct PendingEdit {
    std::optional<FieldValue> oldValue{};
    std::optional<FieldValue> typedText{};
};
PendingEdit pending;

// A change to one position of an order moves the others, so only all of it can be put back.
FieldValue Snapshot(const QuestionField& field) {
    if (var::IsOrder(field.variable)) return {field, VariableCacheCopy(field.variable)};
    Bytes bytes(field.width);
    VariableFieldGet(field.variable, field.offset, bytes);
    return {field, std::move(bytes)};
}

Status Restore(const FieldValue& snapshot) {
    const QuestionField& field = snapshot.field;
    if (!var::IsOrder(field.variable)) return VariableFieldUpdate(field.variable, field.offset, snapshot.bytes);
    WorkingCache().Entry(field.variable) = snapshot.bytes;
    return Status::Success;
}

// Whatever the call is for, nothing stays pending after it.
PendingEdit TakePendingEdit(const QuestionField& field, CallbackAction action) {
    PendingEdit edit = std::move(pending);
    pending.oldValue.reset();
    pending.typedText.reset();
    for (std::optional<FieldValue>* value : {&edit.oldValue, &edit.typedText}) {
        if (*value && (action != CallbackAction::Changing || (*value)->field != field)) value->reset();
    }
    return edit;
}

BrowserAction BrowserActionOf(CallbackAction action) {
    return action == CallbackAction::Changing ? BrowserAction::Changing : static_cast<BrowserAction>(action);
}

struct Callee {
    efi::HiiHandle formset;
    uint16_t questionId;
    std::optional<uint32_t> variable{};
};

Callee CalleeOf(const ControlRecord& control) { return {control.handle, control.questionId, control.variable}; }

struct Answer {
    Status status;
    Request request = Request::None;

    bool AsksForDiscard() const { return request == Request::FormDiscard || request == Request::FormDiscardExit; }
};

Answer CallFormCallback(const Callee& callee, BrowserAction action, CallbackValue& value) {
    efi::HiiConfigAccessProtocol* access = ConfigAccessOf(callee.formset);
    if (!access) return {Status::Unsupported};
    const DriverCall call(callee.formset, callee.variable);
    Request request = Request::None;
    const DrawWatch watch;
    const Status status =
        access->Callback(access, action, callee.questionId, static_cast<uint8_t>(value.Type()), value.Data(), &request);
    if (watch.SawDrawing() && Hosts().setup) Hosts().setup->ShowAgainAfterDriver();
    return {status, Succeeded(status) ? request : Request::None};
}

Status CallAndAct(const Callee& callee, BrowserAction action, CallbackValue& value) {
    const Answer answer = CallFormCallback(callee, action, value);
    RETURN_IF_FAILED(answer.status);
    return HandleActionRequest(answer.request);
}

// Many drivers handle only CHANGED and answer every other action as unsupported; their forms would take no edit.
bool Objects(Status status) { return Failed(status) && status != Status::Unsupported; }

// A driver may update its forms at any moment, so this works on a copy of the control.
class QuestionCallback {
public:
    QuestionCallback(const ControlRecord& control, CallbackAction action, PendingEdit edit)
        : control_(control), field_(FieldOf(control)), action_(action), edit_(std::move(edit)) {}

    Status Run() {
        const auto type = CallbackValue::TypeOf(control_.opcode);
        if (control_.handle == kOwnPackage || !type) return Status::Success;
        if (action_ == CallbackAction::FormOpen) return RunWithValue(IfrType::Undefined, {field_, Bytes(field_.width)});
        if (control_.opcode.Is(IfrOp::Ref)) {
            CallbackValue nothing(control_.handle, *type, {});
            return CallAndAct(CalleeOf(control_), BrowserActionOf(action_), nothing);
        }
        if (control_.opcode.Is(IfrOp::Action)) {
            const StringId configuration = control_.opcode.As<efi::IfrAction>().questionConfig;
            return RunWithValue(*type, {field_, ToBytes(BytesOf(configuration))});
        }
        if (edit_.typedText) return RunWithValue(*type, *edit_.typedText);
        FieldValue current(field_, Bytes(field_.width));
        RETURN_IF_FAILED(VariableFieldGet(field_.variable, field_.offset, current.bytes));
        return RunWithValue(*type, current);
    }

private:
    bool IsEdit() const { return action_ == CallbackAction::Changing; }

    Status RunWithValue(IfrType type, const FieldValue& offered) {
        CallbackValue value(control_.handle, type, offered.bytes);
        // Read back, so that what the passage through a string loses does not look like the driver's doing.
        const FieldValue sent(field_, value.Field());

        // During CHANGING the cache holds the old value, and only the argument the new one.
        std::optional<FieldValue> edited;
        if (edit_.oldValue) {
            edited.emplace(Snapshot(field_));
            RETURN_IF_FAILED(Restore(*edit_.oldValue));
        }
        Answer answer = CallFormCallback(CalleeOf(control_), BrowserActionOf(action_), value);
        if (IsEdit() && !Objects(answer.status)) answer.status = Status::Success;

        FirstFailure failure;
        const bool accepted = failure.Note(answer.status);
        if ((accepted || answer.status == Status::NotFound) && !answer.AsksForDiscard()) {
            failure.Note(WriteBack(sent, {field_, value.Field()}, edited));
        }
        failure.Note(HandleActionRequest(answer.request));
        if (IsEdit() && accepted) {
            const Answer changed = CallFormCallback(CalleeOf(control_), BrowserAction::Changed, value);
            failure.Note(HandleActionRequest(changed.request));
        }
        return failure.Result();
    }

    // Only what the user entered or the driver changed is written.
    Status WriteBack(const FieldValue& sent, FieldValue answered, const std::optional<FieldValue>& edited) const {
        if (field_.width == 0) return Status::Success;
        const bool isText = control_.opcode.Is(IfrOp::String, IfrOp::Password);
        if (isText && action_ == CallbackAction::FormOpen) return Status::Success;
        if (answered.bytes == sent.bytes) {
            if (!edit_.typedText) return edited ? Restore(*edited) : Status::Success;
            CopyBytes(answered.bytes, edit_.typedText->bytes);
        }
        if (control_.opcode.Is(IfrOp::Password) && IsEnginePasswordQuestion(control_) &&
            ByteReader(answered.bytes).U16() != 0) {
            HookEncodePassword(answered.bytes);
        }
        return IsEdit() ? VariableFieldSet(field_.variable, field_.offset, answered.bytes)
                        : VariableFieldSetQuiet(field_.variable, field_.offset, answered.bytes);
    }

    const ControlRecord control_;
    const QuestionField field_;
    const CallbackAction action_;
    const PendingEdit edit_;
};

}  // namespace

void SaveValueBeforeChange(const ControlRecord* control) {
    pending.oldValue.reset();
    if (!control || !control->flags.callback) return;
    const QuestionField field = FieldOf(*control);
    if (field.width != 0) pending.oldValue.emplace(Snapshot(field));
}

void StashCallbackString(const ControlRecord* control, std::u16string_view text) {
    pending.typedText.reset();
    if (!control || !control->flags.callback || !control->opcode.Is(IfrOp::Password)) return;
    const QuestionField field = FieldOf(*control);
    CopyBytes(pending.typedText.emplace(field, Bytes(field.width)).bytes, BytesOfElements(text));
}

Status FormCallbackForControl(const ControlRecord& control, CallbackAction action) {
    return QuestionCallback(control, action, TakePendingEdit(FieldOf(control), action)).Run();
}

void CallbackAllControls(CallbackAction action) {
    // One driver's update of its forms must wait until all have been called.
    const DriverCall walk;
    const DrawWatch watch;  // the entries are wrapped once for all the calls, each of which still watches its own
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            if (control.flags.callback) FormCallbackForControl(control, action);
        }
    }
}

Status ChangeControlValue(const ControlRecord& control, ByteSpan value) {
    const QuestionField field = FieldOf(control);
    const bool needsReset = control.flags.resetRequired;
    // What was stashed for another question goes; a password typed for this one is what the driver gets.
    PendingEdit edit = TakePendingEdit(field, CallbackAction::Changing);
    if (control.flags.callback) edit.oldValue.emplace(Snapshot(field));
    // A short text must not end in the rest of the old one. An order has as many entries as it is given.
    FieldValue padded(field, Bytes(var::IsOrder(field.variable) ? std::min(value.size(), field.width) : field.width));
    CopyBytes(padded.bytes, value);
    ChangeHold hold;
    RETURN_IF_FAILED(VariableFieldSet(field.variable, field.offset, padded.bytes));
    if (edit.oldValue) {
        const FieldValue before(field, edit.oldValue->bytes);
        const Status status = QuestionCallback(control, CallbackAction::Changing, std::move(edit)).Run();
        // After a refusal the old value is back; what a driver answered with NOT_FOUND stays, and is a change.
        if (Failed(status)) {
            if (Snapshot(field).bytes != before.bytes) hold.Release();
            return status;
        }
    }
    hold.Release();
    Changes().resetRequired |= needsReset;
    return Status::Success;
}

Status CallActionControlCallback(const ControlRecord& control) {
    CallbackValue prompt(control.handle, IfrType::Other, BytesOf(IfrPromptToken(control.opcode)));
    return CallAndAct(CalleeOf(control), BrowserAction::Changing, prompt);
}

Status CallSpecialControlCallback(efi::HiiHandle handle, uint16_t questionId, const SpecialControlEntry& entry) {
    const setup_data::SpecialControl image = FlatRecord(entry);
    CallbackValue address(handle, IfrType::Uint64, BytesOf(uint64_t{reinterpret_cast<uintptr_t>(&image)}));
    return CallFormCallback({handle, questionId}, BrowserAction::Changed, address).status;
}

}  // namespace ovani
