#include "board/forms/builder/formset_builder.h"

#include <algorithm>

#include "platform/base/format.h"
#include "platform/base/scope.h"
#include "platform/base/strings.h"

namespace ovani::board {
namespace {

using efi::IfrOp;
using efi::IfrType;

constexpr uint16_t kStandardDefaults = 0;
constexpr uint16_t kManufacturingDefaults = 0x20;
constexpr uint16_t kDefaultStores[] = {kStandardDefaults, kManufacturingDefaults};
/// No count ever has this value, so the test is false, and the setup replaces it in each copy of the control.
constexpr uint16_t kEveryEntry = 0xFFFF;
constexpr uint16_t kNoOffset = 0xFFFF;
constexpr uint8_t kUniqueEntries = 0x01;

constexpr size_t kQuestionIdField = offsetof(efi::IfrQuestion, questionId) - sizeof(efi::IfrHeader);
constexpr size_t kQuestionFlagsField = offsetof(efi::IfrQuestion, flags) - sizeof(efi::IfrHeader);

template <typename... Values>
Bytes Fields(const Values&... values) {
    ByteWriter fields;
    (fields.Write(values), ...);
    return fields.Take();
}

Bytes Joined(Bytes first, ByteSpan second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes ValueBytes(Number number, size_t width) {
    return ToBytes(BytesOf(number.value).first(std::min<size_t>(width, 8)));
}

IfrType NumberType(Field field) {
    const size_t width = field.bytes.size();
    return width == 1 ? IfrType::Uint8 : width == 2 ? IfrType::Uint16 : width == 4 ? IfrType::Uint32 : IfrType::Uint64;
}

/// The fields that NUMERIC and ONE_OF have behind those of every question.
Bytes NumberFields(Field field, Range range) {
    const uint8_t display = range.hexadecimal   ? efi::kIfrDisplayHex
                            : range.minimum < 0 ? efi::kIfrDisplaySigned
                                                : efi::kIfrDisplayUnsigned;
    ByteWriter fields;
    fields.U8(static_cast<uint8_t>(NumberType(field)) | display);
    for (const int64_t bound : {range.minimum, range.maximum, range.step})
        fields.Append(ValueBytes(bound, field.bytes.size()));
    return fields.Take();
}

/// Whether a field of this width can hold the number, with or without a sign.
bool Fits(int64_t number, size_t width) {
    return width >= 8 || (number < int64_t{1} << 8 * width && number >= -(int64_t{1} << (8 * width - 1)));
}

IfrNode OptionNode(const Option& option, IfrType type, size_t width) {
    return {IfrOp::OneOfOption, Joined(Fields(option.text, type, type), ValueBytes(option.value, width))};
}

void AddDefaultNodes(IfrNode& question, IfrType type, ByteSpan value) {
    for (const uint16_t store : kDefaultStores)
        question.scope.push_back({IfrOp::Default, Joined(Fields(store, type), value)});
}

/// As form compilers write it: the first opcode of a longer expression has the others in its scope.
IfrNode ConditionNode(IfrOp op, Bytes fields, const Expression& expression) {
    IfrNode first = expression.front();
    first.scope.assign(expression.begin() + 1, expression.end());
    first.hasScope = !first.scope.empty();
    return {.op = op, .fields = std::move(fields), .hasScope = true, .scope = {std::move(first)}};
}

IfrNode StoreNode(const Store& store, size_t size) {
    const std::string name = Narrow(store.name) + '\0';
    const auto size16 = static_cast<uint16_t>(size);
    if (store.route == Route::NameValue) return {IfrOp::VarstoreNameValue, Fields(store.id, store.guid)};
    if (store.route == Route::ConfigAccess)
        return {IfrOp::Varstore, Joined(Fields(store.guid, store.id, size16), BytesOfElements(name))};
    return {IfrOp::VarstoreEfi, Joined(Fields(store.id, store.guid, store.attributes, size16), BytesOfElements(name))};
}

bool IsQuestion(const IfrNode& node) {
    using enum IfrOp;
    constexpr IfrOp kQuestions[] = {OneOf, Checkbox, Numeric, Password, Action, Ref, Date, Time, String, OrderedList};
    return std::find(std::begin(kQuestions), std::end(kQuestions), node.op) != std::end(kQuestions);
}

bool IsTest(const IfrNode& node) { return node.op == IfrOp::EqIdVal || node.op == IfrOp::QuestionRef1; }

bool Contains(const std::vector<efi::FormId>& ids, efi::FormId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Expression Is(Field field, Number value) {
    const Bytes fields = Fields(efi::QuestionId{}, static_cast<uint16_t>(value.value));
    return {{.op = IfrOp::EqIdVal, .fields = fields, .value = field.bytes.data()}};
}

Expression IsNot(Field field, Number value) { return {Is(field, value).front(), {IfrOp::Not}}; }

Expression Exceeds(Field field, Field limit) {
    const auto valueOf = [](Field of) {
        return IfrNode{.op = IfrOp::QuestionRef1, .fields = Fields(efi::QuestionId{}), .value = of.bytes.data()};
    };
    return {valueOf(field), valueOf(limit), {IfrOp::GreaterThan}};
}

Expression Always() { return {IfrNode{IfrOp::True}}; }

Expression Either(Expression first, const Expression& second) {
    first.insert(first.end(), second.begin(), second.end());
    first.push_back({IfrOp::Or});
    return first;
}

Question& Question::AddFlag(uint8_t flag) {
    node_.fields[kQuestionFlagsField] |= flag;
    return *this;
}

Question& Question::Callback(Number id) {
    CopyBytes(MutableByteSpan(node_.fields).subspan(kQuestionIdField), ValueBytes(id, sizeof(efi::QuestionId)));
    return AddFlag(efi::kIfrQuestionCallback);
}

Question& Question::RefreshEvery(uint8_t seconds) {
    node_.scope.push_back({IfrOp::Refresh, Fields(seconds)});
    return *this;
}

Question& Question::RefreshOn(const Guid& eventGroup) {
    node_.scope.push_back({IfrOp::RefreshId, Fields(eventGroup)});
    return *this;
}

Question& Question::NoSubmitIf(const Expression& condition, StringId message) {
    node_.scope.push_back(ConditionNode(IfrOp::NoSubmitIf, Fields(message), condition));
    return *this;
}

Question& Question::InconsistentIf(const Expression& condition, StringId message) {
    node_.scope.push_back(ConditionNode(IfrOp::InconsistentIf, Fields(message), condition));
    return *this;
}

FormsetBuilder::FormsetBuilder(const Guid& guid, Caption caption, uint16_t formsetClass, uint16_t subclass)
    : guid_(guid), caption_(caption), class_(formsetClass), subclass_(subclass) {}

void FormsetBuilder::Refuse(std::string_view mistake, unsigned number) {
    if (error_.empty()) error_ = Format(mistake, number);
}

void* FormsetBuilder::AddStore(Store store, size_t size) {
    if (store.id == 0) store.id = static_cast<efi::VarStoreId>(storage_.size() + 1);
    return storage_.emplace_back(Storage{std::move(store), Bytes(size), std::nullopt}).defaults.data();
}

void* FormsetBuilder::AddNamedValue(Field store, StringId name, size_t size) {
    const Storage* owner = StorageOf(store);
    return storage_.emplace_back(Storage{owner ? owner->store : Store{}, Bytes(size), name}).defaults.data();
}

const FormsetBuilder::Storage* FormsetBuilder::StorageOf(Field field) {
    for (const Storage& storage : storage_) {
        const auto offset =
            reinterpret_cast<uintptr_t>(field.bytes.data()) - reinterpret_cast<uintptr_t>(storage.defaults.data());
        if (Slice(storage.defaults, offset, field.bytes.size())) return &storage;
    }
    Refuse("form %d names a field that is in no declared variable", currentForm_);
    return nullptr;
}

IfrNode& FormsetBuilder::Add(IfrNode node) {
    if (!parent_)
        Refuse("a statement stands outside the forms, after %d of them", static_cast<unsigned>(forms_.size()));
    return (parent_ ? parent_->scope : forms_).emplace_back(std::move(node));
}

void FormsetBuilder::AddScope(IfrNode node, const Body& body) {
    const ScopedValue inside(parent_, &Add(std::move(node)));
    body();
}

void FormsetBuilder::AddForm(efi::FormId id, IfrNode node, const Body& body) {
    if (Contains(formIds_, id)) Refuse("there are two forms %d", id);
    formIds_.push_back(id);
    // A form comes before the sub-pages that its body makes.
    const size_t position = forms_.size();
    forms_.emplace_back();
    const ScopedValue inside(parent_, &node);
    const ScopedValue current(currentForm_, id);
    body();
    forms_[position] = std::move(node);
}

void FormsetBuilder::Form(efi::FormId id, StringId title, const Body& body) {
    AddForm(id, {IfrOp::Form, Fields(id, title), true}, body);
}

void FormsetBuilder::FormMap(efi::FormId id, StringId title, const Body& body) {
    AddForm(id, {IfrOp::FormMap, Fields(id, title, efi::kStandardFormMapMethodGuid), true}, body);
}

void FormsetBuilder::SubPage(efi::FormId id, Caption caption, const Body& body) {
    Link(caption, id);
    Form(id, caption.prompt, body);
}

void FormsetBuilder::Subtitle(StringId text) { Add({IfrOp::Subtitle, Fields(Caption{text}, uint8_t{0})}); }

void FormsetBuilder::Text(Caption caption, StringId value) { Add({IfrOp::Text, Fields(caption, value)}); }

void FormsetBuilder::ResetButton(Caption caption) {
    Add({IfrOp::ResetButton, Fields(caption, kStandardDefaults), true});
}

IfrNode& FormsetBuilder::AddQuestion(IfrOp op, Caption caption, std::optional<Field> field, ByteSpan ownFields) {
    efi::VarStoreId store = 0;
    uint16_t place = kNoOffset;
    if (const Storage* storage = field ? StorageOf(*field) : nullptr) {
        store = storage->store.id;
        place = storage->valueName.value_or(static_cast<uint16_t>(field->bytes.data() - storage->defaults.data()));
    }
    const Bytes fields = Joined(Fields(caption, nextQuestionId_++, store, place, uint8_t{0}), ownFields);
    return Add({.op = op, .fields = fields, .value = field ? field->bytes.data() : nullptr});
}

void FormsetBuilder::AddDefault(IfrNode& question, Field field, std::optional<Number> standard, IfrType type) {
    if (!standard) return;
    const Bytes value = ValueBytes(*standard, field.bytes.size());
    CopyBytes(field.bytes, value);
    AddDefaultNodes(question, type, value);
}

Question FormsetBuilder::Link(Caption caption, std::optional<efi::FormId> form) {
    linkTargets_.push_back(form.value_or(currentForm_));
    return Question(AddQuestion(IfrOp::Ref, caption, std::nullopt, Fields(linkTargets_.back())));
}

Question FormsetBuilder::Action(Caption caption) {
    return Question(AddQuestion(IfrOp::Action, caption, std::nullopt, Fields(StringId{0})));
}

Question FormsetBuilder::Checkbox(Field field, Caption caption, bool standard) {
    if (field.bytes.size() != 1) Refuse("the checkbox with prompt %d needs a field of one byte", caption.prompt);
    const uint8_t flags = standard ? efi::kIfrCheckboxDefault | efi::kIfrCheckboxDefaultManufacturing : 0;
    IfrNode& question = AddQuestion(IfrOp::Checkbox, caption, field, Fields(flags));
    AddDefault(question, field, standard, IfrType::Boolean);
    return Question(question);
}

Question FormsetBuilder::OneOf(Field field, Caption caption, std::optional<Number> standard,
                               std::span<const Option> options) {
    Range range{.minimum = INT64_MAX, .step = 0};
    bool offersDefault = !standard;
    for (const Option& option : options) {
        range.minimum = std::min(range.minimum, static_cast<int64_t>(option.value.value));
        range.maximum = std::max(range.maximum, static_cast<int64_t>(option.value.value));
        offersDefault = offersDefault || option.value.value == standard->value;
    }
    if (!offersDefault) Refuse("the default of the question with prompt %d is none of its options", caption.prompt);
    if (!Fits(range.maximum, field.bytes.size()))
        Refuse("an option of the question with prompt %d does not fit its field", caption.prompt);

    IfrNode& question = AddQuestion(IfrOp::OneOf, caption, field, NumberFields(field, range));
    for (const Option& option : options)
        question.scope.push_back(OptionNode(option, NumberType(field), field.bytes.size()));
    AddDefault(question, field, standard, NumberType(field));
    return Question(question);
}

Question FormsetBuilder::Numeric(Field field, Caption caption, std::optional<Number> standard, Range range) {
    const auto value = static_cast<int64_t>(standard.value_or(range.minimum).value);
    if (value < range.minimum || value > range.maximum)
        Refuse("the default of the question with prompt %d is out of its range", caption.prompt);
    if (!Fits(range.minimum, field.bytes.size()) || !Fits(range.maximum, field.bytes.size()))
        Refuse("the range of the question with prompt %d does not fit its field", caption.prompt);

    IfrNode& question = AddQuestion(IfrOp::Numeric, caption, field, NumberFields(field, range));
    AddDefault(question, field, standard, NumberType(field));
    return Question(question);
}

Question FormsetBuilder::String(Field field, Caption caption, StringId standard, std::u16string_view standardText) {
    const auto maximum = static_cast<uint8_t>(field.bytes.size() / sizeof(char16_t) - 1);
    if (standardText.size() > maximum) Refuse("the default of the question with prompt %d is too long", caption.prompt);
    IfrNode& question = AddQuestion(IfrOp::String, caption, field, Fields(uint8_t{0}, maximum, uint8_t{0}));
    CopyBytes(field.bytes, BytesOfElements(standardText));
    AddDefaultNodes(question, IfrType::String, BytesOf(standard));
    return Question(question);
}

Question FormsetBuilder::Password(Field field, Caption caption, uint16_t minimumLength) {
    const auto maximum = static_cast<uint16_t>(field.bytes.size() / sizeof(char16_t));
    return Question(AddQuestion(IfrOp::Password, caption, field, Fields(minimumLength, maximum)));
}

Question FormsetBuilder::OrderedList(Field field, Caption caption, Options options) {
    if (options.size() != field.bytes.size())
        Refuse("the list with prompt %d needs one byte for each option", caption.prompt);
    const auto count = static_cast<uint8_t>(options.size());
    IfrNode& question = AddQuestion(IfrOp::OrderedList, caption, field, Fields(count, kUniqueEntries));
    Bytes order;
    for (const Option& option : options) {
        question.scope.push_back(OptionNode(option, IfrType::Uint8, 1));
        order.push_back(static_cast<uint8_t>(option.value.value));
    }
    CopyBytes(field.bytes, order);
    AddDefaultNodes(question, IfrType::Buffer, order);
    return Question(question);
}

Question FormsetBuilder::Date(Caption caption) {
    return Question(AddQuestion(IfrOp::Date, caption, std::nullopt, Fields(efi::kIfrStorageClock)));
}

Question FormsetBuilder::Time(Caption caption) {
    return Question(AddQuestion(IfrOp::Time, caption, std::nullopt, Fields(efi::kIfrStorageClock)));
}

Question FormsetBuilder::Hidden(Field field, std::optional<Number> standard, std::optional<Number> maximum) {
    const size_t width = field.bytes.size();
    const ScopedValue inside(parent_, &Add(ConditionNode(IfrOp::SuppressIf, {}, Always())));
    const int64_t widest = width >= 8 ? INT64_MAX : (int64_t{1} << 8 * width) - 1;
    return Numeric(field, {}, standard, {.maximum = maximum ? static_cast<int64_t>(maximum->value) : widest});
}

void FormsetBuilder::SuppressIf(const Expression& condition, const Body& body) {
    AddScope(ConditionNode(IfrOp::SuppressIf, {}, condition), body);
}

void FormsetBuilder::GrayOutIf(const Expression& condition, const Body& body) {
    AddScope(ConditionNode(IfrOp::GrayOutIf, {}, condition), body);
}

void FormsetBuilder::ForEach(Field count, const Body& body) { Special(count, kEveryEntry, body); }

void FormsetBuilder::Special(Field selector, Number id, const Body& body) {
    const Storage* storage = StorageOf(selector);
    if (storage && storage->store.kind == SpecialKind::None && storage->store.launchPaths.empty())
        Refuse("form %d has a special control over a variable without a kind", currentForm_);
    SuppressIf(Is(selector, id), body);
}

IfrNode FormsetBuilder::FormsetNode() const {
    constexpr uint8_t kOneClassGuid = 1;
    IfrNode formset{IfrOp::FormSet, Fields(guid_, caption_, kOneClassGuid, efi::kPlatformSetupClassGuid), true};
    formset.scope.push_back({IfrOp::Guid, Fields(efi::kIfrExtensionGuid, efi::IfrExtensionOp::Class, class_)});
    formset.scope.push_back({IfrOp::Guid, Fields(efi::kIfrExtensionGuid, efi::IfrExtensionOp::Subclass, subclass_)});
    for (const uint16_t store : kDefaultStores)
        formset.scope.push_back({IfrOp::DefaultStore, Fields(StringId{0}, store)});
    for (const Storage& storage : storage_) {
        if (!storage.valueName) formset.scope.push_back(StoreNode(storage.store, storage.defaults.size()));
    }
    formset.scope.insert(formset.scope.end(), forms_.begin(), forms_.end());
    return formset;
}

void FormsetBuilder::CollectQuestions(const IfrNode& node, std::vector<BoundQuestion>& questions) {
    if (IsQuestion(node)) {
        const auto id = *ReadAt<efi::QuestionId>(node.fields, kQuestionIdField);
        for (const BoundQuestion& earlier : questions) {
            if (earlier.id == id) Refuse("two questions have the id %d", id);
        }
        questions.push_back({node.value, id});
    }
    for (const IfrNode& child : node.scope) CollectQuestions(child, questions);
}

void FormsetBuilder::Write(const IfrNode& node, std::span<const BoundQuestion> questions, ByteWriter& package) {
    const bool hasScope = node.hasScope || !node.scope.empty();
    const size_t length = sizeof(efi::IfrHeader) + node.fields.size();
    if (length > efi::kIfrLengthMask) Refuse("an opcode 0x%X is too long", static_cast<unsigned>(node.op));
    if (node.op == IfrOp::Form || node.op == IfrOp::FormMap) currentForm_ = *ReadAt<efi::FormId>(node.fields);
    package.Write(efi::IfrHeader{node.op, static_cast<uint8_t>(length | (hasScope ? efi::kIfrScopeBit : 0))});
    package.Append(node.fields);

    if (IsTest(node)) {
        const auto tested = std::find_if(questions.begin(), questions.end(),
                                         [&](const BoundQuestion& question) { return question.field == node.value; });
        if (tested == questions.end()) return Refuse("form %d tests a field that has no question", currentForm_);
        package.Patch(package.Size() - node.fields.size(), tested->id);
    }
    for (const IfrNode& child : node.scope) Write(child, questions, package);
    if (hasScope) Write({IfrOp::End}, questions, package);
}

BuiltFormset FormsetBuilder::Build() {
    for (const efi::FormId target : linkTargets_) {
        if (!Contains(formIds_, target)) Refuse("a link leads to form %d, which does not exist", target);
    }
    const IfrNode formset = FormsetNode();
    std::vector<BoundQuestion> questions;
    CollectQuestions(formset, questions);
    ByteWriter package;
    package.Write(efi::HiiPackageHeader{});
    Write(formset, questions, package);
    package.Patch(0, efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, package.Size()));

    BuiltFormset built{.error = error_, .package = package.Take()};
    for (const auto& [store, defaults, valueName] : storage_) {
        if (store.route == Route::NameValue) continue;
        built.stores.push_back(store);
        built.variables.push_back({store.name, store.guid, store.attributes, store.keeper, defaults});
    }
    return built;
}

Bytes MakePackageList(const Guid& guid, ByteSpan forms, ByteSpan strings) {
    constexpr auto kEnd = efi::HiiPackageHeader::Make(efi::HiiPackageType::End, sizeof(efi::HiiPackageHeader));
    const size_t length = sizeof(efi::HiiPackageListHeader) + forms.size() + strings.size() + sizeof kEnd;
    ByteWriter list;
    list.Write(efi::HiiPackageListHeader{guid, static_cast<uint32_t>(length)})
        .Append(forms)
        .Append(strings)
        .Write(kEnd);
    return list.Take();
}

}  // namespace ovani::board
