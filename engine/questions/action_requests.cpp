#include "engine/questions/action_requests.h"

#include <algorithm>

#include "engine/boot_order/order_edit.h"
#include "engine/boot_order/order_save.h"
#include "engine/browser/hosts.h"
#include "engine/forms/tables.h"
#include "engine/questions/control_values.h"
#include "engine/variables/save.h"
#include "engine/variables/storage.h"

namespace ovani {
namespace {

using Request = efi::BrowserActionRequest;

// For each variable index, the fields of a page tree that lie in it.
using FieldsByVariable = std::vector<std::vector<QuestionField>>;

FieldsByVariable FieldsOfPageTree(PageIndex root) {
    FieldsByVariable fields(Tables().variables.size());
    std::vector<PageIndex> pages{root};
    for (size_t next = 0; next < pages.size(); ++next) {
        const PageRecord* page = Tables().Page(pages[next]);
        if (!page || !page->IsLive()) continue;
        for (const ControlRecord& control : page->controls) {
            const QuestionField field = FieldOf(control);
            if (field.width != 0 && field.variable < fields.size()) fields[field.variable].push_back(field);
            const bool leadsOn = control.destination != kNoPage &&
                                 std::find(pages.begin(), pages.end(), control.destination) == pages.end();
            if (leadsOn) pages.push_back(control.destination);
        }
    }
    return fields;
}

// The language has nothing to submit or discard: it is stored the moment it is chosen.
bool HasEdits(uint32_t index, const FieldsByVariable& fields) {
    return !fields[index].empty() && index != var::kLanguage && !WorkingCache().View(index).empty();
}

// A variable that storage lacks has been showing its defaults.
Bytes UneditedValue(uint32_t index) {
    Bytes value = ReadFromStorage(index);
    if (value.empty()) value = ToBytes(StandardDefaults().View(index));
    return value;
}

void CopyFields(Bytes& to, ByteSpan from, const std::vector<QuestionField>& fields) {
    for (const QuestionField& field : fields) {
        if (to.size() < field.End()) to.resize(field.End());
        for (size_t i = field.offset; i < field.End(); ++i) to[i] = i < from.size() ? from[i] : 0;
    }
}

Status SubmitFields(uint32_t index, const std::vector<QuestionField>& fields) {
    if (var::IsOrder(index)) return SaveOrder(index);
    Bytes value = UneditedValue(index);
    if (value.empty()) value.resize(Tables().variables[index].size);
    CopyFields(value, WorkingCache().View(index), fields);
    VariableCacheForgetStored(index);
    return SaveOutcome(index, value, WriteToStorage(index, value));
}

void DiscardFields(uint32_t index, const std::vector<QuestionField>& fields) {
    Bytes value = UneditedValue(index);
    if (!var::IsOrder(index)) return CopyFields(WorkingCache().Entry(index), value, fields);
    MarkDisabledEntries(index, value);
    WorkingCache().Entry(index) = std::move(value);
}

Status SubmitShownPage() {
    const Status status = SubmitPageTree(CurrentPageIndex);
    if (Failed(status)) ReportSaveFailure(status);
    return status;
}

void AskSetup(void (SetupHost::*step)()) {
    if (SetupHost* setup = Hosts().setup) (setup->*step)();
}

}  // namespace

Status SubmitPageTree(PageIndex page) {
    const FieldsByVariable fields = FieldsOfPageTree(page);
    FirstFailure failure;
    for (uint32_t index = 0; index < fields.size(); ++index) {
        if (HasEdits(index, fields)) failure.Note(SubmitFields(index, fields[index]));
    }
    return failure.Result();
}

void DiscardPageTree(PageIndex page) {
    const FieldsByVariable fields = FieldsOfPageTree(page);
    for (uint32_t index = 0; index < fields.size(); ++index) {
        if (HasEdits(index, fields)) DiscardFields(index, fields[index]);
    }
}

Status HandleActionRequest(Request request) {
    switch (request) {
        case Request::Reset:
            AskSetup(&SetupHost::ConfirmResetWithoutSaving);
            break;
        case Request::Submit:
            AskSetup(&SetupHost::ConfirmSaveAndExit);
            break;
        case Request::Exit:
            AskSetup(&SetupHost::ConfirmExitWithoutSaving);
            break;
        case Request::FormSubmitExit:
            RETURN_IF_FAILED(SubmitShownPage());
            AskSetup(&SetupHost::LeaveCurrentForm);
            break;
        case Request::FormDiscardExit:
            DiscardPageTree(CurrentPageIndex);
            AskSetup(&SetupHost::LeaveCurrentForm);
            break;
        case Request::FormApply:
            return SubmitShownPage();
        case Request::FormDiscard:
            DiscardPageTree(CurrentPageIndex);
            break;
        default:
            break;
    }
    return Status::Success;
}

}  // namespace ovani
