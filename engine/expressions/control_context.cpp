#include "engine/expressions/control_context.h"

#include <algorithm>

#include "engine/forms/id_index.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/tables.h"
#include "engine/hii/protocols.h"
#include "engine/hii/strings.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "platform/base/pool.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

using efi::IfrOp;
using efi::IfrType;

MutableByteSpan LowBytes(uint64_t& number, size_t width) {
    return MutableBytesOf(number).first(std::min(width, sizeof number));
}

Status ValueOfQuestion(const ControlRecord& question, ExpressionValue& value) {
    uint64_t number = 0;
    RETURN_IF_FAILED(VariableFieldGet(question.variable, IfrQuestionOffset(question),
                                      LowBytes(number, IfrStorageWidth(question.opcode))));
    value = {question.opcode.Is(IfrOp::Checkbox) ? IfrType::Boolean : IfrType::Uint64, number};
    return Status::Success;
}

// A text that has not been entered yet is not checked.
Status TextOfQuestion(const ControlRecord& question, ExpressionValue& value) {
    const QuestionField field = FieldOf(question);
    Bytes bytes(field.width);
    RETURN_IF_FAILED(VariableFieldGet(field.variable, field.offset, bytes));
    value = ExpressionValue::Text(TextFromBytes(bytes));
    return value.text->empty() ? Status::NotStarted : Status::Success;
}

size_t WidthOfType(IfrType type) {
    switch (type) {
        case IfrType::Uint8:
        case IfrType::Boolean:
            return sizeof(uint8_t);
        case IfrType::Uint16:
        case IfrType::String:
            return sizeof(uint16_t);
        case IfrType::Uint32:
            return sizeof(uint32_t);
        case IfrType::Uint64:
            return sizeof(uint64_t);
        case IfrType::Time:
            return sizeof(efi::IfrTimeValue);
        case IfrType::Date:
            return sizeof(efi::IfrDateValue);
        default:
            return 0;
    }
}

// The named value of a name/value store that a GET or SET names by the string id of its name.
std::optional<VariableIndex> NamedValueOf(efi::HiiHandle formset, const efi::IfrGetSet& access,
                                          const IndexedStore& store) {
    // A walk over the table would come to a plain store first.
    if (!store.firstNamed || (store.plain && *store.plain < *store.firstNamed)) return std::nullopt;
    // A name longer than all of the store's is none of them, and is not read whole.
    std::u16string name;
    if (Failed(HiiGetStringWithin(formset, access.varstoreInfo, store.longestName, name))) return std::nullopt;
    return IndexedNamedValue(formset, access.varstoreId, name);
}

std::optional<QuestionField> VariableFindByVarstoreId(efi::HiiHandle formset, const efi::IfrGetSet& access) {
    const size_t width = WidthOfType(access.type);
    const IndexedStore store = IndexedStoreOf(formset, access.varstoreId);
    const auto named = NamedValueOf(formset, access, store);
    // The first of the two in the table, as a walk over it would find.
    if (named && (!store.plain || *named < *store.plain)) return QuestionField{*named, 0, width};
    if (store.plain) return QuestionField{*store.plain, access.varstoreInfo, width};
    return std::nullopt;
}

}  // namespace

Status ControlContext::FindPage(const Formset& formset, PageIndex& page) {
    page = control_.page;
    if (formset.guid != Guid{}) {
        const auto first = IndexedFormsetPage(formset.guid);
        if (!first) return Status::InvalidParameter;
        page = *first;
        return Status::Success;
    }
    if (formset.devicePath == 0) return Status::Success;

    std::u16string path;
    if (Failed(String(formset.devicePath, kMaxExpressionReadLength, path))) return Status::NotFound;
    const DevicePathTexts& paths = PagePaths();
    efi::HiiHandle match = nullptr;
    for (size_t i = 0; i < std::min(paths.size(), Tables().pages.size()); ++i) {
        const PageRecord& candidate = Tables().pages[i];
        if (!candidate.IsLive() || candidate.handle == match) continue;
        if (paths[i] != path) continue;
        if (match) return Status::InvalidParameter;
        match = candidate.handle;
        page = candidate.index;
    }
    return Status::Success;
}

