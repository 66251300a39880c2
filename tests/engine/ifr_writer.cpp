#include "tests/engine/ifr_writer.h"

#include <bit>

#include "platform/uefi/hii.h"

namespace ovani::ifr {
namespace {

constexpr uint8_t kNoFlags = 0;

/// Both the size flags of a question and the type of a value.
uint8_t SizeCode(size_t width) { return static_cast<uint8_t>(std::countr_zero(width)); }
Bytes Number(uint64_t value, size_t width) { return ToBytes(BytesOf(value).first(width)); }
Bytes Name(std::string_view name) { return Join({ToBytes(BytesOfElements(name)), {0}}); }

Bytes NumericOp(IfrOp op, const Question& question, size_t width, uint64_t minimum, uint64_t maximum, uint64_t step) {
    const auto flags = static_cast<uint8_t>(SizeCode(width) | efi::kIfrDisplayUnsigned);
    return QuestionOp(op, question, flags, Number(minimum, width), Number(maximum, width), Number(step, width));
}

}  // namespace

Bytes Join(const Opcodes& opcodes) {
    ByteWriter out;
    for (const Bytes& opcode : opcodes) out.Append(opcode);
    return out.Take();
}

Bytes Scope(Bytes opcode, const Opcodes& body) {
    opcode[1] |= efi::kIfrScopeBit;
    return Join({opcode, Join(body), Op(IfrOp::End)});
}

Bytes Formset(const FormsetFields& fields, const Opcodes& body) {
    const Bytes ifr =
        Scope(Op(IfrOp::FormSet, fields.guid, fields.title, fields.help, uint8_t{1}, fields.classGuid), body);
    const auto header =
        efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, sizeof(efi::HiiPackageHeader) + ifr.size());
    return Join({ToBytes(BytesOf(header)), ifr});
}

Bytes Form(uint16_t id, const Opcodes& body, StringId title) { return Scope(Op(IfrOp::Form, id, title), body); }

Bytes Extension(efi::IfrExtensionOp op, uint16_t value, const Guid& guid) { return Op(IfrOp::Guid, guid, op, value); }

Bytes Varstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size) {
    return Op(IfrOp::Varstore, guid, id, size, Name(name));
}

Bytes VarstoreEfi(uint16_t id, const Guid& guid, std::string_view name, uint16_t size, uint32_t attributes) {
    return Op(IfrOp::VarstoreEfi, id, guid, attributes, size, Name(name));
}

Bytes VarstoreNameValue(uint16_t id, const Guid& guid) { return Op(IfrOp::VarstoreNameValue, id, guid); }

Bytes Text(StringId prompt, StringId help) { return Op(IfrOp::Text, prompt, help, StringId{0}); }

Bytes Subtitle(StringId prompt, const Opcodes& body) {
    return Scope(Op(IfrOp::Subtitle, prompt, StringId{0}, kNoFlags), body);
}

Bytes Ref(uint16_t formId, const Question& question) { return QuestionOp(IfrOp::Ref, question, formId); }

Bytes Ref3(const Guid& formset, uint16_t formId, uint16_t questionId) {
    return QuestionOp(IfrOp::Ref, {}, formId, questionId, formset);
}

Bytes Action(const Question& question, const Opcodes& body) {
    return Scope(QuestionOp(IfrOp::Action, question, StringId{0}), body);
}

Bytes Checkbox(const Question& question, uint8_t flags, const Opcodes& body) {
    return Scope(QuestionOp(IfrOp::Checkbox, question, flags), body);
}

Bytes Numeric(const Question& question, size_t width, const Opcodes& body, uint64_t minimum, uint64_t maximum,
              uint64_t step) {
    return Scope(NumericOp(IfrOp::Numeric, question, width, minimum, maximum, step), body);
}

Bytes OneOf(const Question& question, const Opcodes& body, size_t width) {
    return Scope(NumericOp(IfrOp::OneOf, question, width, 0, UINT64_MAX, 0), body);
}

Bytes OrderedList(const Question& question, uint8_t containers, const Opcodes& body) {
    return Scope(QuestionOp(IfrOp::OrderedList, question, containers, kNoFlags), body);
}

Bytes String(const Question& question, uint8_t minimum, uint8_t maximum, const Opcodes& body) {
    return Scope(QuestionOp(IfrOp::String, question, minimum, maximum, kNoFlags), body);
}

Bytes Password(const Question& question, uint16_t minimum, uint16_t maximum, const Opcodes& body) {
    return Scope(QuestionOp(IfrOp::Password, question, minimum, maximum), body);
}

Bytes Option(StringId text, uint64_t value, uint8_t flags, size_t width) {
    return Op(IfrOp::OneOfOption, text, flags, SizeCode(width), Number(value, width));
}

Bytes Default(uint16_t defaultId, uint64_t value, size_t width) {
    return Op(IfrOp::Default, defaultId, SizeCode(width), Number(value, width));
}

Bytes DefaultExpression(uint16_t defaultId, const Opcodes& expression) {
    return Scope(Op(IfrOp::Default, defaultId, efi::IfrType::Other), {Scope(Op(IfrOp::Value), expression)});
}

Bytes EqIdVal(uint16_t questionId, uint16_t value) { return Op(IfrOp::EqIdVal, questionId, value); }
Bytes SuppressIf(const Opcodes& body) { return Scope(Op(IfrOp::SuppressIf), body); }
Bytes GrayOutIf(const Opcodes& body) { return Scope(Op(IfrOp::GrayOutIf), body); }

Bytes InconsistentIf(StringId error, const Opcodes& expression) {
    return Scope(Op(IfrOp::InconsistentIf, error), expression);
}

Bytes NoSubmitIf(StringId error, const Opcodes& expression) { return Scope(Op(IfrOp::NoSubmitIf, error), expression); }

}  // namespace ovani::ifr
