#include "engine/questions/callback_value.h"

#include "engine/hii/strings.h"
#include "platform/base/strings.h"

namespace ovani {
namespace {

using efi::IfrOp;
using efi::IfrType;

// A driver may treat any value as the whole union of IFR values, whose largest member is a reference.
constexpr size_t kMinValueSize = sizeof(efi::IfrRefValue);

}  // namespace

std::optional<IfrType> CallbackValue::TypeOf(IfrOpcode opcode) {
    switch (opcode.Op()) {
        case IfrOp::OneOf:
        case IfrOp::Numeric:
            return static_cast<IfrType>(opcode.As<efi::IfrNumeric>().flags & efi::kIfrNumericSizeMask);
        case IfrOp::Checkbox:
            return IfrType::Boolean;
        case IfrOp::Password:
        case IfrOp::String:
            return IfrType::String;
        case IfrOp::Action:
            return IfrType::Other;
        case IfrOp::Ref:
            return IfrType::Ref;
        case IfrOp::Date:
            return IfrType::Date;
        case IfrOp::Time:
            return IfrType::Time;
        case IfrOp::OrderedList:
            return IfrType::Buffer;
        default:
            return std::nullopt;
    }
}

CallbackValue::CallbackValue(efi::HiiHandle formset, IfrType type, ByteSpan field)
    : formset_(formset), type_(type), width_(field.size()) {
    if (type == IfrType::String) {
        std::u16string text = TextFromBytes(field);
        data_ = ToBytes(BytesOf(text_.emplace(formset, text).Id()));
        Wipe(text);
    } else {
        data_ = ToBytes(field);
    }
    data_.resize(std::max(data_.size(), kMinValueSize));
}

Bytes CallbackValue::Field() const {
    Bytes field(width_);
    if (type_ == IfrType::String) {
        std::u16string text = GetString(formset_, ByteReader(data_).U16());
        CopyBytes(field, BytesOfElements(text));
        Wipe(text);
    } else {
        CopyBytes(field, data_);
    }
    return field;
}

}  // namespace ovani
