#include "engine/forms/question_parser.h"

#include <algorithm>

#include "engine/forms/ifr_accessors.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

using efi::IfrOp;
using efi::IfrType;

constexpr Guid kBoardCheckboxGuid = MakeGuid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

// An action under a SUPPRESS_IF that compares with this number is called at every tick.
constexpr uint16_t kPolledActionId = 11;

// The setup data counts a control's default entries in one byte.
constexpr size_t kMaxDefaultEntries = UINT8_MAX;
// Room for the longest STRING. A PASSWORD may claim far more, and would have that allocated for every default.
constexpr size_t kMaxDefaultWidth = 2048;

Bytes Resized(ByteSpan bytes, size_t width) {
    Bytes value(width);
    CopyBytes(value, bytes);
    return value;
}

/// The number in a VALUE expression that is nothing but one constant.
Bytes ConstantExpression(IfrOpcode defaultOpcode) {
    const IfrOpcode value = defaultOpcode.Next();
    const IfrOpcode constant = value.Next();
    const bool alone = value.Is(IfrOp::Value) && !constant.HasScope() && constant.Next().Is(IfrOp::End);
    if (!alone || !constant.Is(IfrOp::Uint8, IfrOp::Uint16, IfrOp::Uint32, IfrOp::Uint64)) return {};
    return ToBytes(constant.Data(sizeof(efi::IfrHeader)));
}

/// The value that stands in `data`, as wide as its type. Empty for a type without a constant.
Bytes ConvertIfrValue(IfrType type, ByteSpan data) {
    switch (type) {
        case IfrType::Uint8:
        case IfrType::Boolean:
            return Resized(data, sizeof(uint8_t));
        case IfrType::Uint16:
        case IfrType::String:
            return Resized(data, sizeof(uint16_t));
        case IfrType::Uint32:
            return Resized(data, sizeof(uint32_t));
        case IfrType::Uint64:
            return Resized(data, sizeof(uint64_t));
        case IfrType::Time:
            return Resized(data, sizeof(efi::IfrTimeValue));
        case IfrType::Date:
            return Resized(data, sizeof(efi::IfrDateValue));
        case IfrType::Ref:
            return Resized(data, sizeof(efi::IfrRefValue));
        case IfrType::Buffer:
            return ToBytes(data);
        default:
            return {};
    }
}

class DefaultsReader {
public:
    DefaultsReader(ControlRecord& control, const ParseContext& context) : control_(control), context_(context) {}

    void ReadCheckbox() {
        const uint8_t flags = control_.opcode.As<efi::IfrCheckbox>().flags;
        if (flags & efi::kIfrCheckboxDefault) Take(control_.standardDefault, {1});
        if (flags & efi::kIfrCheckboxDefaultManufacturing) Take(control_.manufacturingDefault, {1});
    }

    void ReadOption(IfrOpcode opcode) {
        const auto option = opcode.As<efi::IfrOneOfOption>();
        const auto value = [&] { return ConvertIfrValue(option.type, opcode.Data(sizeof option)); };
        if (option.flags & efi::kIfrOptionDefault) Take(control_.standardDefault, value());
        if (option.flags & efi::kIfrOptionDefaultManufacturing) Take(control_.manufacturingDefault, value());
    }

    void ReadDefault(IfrOpcode opcode) {
        const auto fields = opcode.As<efi::IfrDefault>();
        const Bytes value = ValueOf(opcode);
        const bool computed =
            fields.type == IfrType::Other ? value.empty() : opcode.HasScope() && fields.type > IfrType::Buffer;
        if (computed) control_.flags.expressionDefault = true;
        if (value.empty()) return;

        if (fields.defaultId == kStandardDefaultId) control_.standardDefault = value;
        if (fields.defaultId == kManufacturingDefaultId) control_.manufacturingDefault = value;
        if (control_.defaults.size() < kMaxDefaultEntries) control_.defaults.push_back({fields.defaultId, value});
        width_ = value.size();
        fillsStorage_ = true;
    }

