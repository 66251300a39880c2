// The options that a question offers at this moment: those that no true SUPPRESS_IF hides.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/forms/records.h"

namespace ovani {

struct QuestionOption {
    StringId text;
    uint64_t value;

    bool operator==(const QuestionOption&) const = default;
};

struct QuestionOptions {
    efi::HiiHandle handle = nullptr;  // of the options' strings
    std::vector<QuestionOption> options;
    bool hasCallback = false;
    uint16_t questionId = 0;  // set only with hasCallback
};

/// A checkbox offers the engine's "Disabled" and "Enabled".
QuestionOptions IfrOptionList(const ControlRecord& control);
std::vector<QuestionOption> CollectLiveOptions(const ControlRecord& control);

struct OptionType {
    efi::IfrType type = efi::IfrType::Uint8;
    size_t width = 1;
};
OptionType FirstOptionType(const ControlRecord& control);

}  // namespace ovani
