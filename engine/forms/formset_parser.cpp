#include "engine/forms/formset_parser.h"

#include <algorithm>

#include "engine/forms/form_parser.h"
#include "engine/forms/form_tree.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/package.h"
#include "engine/forms/root_page.h"

namespace ovani {
namespace {

constexpr size_t kControlWarningCount = 0xFFFE;

bool HasAcceptedClass(IfrOpcode formset) {
    const auto firstClass = formset.As<Guid>(sizeof(efi::IfrFormSet));
    return firstClass == efi::kPlatformSetupClassGuid || firstClass == efi::kDriverHealthFormsetGuid;
}

uint16_t FindOrAddFormsetInfo(EngineTables& tables, const FormsetInfoRecord& info) {
    auto& infos = tables.formsetInfos;
    // The first record is the root page's, even where a form set has the same GUID.
    const auto index = static_cast<size_t>(std::find(infos.begin() + 1, infos.end(), info) - infos.begin());
    if (index == infos.size()) infos.push_back(info);
    return static_cast<uint16_t>(index);
}

/// The page takes the title of the standard method, else that of the first.
Status ReadFormMap(IfrOpcode formMap, PageRecord& page) {
    const ByteSpan methods = formMap.Data(sizeof(efi::IfrFormMap));
    if (methods.size() < sizeof(efi::IfrFormMapMethod)) return Status::InvalidParameter;
    for (size_t offset = 0; const auto method = ReadAt<efi::IfrFormMapMethod>(methods, offset);
         offset += sizeof *method) {
        page.flags.standardFormMap = method->method == efi::kStandardFormMapMethodGuid;
        if (offset == 0 || page.flags.standardFormMap) page.title = method->title;
        if (page.flags.standardFormMap) break;
    }
    return Status::Success;
}

class FormsetParser {
public:
    FormsetParser(EngineTables& tables, FormsetListEntry& formset, const ParseContext& context)
        : tables_(tables), formset_(formset), context_(context), stores_(tables, formset, context) {}

    Status Parse() {
        stores_.AddDefaultVariable();
        const Status status = ParseForms();
        if (pages_.empty()) return status;

        BuildFormTree(tables_, pages_);
        AddRootRef(tables_, formset_.handle, pages_.front()->index);
        if (IsBuiltIn()) return status;

        AdoptOrphans();
        MakeTopPage(*pages_.front());
        const bool healthOutsideSendForm =
            formset_.info.guid == efi::kDriverHealthFormsetGuid && !context_.insideSendForm;
        return healthOutsideSendForm ? Status::Aborted : status;
    }

private:
    bool IsBuiltIn() const {
        const auto& guids = context_.builtInFormsets;
        return std::find(guids.begin(), guids.end(), formset_.info.guid) != guids.end();
    }

    Status ParseForms() {
        ConditionTracker conditions;
        const IfrOpcode end = formset_.Opcode().ScopeEnd();
        for (IfrOpcode opcode = formset_.Opcode().Next(); opcode != end; opcode = opcode.Next()) {
            conditions.Visit(opcode);
            if (IsVarstore(opcode)) stores_.ParseVarstore(opcode);
            if (IsForm(opcode)) {
                RETURN_IF_FAILED(ParseForm(opcode, conditions.Outermost()));
                opcode = opcode.ScopeEnd();
            }
        }
        return Status::Success;
    }

    Status ParseForm(IfrOpcode form, IfrOpcode condition) {
        if (tables_.pages.size() >= kNoPage) return Status::OutOfResources;
        PageRecord page;
        page.handle = formset_.handle;
        page.formId = FormIdOf(form);
        page.title = IfrTitleToken(form);
        if (form.Is(efi::IfrOp::FormMap)) RETURN_IF_FAILED(ReadFormMap(form, page));
        page.formsetInfo = FindOrAddFormsetInfo(tables_, formset_.info);

        ParseControls(page, form, condition, formset_, stores_, context_);
        if (page.controls.size() >= kControlWarningCount) {
            context_.reportLimit(u"Reached Vask Maximum supported Controls");
        }
        pages_.push_back(&AppendPage(std::move(page)));
        return Status::Success;
    }

    /// The slot of an earlier version of the same form, if the new controls fit its records.
    PageRecord* ReuseRemovedPage(const PageRecord& page) {
        for (PageRecord& slot : tables_.pages) {
            const bool sameForm = slot.formsetInfo == page.formsetInfo && slot.formId == page.formId;
            const bool fits = slot.controls.empty() || slot.controls.size() == page.controls.size();
            if (slot.index != kRootPage && !slot.IsLive() && sameForm && fits) return &slot;
        }
        return nullptr;
    }

    PageRecord& AppendPage(PageRecord page) {
        PageRecord* slot = ReuseRemovedPage(page);
        page.index = slot ? slot->index : static_cast<PageIndex>(tables_.pages.size());
        for (ControlRecord& control : page.controls) control.page = page.index;
        if (!slot) return tables_.pages.emplace_back(std::move(page));

        // The presentation may still point at the old controls, so the new ones move into those very records.
        if (!slot->controls.empty()) {
            std::move(page.controls.begin(), page.controls.end(), slot->controls.begin());
            page.controls.swap(slot->controls);
        }
        return *slot = std::move(page);
    }

    void MakeTopPage(PageRecord& page) const {
        const Guid& guid = formset_.info.guid;
        const bool hasOwnEntrance = guid == efi::kDriverHealthFormsetGuid || guid == efi::kUserCredentialFormsetGuid;
        page.title = IfrTitleToken(formset_.Opcode());
        if (context_.insideSendForm) {
            page.flags.noTab = context_.requestedFormset ? guid != *context_.requestedFormset : hasOwnEntrance;
            return;
        }
        page.flags.noTab = true;
        page.flags.runtimeTop = !hasOwnEntrance;
        if (page.flags.runtimeTop && !IsWithin(tables_, context_.parentPage, page.index)) {
            page.parent = context_.parentPage;
        }
    }

    /// Drivers keep forms that no REF leads to yet. Without a parent they would pass for tabs.
    void AdoptOrphans() {
        for (PageRecord* page : std::span(pages_).subspan(1)) {
            if (page->parent == kRootPage) page->parent = pages_.front()->index;
        }
    }

    EngineTables& tables_;
    FormsetListEntry& formset_;
    const ParseContext& context_;
    VariableStores stores_;
    std::vector<PageRecord*> pages_;
};

}  // namespace

Status ParseFormset(EngineTables& tables, FormsetListEntry& formset, const ParseContext& context) {
    formset.handled = true;
    if (!HasAcceptedClass(formset.Opcode())) return Status::Aborted;
    return FormsetParser(tables, formset, context).Parse();
}

}  // namespace ovani
