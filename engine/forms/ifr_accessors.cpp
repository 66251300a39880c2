#include "engine/forms/ifr_accessors.h"

namespace ovani {
namespace {

using enum efi::IfrOp;

enum class NumericField { Minimum, Maximum, Step };

uint64_t ReadNumber(IfrOpcode opcode, size_t offset, size_t width) {
    const auto bytes = opcode.As<uint64_t>(offset);
    return width < sizeof bytes ? bytes & ((uint64_t{1} << 8 * width) - 1) : bytes;
}

uint64_t ReadNumericField(IfrOpcode opcode, NumericField field) {
    if (!opcode.Is(Numeric)) return 0;
    const size_t width = IfrStorageWidth(opcode);
    return ReadNumber(opcode, sizeof(efi::IfrNumeric) + static_cast<size_t>(field) * width, width);
}

/// The scopes that are open at `position`, from `outermost` inwards; none when that one closes earlier.
std::vector<IfrOpcode> ScopesAround(IfrOpcode outermost, IfrOpcode position) {
    std::vector<IfrOpcode> open;
    for (IfrOpcode opcode = outermost; opcode; opcode = opcode.Next()) {
        if (opcode == position) return open;
        if (opcode.HasScope()) open.push_back(opcode);
        if (opcode.Is(End)) open.pop_back();
        if (open.empty()) break;
    }
    return {};
}

}  // namespace

bool IfrIsQuestion(IfrOpcode opcode) {
    return opcode.Is(OneOf, Checkbox, Numeric, Password, Action, Ref, Date, Time, String, OrderedList);
}

StringId IfrPromptToken(IfrOpcode opcode) {
    return IfrIsQuestion(opcode) || opcode.Is(ResetButton) ? opcode.As<efi::IfrStatement>().prompt : 0;
}

StringId IfrHelpToken(IfrOpcode opcode) {
    return IfrIsQuestion(opcode) || opcode.Is(ResetButton, Text) ? opcode.As<efi::IfrStatement>().help : 0;
}

StringId IfrTitleToken(IfrOpcode opcode) {
    if (opcode.Is(FormSet)) return opcode.As<efi::IfrFormSet>().title;
    if (opcode.Is(Form)) return opcode.As<efi::IfrForm>().title;
    return opcode.Is(Subtitle) ? opcode.As<efi::IfrSubtitle>().prompt : 0;
}

uint64_t IfrMinimum(IfrOpcode opcode) {
    if (opcode.Is(Password)) return opcode.As<efi::IfrPassword>().minSize;
    if (opcode.Is(String)) return opcode.As<efi::IfrString>().minSize;
    return ReadNumericField(opcode, NumericField::Minimum);
}

uint64_t IfrMaximum(IfrOpcode opcode) {
    if (opcode.Is(Password)) return opcode.As<efi::IfrPassword>().maxSize;
    if (opcode.Is(String)) return opcode.As<efi::IfrString>().maxSize;
    return ReadNumericField(opcode, NumericField::Maximum);
}

uint64_t IfrStep(IfrOpcode opcode) { return ReadNumericField(opcode, NumericField::Step); }

size_t IfrStorageWidth(IfrOpcode opcode) {
    switch (opcode.Op()) {
        case OneOf:
        case Numeric:
            return size_t{1} << (opcode.As<efi::IfrNumeric>().flags & efi::kIfrNumericSizeMask);
        case Checkbox:
            return sizeof(uint8_t);
        case Password:
        case String:
            return IfrMaximum(opcode) * sizeof(char16_t);
        case Date:
            return sizeof(efi::IfrDateValue);
        case Time:
            return sizeof(efi::IfrTimeValue);
        default:
            return 0;
    }
}

size_t IfrValueWidth(IfrOpcode opcode) {
    if (!opcode.Is(OrderedList)) return IfrStorageWidth(opcode);
    return opcode.As<efi::IfrOrderedList>().maxContainers * IfrOptionWidth(opcode.FindInScope(OneOfOption));
}

size_t IfrOptionWidth(IfrOpcode option) {
    const efi::IfrType type = option.As<efi::IfrOneOfOption>().type;
    return type <= efi::IfrType::Uint64 ? size_t{1} << static_cast<int>(type) : 1;
}

uint64_t IfrOptionValue(IfrOpcode option) {
    return ReadNumber(option, sizeof(efi::IfrOneOfOption), IfrOptionWidth(option));
}

std::optional<uint16_t> IfrSuppressIfValue(IfrOpcode suppressIf, IfrOpcode position) {
    if (!suppressIf.Is(SuppressIf)) return std::nullopt;
    IfrOpcode innermost;
    for (const IfrOpcode scope : ScopesAround(suppressIf, position)) {
        if (scope.Is(SuppressIf)) innermost = scope;
    }
    const IfrOpcode test = innermost.FindInScope(EqIdVal);
    if (!test) return std::nullopt;
    return uint16_t{test.As<efi::IfrEqIdVal>().value};
}

}  // namespace ovani