const ControlContext::DevicePathTexts& ControlContext::PagePaths() {
    if (pagePaths_) return *pagePaths_;
    const auto& pages = Tables().pages;
    DevicePathTexts& paths = pagePaths_.emplace(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].IsLive()) continue;
        const auto same = std::find_if(pages.begin(), pages.begin() + static_cast<ptrdiff_t>(i),
                                       [&](const PageRecord& page) { return page.handle == pages[i].handle; });
        const auto first = static_cast<size_t>(same - pages.begin());
        paths[i] = first < i ? paths[first] : DriverDevicePathText(pages[i].handle);
    }
    return paths;
}

Status ControlContext::QuestionValueGet(uint16_t questionId, const Formset& formset, ExpressionValue& value) {
    PageIndex index = kRootPage;
    RETURN_IF_FAILED(FindPage(formset, index));
    const PageRecord* page = Tables().Page(index);
    if (!page || !page->IsLive()) return Status::NotFound;
    value = ExpressionValue::Number(0);
    const ControlRecord* question = FindQuestion(index, questionId);
    return question ? ValueOfQuestion(*question, value) : Status::Success;
}

Status ControlContext::ThisValueGet(ExpressionValue& value) {
    if (!control_.IsCheck()) return ValueOfQuestion(control_, value);
    // The record of an INCONSISTENT_IF or NO_SUBMIT_IF follows that of the question in whose scope it stands.
    const ControlRecord* owner = IndexedOwnerOfCheck(control_);
    if (!owner) return Status::Unsupported;
    return owner->opcode.Is(IfrOp::String) ? TextOfQuestion(*owner, value) : ValueOfQuestion(*owner, value);
}

Status ControlContext::StorageGet(const efi::IfrGetSet& access, ExpressionValue& value) {
    const auto field = VariableFindByVarstoreId(control_.handle, access);
    if (!field) return Status::NotFound;
    value = {access.type, 0};
    return VariableFieldGet(field->variable, field->offset, LowBytes(value.number, field->width));
}

Status ControlContext::StorageSet(const efi::IfrGetSet& access, const ExpressionValue& value) {
    const auto field = VariableFindByVarstoreId(control_.handle, access);
    if (!field) return Status::NotFound;
    uint64_t number = value.number;
    return VariableFieldUpdate(field->variable, field->offset, LowBytes(number, field->width));
}

IfrOpcode ControlContext::RuleExpression(uint8_t ruleId) {
    const ControlRecord* rule = IndexedRule(control_.page, ruleId);
    return rule ? rule->condition : IfrOpcode();
}

Status ControlContext::String(StringId id, size_t maxLength, std::u16string& text) {
    return HiiGetStringWithin(control_.handle, id, maxLength, text);
}

efi::UnicodeCollationProtocol* ControlContext::Collation() { return LocateUnicodeCollation(); }

bool ControlContext::HasRoomFor(size_t bytes) { return PoolHasRoomFor(bytes); }

std::optional<Bytes> ControlContext::FieldBytes(const ExpressionValue& value) {
    Bytes bytes(FieldOf(control_).width);
    if (!value.IsDefined() || bytes.empty()) return std::nullopt;
    if (!value.IsString()) {
        CopyBytes(bytes, BytesOf(value.number));
    } else if (std::u16string text; Succeeded(TextOf(value, SIZE_MAX, text))) {
        CopyBytes(bytes, BytesOfElements(text));
    }
    return bytes;
}

Status ControlContext::QuestionValueSet(const ExpressionValue& value) {
    const auto bytes = FieldBytes(value);
    return bytes ? VariableFieldSetQuiet(control_.variable, IfrQuestionOffset(control_), *bytes) : Status::Success;
}

}  // namespace ovani
