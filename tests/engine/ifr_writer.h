// Writes IFR opcode by opcode, for tests that need forms which no board author would write.
//
//     ifr::Formset({.guid = kGuid}, {ifr::Varstore(1, kGuid, "Data", 8),
//                                    ifr::Form(1, {ifr::Checkbox({.id = 7, .store = 1, .offset = 2})})})
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/uefi/ifr.h"

namespace ovani::ifr {

using efi::IfrOp;
using Opcodes = std::vector<Bytes>;

Bytes Join(const Opcodes& opcodes);
/// `opcode` with its scope bit set, then `body`, then an END.
Bytes Scope(Bytes opcode, const Opcodes& body);

/// An opcode of these fields, each as wide as its type. Bytes are taken as they are.
template <typename... Fields>
Bytes Op(IfrOp op, const Fields&... fields) {
    ByteWriter out;
    out.Write(op).U8(0);
    [[maybe_unused]] const auto write = [&out]<typename Field>(const Field& field) {
        if constexpr (std::is_same_v<Field, Bytes>) {
            out.Append(field);
        } else {
            out.Write(field);
        }
    };
    (write(fields), ...);
    out.Patch(1, static_cast<uint8_t>(out.Size()));
    return out.Take();
}

struct Question {
    uint16_t id = 0;
    uint16_t store = 0;
    uint16_t offset = 0;
    uint8_t flags = 0;
    StringId prompt = 0;
    StringId help = 0;
};

template <typename... Fields>
Bytes QuestionOp(IfrOp op, const Question& q, const Fields&... fields) {
    return Op(op, q.prompt, q.help, q.id, q.store, q.offset, q.flags, fields...);
}

struct FormsetFields {
    Guid guid{};
    StringId title = 0;
    StringId help = 0;
    Guid classGuid = efi::kPlatformSetupClassGuid;
};
/// A whole FORMS package.
Bytes Formset(const FormsetFields& fields, const Opcodes& body);
Bytes Form(uint16_t id, const Opcodes& body, StringId title = 0);
Bytes Extension(efi::IfrExtensionOp op, uint16_t value, const Guid& guid = efi::kIfrExtensionGuid);

Bytes Varstore(uint16_t id, const Guid& guid, std::string_view name, uint16_t size);
Bytes VarstoreEfi(uint16_t id, const Guid& guid, std::string_view name, uint16_t size, uint32_t attributes);
Bytes VarstoreNameValue(uint16_t id, const Guid& guid);

Bytes Text(StringId prompt = 0, StringId help = 0);
Bytes Subtitle(StringId prompt, const Opcodes& body = {});
Bytes Ref(uint16_t formId, const Question& question = {});
Bytes Ref3(const Guid& formset, uint16_t formId, uint16_t questionId = 0);
Bytes Action(const Question& question, const Opcodes& body = {});
Bytes Checkbox(const Question& question, uint8_t flags = 0, const Opcodes& body = {});
/// Widths are in bytes.
Bytes Numeric(const Question& question, size_t width = 1, const Opcodes& body = {}, uint64_t minimum = 0,
              uint64_t maximum = UINT64_MAX, uint64_t step = 1);
Bytes OneOf(const Question& question, const Opcodes& body, size_t width = 1);
Bytes OrderedList(const Question& question, uint8_t containers, const Opcodes& body);
Bytes String(const Question& question, uint8_t minimum, uint8_t maximum, const Opcodes& body = {});
Bytes Password(const Question& question, uint16_t minimum, uint16_t maximum, const Opcodes& body = {});
Bytes Option(StringId text, uint64_t value, uint8_t flags = 0, size_t width = 1);
Bytes Default(uint16_t defaultId, uint64_t value, size_t width = 1);
Bytes DefaultExpression(uint16_t defaultId, const Opcodes& expression);

Bytes EqIdVal(uint16_t questionId, uint16_t value);
/// The body begins with the expression.
Bytes SuppressIf(const Opcodes& body);
Bytes GrayOutIf(const Opcodes& body);
Bytes InconsistentIf(StringId error, const Opcodes& expression);
Bytes NoSubmitIf(StringId error, const Opcodes& expression);

}  // namespace ovani::ifr