    /// Brings all defaults to one width; the one that the question did not give is zero.
    void Finish() {
        if (width_ == 0) return;
        // An option of an ordered list is one element, not the whole list.
        const size_t storage = fillsStorage_ ? IfrValueWidth(control_.opcode) : IfrStorageWidth(control_.opcode);
        const size_t width = std::min(storage != 0 ? storage : width_, kMaxDefaultWidth);
        control_.standardDefault.resize(width);
        control_.manufacturingDefault.resize(width);
        for (DefaultEntry& entry : control_.defaults) entry.value.resize(width);
    }

private:
    void Take(Bytes& target, Bytes value) {
        if (value.empty()) return;
        width_ = value.size();
        target = std::move(value);
    }

    Bytes ValueOf(IfrOpcode opcode) const {
        const IfrType type = opcode.As<efi::IfrDefault>().type;
        if (type == IfrType::Other) return ConstantExpression(opcode);
        if (type == IfrType::String && control_.opcode.Is(IfrOp::String, IfrOp::Password)) {
            const auto text = context_.getString(control_.handle, opcode.As<StringId>(sizeof(efi::IfrDefault)));
            return text ? TerminatedBytes(*text) : Bytes();
        }
        return ConvertIfrValue(type, opcode.Data(sizeof(efi::IfrDefault)));
    }

    ControlRecord& control_;
    const ParseContext& context_;
    size_t width_ = 0;
    bool fillsStorage_ = false;
};

void ReadQuestionHeader(ControlRecord& control) {
    const IfrOpcode opcode = control.opcode;
    const uint8_t flags = opcode.As<efi::IfrQuestion>().flags;
    control.flags.readOnly |= (flags & efi::kIfrQuestionReadOnly) != 0;
    control.flags.callback = (flags & efi::kIfrQuestionCallback) != 0;
    control.flags.resetRequired = (flags & efi::kIfrQuestionResetRequired) != 0;

    if (opcode.Is(IfrOp::Date, IfrOp::Time) &&
        (opcode.As<efi::IfrDateTime>().flags & efi::kIfrStorageMask) == efi::kIfrStorageClock) {
        control.flags.refreshTicks = kRefreshTicksPerSecond;
    }
    if (opcode.Is(IfrOp::Action) && IfrSuppressIfValue(control.condition, opcode) == kPolledActionId) {
        control.flags.refreshTicks = 1;
    }
}

uint8_t RefreshTicks(IfrOpcode refresh) {
    return static_cast<uint8_t>(std::min(refresh.As<efi::IfrRefresh>().seconds * kRefreshTicksPerSecond, UINT8_MAX));
}

}  // namespace

void BindQuestion(ControlRecord& control, const ParseContext& context) {
    if (IfrIsQuestion(control.opcode)) ReadQuestionHeader(control);

    DefaultsReader defaults(control, context);
    if (control.opcode.Is(IfrOp::Checkbox)) defaults.ReadCheckbox();
    for (const IfrOpcode opcode : control.opcode.Scope()) {
        switch (opcode.Op()) {
            case IfrOp::OneOfOption:
                defaults.ReadOption(opcode);
                break;
            case IfrOp::Default:
                defaults.ReadDefault(opcode);
                break;
            case IfrOp::Locked:
                control.flags.readOnly = true;
                break;
            case IfrOp::Refresh:
                control.flags.refreshTicks = RefreshTicks(opcode);
                break;
            case IfrOp::RefreshId:
                control.flags.refreshByEvent = true;
                break;
            case IfrOp::VarstoreDevice:
                if (control.devicePath == 0) control.devicePath = opcode.As<efi::IfrVarstoreDevice>().devicePath;
                break;
            default:
                break;
        }
    }
    defaults.Finish();
}

ControlType CheckboxType(IfrOpcode checkbox) {
    for (const IfrOpcode opcode : checkbox.Scope()) {
        if (opcode.Is(IfrOp::Guid) && opcode.As<efi::IfrGuid>().guid == kBoardCheckboxGuid) {
            return ControlType::BoardCheckbox;
        }
    }
    return ControlType::Checkbox;
}

}  // namespace ovani
