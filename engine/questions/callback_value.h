// The typed value that a driver's callback receives and may change.
#pragma once

#include <optional>

#include "engine/forms/records.h"
#include "engine/questions/scratch_string.h"

namespace ovani {

class CallbackValue {
public:
    /// The type in which a question's value is passed; none for an opcode that gets no callback.
    static std::optional<efi::IfrType> TypeOf(IfrOpcode opcode);

    /// `field` holds the question's bytes. For a string those are the text, which the driver gets by string id.
    CallbackValue(efi::HiiHandle formset, efi::IfrType type, ByteSpan field);

    efi::IfrType Type() const { return type_; }
    void* Data() { return data_.data(); }
    /// The question's bytes as the value stands now.
    Bytes Field() const;

private:
    efi::HiiHandle formset_;
    efi::IfrType type_;
    size_t width_;
    Bytes data_;
    std::optional<ScratchString> text_;
};

}  // namespace ovani
