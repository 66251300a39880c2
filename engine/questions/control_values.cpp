#include "engine/questions/control_values.h"

#include "engine/core/hooks.h"
#include "engine/forms/id_index.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/options.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/cache.h"
#include "engine/variables/hii_variable.h"
#include "engine/variables/storage.h"
#include "platform/base/services.h"

namespace ovani {
namespace {

using efi::IfrOp;

// The password questions of other variables whose encoding a board decides one by one.
struct PasswordQuestion {
    Guid formset;
    uint32_t questionId;
    bool encoded;
};
constexpr PasswordQuestion kPasswordQuestionTable[] = {{}};

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinuteOrSecond = 59;

uint8_t MaxContainers(const ControlRecord& list) { return list.opcode.As<efi::IfrOrderedList>().maxContainers; }

uint8_t DateTimeStorage(const ControlRecord& control) {
    return control.opcode ? control.opcode.As<efi::IfrDateTime>().flags & efi::kIfrStorageMask : efi::kIfrStorageClock;
}

Status ReadDateTimeField(const ControlRecord& control, efi::Time& time) {
    if (control.type == ControlType::Date) {
        efi::IfrDateValue date{};
        RETURN_IF_FAILED(VariableFieldGet(control.variable, IfrQuestionOffset(control), MutableBytesOf(date)));
        time.year = date.year;
        time.month = date.month;
        time.day = date.day;
        return Status::Success;
    }
    efi::IfrTimeValue value{};
    const Status status = VariableFieldGet(control.variable, IfrQuestionOffset(control), MutableBytesOf(value));
    time.hour = value.hour;
    time.minute = value.minute;
    time.second = value.second;
    return status;
}

uint8_t FirstUpTo(uint8_t limit, uint8_t given, uint8_t current, uint8_t fallback) {
    if (given <= limit) return given;
    return current <= limit ? current : fallback;
}

Status WriteDateTimeField(const ControlRecord& control, const efi::Time& time) {
    efi::Time current{};
    ReadDateTimeField(control, current);
    if (control.type == ControlType::Date) {
        const efi::IfrDateValue date{time.year, FirstUpTo(kLastMonth, time.month, current.month, 1),
                                     FirstUpTo(kLastDay, time.day, current.day, 1)};
        return VariableFieldSet(control.variable, IfrQuestionOffset(control), BytesOf(date));
    }
    const efi::IfrTimeValue value{FirstUpTo(kLastHour, time.hour, current.hour, 0),
                                  FirstUpTo(kLastMinuteOrSecond, time.minute, current.minute, 0),
                                  FirstUpTo(kLastMinuteOrSecond, time.second, current.second, 0)};
    return VariableFieldSet(control.variable, IfrQuestionOffset(control), BytesOf(value));
}

// An absent NVRAM variable counts as zeros. A value that lives only in the cache is its own storage.
std::optional<Bytes> ReadStoredField(const QuestionField& field) {
    const VariableRecord* record = Tables().Variable(field.variable);
    if (!record) return std::nullopt;
    Bytes value(field.width);
    if (record->flags.cacheOnly) {
        VariableFieldGet(field.variable, field.offset, value);
    } else if (!IsDirectNvramVariable(field.variable, *record)) {
        if (field.End() > record->size || Failed(HiiVariableRead(*record, field.offset, field.width, value))) return {};
    } else if (const Bytes stored = ReadFromStorage(field.variable); !stored.empty()) {
        const auto bytes = Slice(stored, field.offset, field.width);
        if (!bytes) return std::nullopt;
        CopyBytes(value, *bytes);
    }
    return value;
}

}  // namespace

QuestionField FieldOf(const ControlRecord& control) {
    const size_t width = control.opcode.Is(IfrOp::OrderedList) ? MaxContainers(control) * FirstOptionType(control).width
                                                               : IfrStorageWidth(control.opcode);
    return {control.variable, IfrQuestionOffset(control), width};
}

uint16_t ControlValueWidth(const ControlRecord& control) {
    switch (control.type) {
        case ControlType::Text:
            return sizeof(StringId);
        case ControlType::Date:
            return sizeof(efi::IfrDateValue);
        case ControlType::Time:
            return sizeof(efi::IfrTimeValue);
        case ControlType::OrderedList:
            return MaxContainers(control);
        case ControlType::OneOf:
        case ControlType::Checkbox:
        case ControlType::Numeric:
        case ControlType::Password:
        case ControlType::String:
            return static_cast<uint16_t>(IfrStorageWidth(control.opcode));
        default:
            return 0;
    }
}

Status ReadDateTimeControl(const ControlRecord& control, efi::Time& time) {
    bool enabled = false;
    bool pending = false;
    switch (DateTimeStorage(control)) {
        case efi::kIfrStorageNormal:
            return ReadDateTimeField(control, time);
        case efi::kIfrStorageClock:
            return Runtime().GetTime(&time, nullptr);
        case efi::kIfrStorageWakeup:
            return Runtime().GetWakeupTime(&enabled, &pending, &time);
        default:
            return Status::Unsupported;
    }
}

Status WriteDateTimeControl(const ControlRecord& control, const efi::Time& time) {
    switch (DateTimeStorage(control)) {
        case efi::kIfrStorageNormal:
            return WriteDateTimeField(control, time);
        case efi::kIfrStorageClock:
            return Runtime().SetTime(&time);
        case efi::kIfrStorageWakeup:
            return Runtime().SetWakeupTime(true, &time);
        default:
            return Status::Unsupported;
    }
}

Status RefreshControlValue(const ControlRecord& control) {
    const bool isDateOrTime = control.type == ControlType::Date || control.type == ControlType::Time;
    if (isDateOrTime && DateTimeStorage(control) != efi::kIfrStorageNormal) return Status::Success;
    const QuestionField field = FieldOf(control);
    const auto stored = ReadStoredField(field);
    if (!stored) return Status::Success;
    if (field.width == 0 || ControlValueWidth(control) == 0) return Status::Unsupported;

    Bytes cached(field.width);
    WorkingCache().Read(field.variable, field.offset, cached);
    if (cached != *stored) {
        WorkingCache().Write(field.variable, field.offset, *stored);
    } else if (control.flags.callback) {
        FormCallbackForControl(control, CallbackAction::Retrieve);
    }
    return Status::Success;
}

std::optional<size_t> FindQuestionOnPage(size_t pageIndex, uint16_t questionId) {
    if (pageIndex >= Tables().pages.size()) return std::nullopt;
    return IndexedQuestionOnPage(static_cast<PageIndex>(pageIndex), questionId);
}

const ControlRecord* FindQuestion(size_t pageIndex, uint16_t questionId) {
    const PageRecord* own = Tables().Page(pageIndex);
    if (!own) return nullptr;
    if (const auto position = FindQuestionOnPage(pageIndex, questionId)) return &own->controls[*position];
    return IndexedQuestionOfFormset(own->handle, questionId);
}

bool IsEnginePasswordQuestion(const ControlRecord& control) {
    if (const PageRecord* page = Tables().Page(control.page)) {
        const Guid& formset = Tables().FormsetOf(*page).guid;
        for (const PasswordQuestion& row : kPasswordQuestionTable) {
            if (row.questionId == control.questionId && row.formset == formset) return row.encoded;
        }
    }
    return control.variable == var::kPasswords || control.variable == var::kDriveSecurity;
}

Bytes EncodePassword(std::u16string_view text, size_t size) {
    Bytes field(size);
    if (CopyBytes(field, BytesOfElements(text)) != 0) HookEncodePassword(field);
    return field;
}

void ReserveOptionOpcodes(ControlRecord& control, ByteSpan options) {
    const IfrOpcode first = control.condition ? control.condition : control.opcode;
    const size_t conditionsSize = first.Stream().size() - control.opcode.Stream().size();
    ByteWriter writer;
    writer.Append(first.Stream().first(conditionsSize)).Append(control.opcode.Data()).Append(options);
    writer.Write(efi::IfrHeader{IfrOp::End, sizeof(efi::IfrHeader)});
    const auto lengthAndScope = static_cast<uint8_t>(control.opcode.Length() | efi::kIfrScopeBit);
    writer.Patch(conditionsSize, efi::IfrHeader{control.opcode.Op(), lengthAndScope});

    control.ifr = std::make_shared<const Bytes>(writer.Take());
    if (control.condition) control.condition = IfrOpcode(*control.ifr);
    control.opcode = IfrOpcode(ByteSpan(*control.ifr).subspan(conditionsSize));
}

Status RouteActionConfig(const ControlRecord& control) {
    if (!control.opcode.Is(IfrOp::Action)) return Status::Unsupported;
    const StringId id = control.opcode.As<efi::IfrAction>().questionConfig;
    if (id == 0 || id == kInvalidStringId) return Status::Success;
    const std::u16string configuration = GetString(control.handle, id);
    return configuration.empty() ? Status::Success : RouteConfiguration(control.handle, configuration);
}

}  // namespace ovani
