#include "engine/forms/package.h"

#include "platform/uefi/hii.h"

namespace ovani {
namespace {

// Far beyond any real form. It bounds the work of every walk that looks for the end of a scope.
constexpr size_t kMaxScopeDepth = 128;

}  // namespace

std::optional<ByteSpan> FirstFormsPackage(ByteSpan packageList) {
    size_t offset = sizeof(efi::HiiPackageListHeader);
    while (const auto header = ReadAt<efi::HiiPackageHeader>(packageList, offset)) {
        if (header->Type() == efi::HiiPackageType::End || header->Length() < sizeof *header) break;
        if (header->Type() == efi::HiiPackageType::Forms) return Slice(packageList, offset, header->Length());
        offset += header->Length();
    }
    return std::nullopt;
}

bool IsWellFormedFormset(ByteSpan package) {
    const auto header = ReadAt<efi::HiiPackageHeader>(package);
    if (!header || header->Type() != efi::HiiPackageType::Forms || header->Length() != package.size()) return false;

    const IfrOpcode formset(package.subspan(sizeof *header));
    if (!formset.Is(efi::IfrOp::FormSet) || !formset.HasScope()) return false;
    size_t depth = 0;
    for (IfrOpcode opcode = formset; opcode; opcode = opcode.Next()) {
        const bool isEnd = opcode.Is(efi::IfrOp::End);
        if (opcode.HasScope() && (isEnd || ++depth > kMaxScopeDepth)) return false;
        if (isEnd && --depth == 0) return true;
    }
    return false;
}

FormsetInfoRecord ReadFormsetClass(IfrOpcode formset) {
    FormsetInfoRecord info{.guid = formset.As<efi::IfrFormSet>().guid};
    for (const IfrOpcode opcode : formset.Scope()) {
        if (!opcode.Is(efi::IfrOp::Guid)) continue;
        const auto extension = opcode.As<efi::IfrExtension>();
        if (extension.guid != efi::kIfrExtensionGuid) continue;
        if (extension.op == efi::IfrExtensionOp::Class) info.formsetClass = extension.value;
        if (extension.op == efi::IfrExtensionOp::Subclass) {
            info.subclass = extension.value;
            break;
        }
    }
    return info;
}

void SetFormsetPackage(FormsetListEntry& formset, std::shared_ptr<const Bytes> package) {
    formset.package = std::move(package);
    formset.info = ReadFormsetClass(formset.Opcode());
    formset.handled = false;
}

}  // namespace ovani
