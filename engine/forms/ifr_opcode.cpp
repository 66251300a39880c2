#include "engine/forms/ifr_opcode.h"

namespace ovani {

IfrOpcode::IfrOpcode(ByteSpan stream) {
    const auto header = ReadAt<efi::IfrHeader>(stream);
    if (!header) return;
    const size_t length = header->lengthAndScope & efi::kIfrLengthMask;
    if (length >= sizeof(efi::IfrHeader) && length <= stream.size()) stream_ = stream;
}

IfrOpcode IfrOpcode::ScopeEnd() const {
    if (!HasScope()) return *this;
    size_t depth = 1;
    for (IfrOpcode opcode = Next(); opcode; opcode = opcode.Next()) {
        if (opcode.Is(efi::IfrOp::End) && --depth == 0) return opcode;
        if (opcode.HasScope()) ++depth;
    }
    return {};
}

IfrOpcode::Range IfrOpcode::Scope() const { return HasScope() ? Range(Next(), ScopeEnd()) : Range({}, {}); }

IfrOpcode IfrOpcode::FindInScope(efi::IfrOp op) const {
    for (const IfrOpcode opcode : Scope()) {
        if (opcode.Is(op)) return opcode;
    }
    return {};
}

}  // namespace ovani
