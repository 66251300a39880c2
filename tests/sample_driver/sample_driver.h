// A form driver such as an add-in card would bring, which the setup data knows nothing of. It has a store of each
// kind and a form map, answers callbacks as the test tells it to, and can call SendForm.
#pragma once

#include <functional>
#include <map>

#include "board/forms/form_driver.h"
#include "platform/uefi/runtime_services.h"

namespace ovani::test {

inline constexpr Guid kSampleFormsetGuid = MakeGuid("64E2A90B-57C1-4D3E-8F76-B0D1935C2A48");
/// Signalling this group makes the browser read `SampleLink::errors` again.
inline constexpr Guid kSampleRefreshGroup = MakeGuid("64E2A90C-57C1-4D3E-8F76-B0D1935C2A48");

/// The buffer store.
struct SampleAdapter {
    static constexpr char16_t kName[] = u"SampleAdapter";
    static constexpr Guid kGuid = kSampleFormsetGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;

    uint8_t mode;
    uint8_t enabled;
    uint16_t level;
    uint16_t limit;
    char16_t label[8];
    uint16_t channel;
    char16_t secret[9];
};

/// The EFI variable store.
struct SampleLink {
    static constexpr char16_t kName[] = u"SampleLink";
    static constexpr Guid kGuid = kSampleFormsetGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;

    uint32_t speed;
    uint32_t errors;
};

/// The questions with a callback.
enum class SampleQuestion : efi::QuestionId { Mode = 1, Level, Label, Apply, Secret };

class SampleDriver final : public board::FormDriver {
public:
    using Answer = std::function<Status(const board::CallbackRequest&)>;

    struct Call {
        efi::BrowserAction action;
        SampleQuestion question;
        bool operator==(const Call&) const = default;
    };

    [[nodiscard]] Status Install();
    /// Shows the driver's forms, and only those.
    Status SendForm();
    using FormDriver::EditInBrowser;

    /// Without an answer for its question and action, CHANGING and CHANGED succeed and all else is unsupported.
    void On(SampleQuestion question, efi::BrowserAction action, Answer answer);
    std::vector<Call> calls;
    /// The name/value store, as the digits of configuration strings.
    std::map<std::u16string, std::u16string> namedValues{{u"Color", u"02"}, {u"Owner", u"006e006f0062006f00640079"}};

private:
    Status Callback(const board::CallbackRequest& request) override;
    Status ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) override;
    Status RouteConfig(const char16_t* configuration, const char16_t** progress) override;

    std::map<std::pair<SampleQuestion, efi::BrowserAction>, Answer> answers_;
};

}  // namespace ovani::test
