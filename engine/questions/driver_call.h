// Marks the time during which another driver's code runs on the engine's behalf. Only then is `BrowserCallback`
// served, and only outside it may the tables change.
#pragma once

#include <optional>

#include "platform/uefi/types.h"

namespace ovani {

/// Calls nest: the innermost one is the context of `BrowserCallback`.
class DriverCall {
public:
    explicit DriverCall(efi::HiiHandle handle = nullptr, std::optional<uint32_t> variable = std::nullopt)
        : handle_(handle), variable_(variable), outer_(current_) {
        current_ = this;
    }
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;
    ~DriverCall() { current_ = outer_; }

    static const DriverCall* Current() { return current_; }

    efi::HiiHandle Handle() const { return handle_; }
    /// The variable of the question that the call is about.
    std::optional<uint32_t> Variable() const { return variable_; }

private:
    static inline const DriverCall* current_ = nullptr;

    efi::HiiHandle handle_;
    std::optional<uint32_t> variable_;
    const DriverCall* outer_;
};

inline bool InsideCallback() { return DriverCall::Current() != nullptr; }

}  // namespace ovani
