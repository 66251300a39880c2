#include "engine/forms/builtin_pages.h"

#include <algorithm>

#include "engine/forms/form_parser.h"
#include "engine/forms/package.h"
#include "engine/forms/question_parser.h"
#include "engine/forms/root_page.h"
#include "include/main_formset.h"

namespace ovani {
namespace {

/// A form set's package, with the places where its opcodes begin: an offset from the setup data must be one of them.
class IndexedPackage {
public:
    explicit IndexedPackage(const FormsetListEntry& formset) : bytes_(*formset.package), starts_(bytes_.size()) {
        for (const IfrOpcode opcode : formset.Opcode().Scope()) {
            starts_[opcode.Stream().data() - bytes_.data()] = true;
            if (IsForm(opcode)) forms_.push_back(FormIdOf(opcode));
        }
    }

    bool HasForm(uint16_t id) const { return std::find(forms_.begin(), forms_.end(), id) != forms_.end(); }
    IfrOpcode At(uint64_t offset) const {
        return offset < starts_.size() && starts_[offset] ? IfrOpcode(bytes_.subspan(offset)) : IfrOpcode();
    }

private:
    ByteSpan bytes_;
    std::vector<bool> starts_;
    std::vector<uint16_t> forms_;
};

bool Fits(const IndexedPackage& package, const ControlRecord& control, SetupData::IfrOffsets offsets) {
    if (offsets.condition != 0 && !package.At(offsets.condition)) return false;
    if (offsets.opcode == 0) return true;
    const IfrOpcode opcode = package.At(offsets.opcode);
    // Labels and menu bars are the setup data's own, over whatever opcode, and a checkbox is typed anew.
    if (control.type == ControlType::Label || control.type == ControlType::MenuBar) return static_cast<bool>(opcode);
    return opcode.Is(efi::IfrOp::Checkbox) || ControlTypeOf(opcode) == control.type;
}

class BuiltInBinder {
public:
    BuiltInBinder(EngineTables& tables, const SetupData& builtIn, const ParseContext& context)
        : tables_(tables), builtIn_(builtIn), context_(context) {}

    void Bind(FormsetListEntry& formset) {
        const std::vector<PageRecord*> pages = UnboundPagesOf(formset);
        if (pages.empty()) return;
        const IndexedPackage package(formset);
        if (!IsUnchanged(formset, package, pages)) {
            for (PageRecord* page : pages) page->controls.clear();
            superseded_.push_back(formset.info);
            return;
        }

        formset.handled = true;
        VariableStores stores(tables_, formset, context_);
        for (const IfrOpcode opcode : formset.Opcode().Scope()) {
            if (IsVarstore(opcode)) stores.ClaimBuiltInVarstore(opcode);
        }
        for (PageRecord* page : pages) {
            if (package.HasForm(page->formId)) BindPage(*page, formset, package, stores);
        }
    }

    /// The built-in REFs of the root page take their texts from the form sets, and the tabs get REFs of their own.
    void FillRootPage() {
        size_t position = 0;
        for (const PageRecord& page : tables_.pages) {
            if (page.index == kRootPage || page.parent != kRootPage) continue;
            const uint64_t slot = setup_data::RootRefOffset(position++);
            if (page.IsLive()) BindRootRef(slot, *tables_.FindFormset(page.handle));
        }
        for (const PageRecord& page : tables_.pages) {
            const bool isTab =
                std::find(std::begin(form::kTabs), std::end(form::kTabs), page.formId) != std::end(form::kTabs);
            if (page.IsLive() && isTab && tables_.FormsetOf(page).guid == kMainFormsetGuid) {
                SynthesizeRefOpcode(AddRootRef(tables_, page.handle, page.index), page.title, 0);
            }
        }
    }

private:
    std::vector<PageRecord*> UnboundPagesOf(const FormsetListEntry& formset) {
        std::vector<PageRecord*> pages;
        if (std::find(superseded_.begin(), superseded_.end(), formset.info) != superseded_.end()) return pages;
        for (PageRecord& page : tables_.pages) {
            const bool unbound = page.index != kRootPage && !page.IsLive();
            if (unbound && tables_.FormsetOf(page) == formset.info) pages.push_back(&page);
        }
        return pages;
    }

    bool IsUnchanged(const FormsetListEntry& formset, const IndexedPackage& package,
                     std::span<PageRecord* const> pages) const {
        for (const PageRecord* page : pages) {
            if (builtIn_.packageLengths[page->formsetInfo] != formset.package->size()) return false;
            for (size_t i = 0; i < page->controls.size(); ++i) {
                if (!Fits(package, page->controls[i], builtIn_.ifrOffsets[page->index][i])) return false;
            }
        }
        return true;
    }

    void BindPage(PageRecord& page, const FormsetListEntry& formset, const IndexedPackage& package,
                  VariableStores& stores) {
        page.handle = formset.handle;
        auto offsets = builtIn_.ifrOffsets[page.index].begin();
        for (ControlRecord& control : page.controls) {
            control.handle = formset.handle;
            control.ifr = formset.package;
            control.opcode = package.At(offsets->opcode);
            control.condition = package.At(offsets->condition);
            if (control.opcode.Is(efi::IfrOp::Checkbox)) control.type = CheckboxType(control.opcode);
            stores.BindBuiltIn(control);
            ++offsets;
        }
    }

    void BindRootRef(uint64_t slot, const FormsetListEntry& formset) {
        const auto fields = formset.Opcode().As<efi::IfrFormSet>();
        auto control = tables_.pages[kRootPage].controls.begin();
        for (const SetupData::IfrOffsets offsets : builtIn_.ifrOffsets[kRootPage]) {
            control->flags.shown = false;
            if (offsets.opcode == slot) SynthesizeRefOpcode(*control, fields.title, fields.help);
            if (offsets.opcode == slot || control->type == ControlType::Marker) control->handle = formset.handle;
            ++control;
        }
    }

    EngineTables& tables_;
    const SetupData& builtIn_;
    const ParseContext& context_;
    std::vector<FormsetInfoRecord> superseded_;
};

}  // namespace

void BindBuiltInPages(EngineTables& tables, const SetupData& builtIn, const ParseContext& context) {
    BuiltInBinder binder(tables, builtIn, context);
    for (FormsetListEntry& formset : tables.formsets) binder.Bind(formset);
    binder.FillRootPage();
}

}  // namespace ovani
