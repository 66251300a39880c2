#include "engine/forms/tables.h"

#include "platform/uefi/hii.h"

namespace ovani {

PageIndex CurrentPageIndex = kRootPage;
PageIndex ConfiguredParentPage = kRootPage;

EngineTables& Tables() {
    static EngineTables tables;
    return tables;
}

IfrOpcode FormsetListEntry::Opcode() const {
    return package ? IfrOpcode(ByteSpan(*package).subspan(sizeof(efi::HiiPackageHeader))) : IfrOpcode();
}

const FormsetInfoRecord& EngineTables::FormsetOf(const PageRecord& page) const {
    static constexpr FormsetInfoRecord kNone;
    return page.formsetInfo < formsetInfos.size() ? formsetInfos[page.formsetInfo] : kNone;
}

std::optional<VariableIndex> EngineTables::FindVariable(std::u16string_view name, const Guid& guid) const {
    for (VariableIndex index = 0; index < variables.size(); ++index) {
        if (variables[index].name == name && variables[index].guid == guid) return index;
    }
    return std::nullopt;
}

FormsetListEntry* EngineTables::FindFormset(efi::HiiHandle handle) {
    for (FormsetListEntry& formset : formsets) {
        if (formset.handle == handle) return &formset;
    }
    return nullptr;
}

PageRecord* EngineTables::FindPageByFormsetAndForm(const Guid& formset, uint16_t formId) {
    for (PageRecord& page : pages) {
        if (page.IsLive() && page.formId == formId && FormsetOf(page).guid == formset) return &page;
    }
    return nullptr;
}

std::optional<FormsetTitle> GetFormsetTitle(efi::HiiHandle handle) {
    const FormsetListEntry* formset = Tables().FindFormset(handle);
    if (!formset || !formset->package) return std::nullopt;
    const auto fields = formset->Opcode().As<efi::IfrFormSet>();
    return FormsetTitle{fields.title, fields.help};
}

}  // namespace ovani
