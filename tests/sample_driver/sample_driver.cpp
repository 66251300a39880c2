#include "tests/sample_driver/sample_driver.h"

#include "board/forms/builder/formset_builder.h"
#include "platform/base/pool.h"
#include "platform/base/protocols.h"
#include "platform/base/strings.h"
#include "platform/uefi/form_browser.h"
#include "tests/sample_driver/strings/sample.h"

namespace ovani::test {

ByteSpan SampleStrings();

namespace {

using board::Route;

constexpr Guid kNamedValuesGuid = MakeGuid("64E2A90D-57C1-4D3E-8F76-B0D1935C2A48");
constexpr efi::FormId kMainForm = 1;
constexpr efi::FormId kMappedForm = 2;

board::BuiltFormset BuildForms() {
    board::FormsetBuilder forms(kSampleFormsetGuid, {str::kTitle, str::kTitleHelp});
    auto& adapter = forms.Declare<SampleAdapter>({.route = Route::ConfigAccess});
    auto& link = forms.Declare<SampleLink>();
    auto& named = forms.Declare<uint8_t>({.guid = kNamedValuesGuid, .route = Route::NameValue});
    auto& color = forms.NamedValue<uint8_t>(named, str::kColorName);
    auto& owner = forms.NamedValue<char16_t[8]>(named, str::kOwnerName);

    forms.Form(kMainForm, str::kTitle, [&] {
        forms.OneOf(adapter.mode, {str::kMode, str::kHelp}, 1, {{str::kOff, 0}, {str::kSlow, 1}, {str::kFast, 2}})
            .Callback(SampleQuestion::Mode);
        forms.Checkbox(adapter.enabled, {str::kEnabled, str::kHelp}, true);
        forms.Numeric(adapter.level, {str::kLevel, str::kHelp}, 50, {10, 200})
            .Callback(SampleQuestion::Level)
            .InconsistentIf(board::Exceeds(adapter.level, adapter.limit), str::kLevelTooHigh);
        forms.Numeric(adapter.limit, {str::kLimit, str::kHelp}, 100, {10, 200});
        forms.String(adapter.label, {str::kLabel, str::kHelp}, str::kDefaultLabel, u"first")
            .Callback(SampleQuestion::Label);
        forms.Numeric(link.speed, {str::kSpeed, str::kHelp}, 1000, {10, 100'000});
        forms.Numeric(link.errors, {str::kErrors, str::kHelp}, board::kNoDefault, {0, 100'000})
            .RefreshOn(kSampleRefreshGroup);
        forms.Numeric(color, {str::kColor, str::kHelp}, 2, {0, 7});
        forms.String(owner, {str::kOwner, str::kHelp}, str::kDefaultOwner, u"nobody");
        forms.Action({str::kApply, str::kHelp}).Callback(SampleQuestion::Apply);
        forms.Link({str::kMapped, str::kHelp}, kMappedForm);
        forms.Password(adapter.secret, {str::kSecret, str::kHelp}, 4).Callback(SampleQuestion::Secret);
    });
    forms.FormMap(kMappedForm, str::kMapped, [&] {
        forms.Numeric(adapter.channel, {str::kChannel, str::kHelp}, 6, {1, 13});
    });
    return forms.Build();
}

/// What follows the header of a configuration string, up to the next '&'.
std::u16string_view FirstElement(std::u16string_view configuration) {
    const size_t path = configuration.find(u"&PATH=");
    const size_t start = path == configuration.npos ? path : configuration.find(u'&', path + 1);
    if (start == configuration.npos) return {};
    configuration.remove_prefix(start + 1);
    return configuration.substr(0, configuration.find(u'&'));
}

}  // namespace

Status SampleDriver::Install() {
    board::BuiltFormset forms = BuildForms();
    if (!forms.error.empty()) return Status::Aborted;
    const Bytes list = board::MakePackageList(kSampleFormsetGuid, forms.package, SampleStrings());
    return FormDriver::Install(list, std::move(forms.variables));
}

Status SampleDriver::SendForm() {
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    if (!browser) return Status::NotFound;
    const efi::HiiHandle forms = Forms();
    return browser->SendForm(browser, &forms, 1, &kSampleFormsetGuid, 0, nullptr, nullptr);
}

void SampleDriver::On(SampleQuestion question, efi::BrowserAction action, Answer answer) {
    answers_[{question, action}] = std::move(answer);
}

Status SampleDriver::Callback(const board::CallbackRequest& request) {
    const auto question = static_cast<SampleQuestion>(request.question);
    calls.push_back({request.action, question});
    if (const auto answer = answers_.find({question, request.action}); answer != answers_.end())
        return answer->second(request);
    const bool isEdit = request.action == efi::BrowserAction::Changing || request.action == efi::BrowserAction::Changed;
    return isEdit ? Status::Success : Status::Unsupported;
}

Status SampleDriver::ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results) {
    const auto value = namedValues.find(std::u16string(FirstElement(ViewOf(request))));
    if (value == namedValues.end()) return FormDriver::ExtractConfig(request, progress, results);
    *progress = request + ViewOf(request).size();
    *results = CopyToPool(request + (u'=' + value->second));
    return *results ? Status::Success : Status::OutOfResources;
}

Status SampleDriver::RouteConfig(const char16_t* configuration, const char16_t** progress) {
    const std::u16string_view element = FirstElement(ViewOf(configuration));
    const size_t equals = element.find(u'=');
    const auto value = namedValues.find(std::u16string(element.substr(0, equals)));
    if (value == namedValues.end() || equals == element.npos) return FormDriver::RouteConfig(configuration, progress);
    value->second = element.substr(equals + 1);
    *progress = configuration + ViewOf(configuration).size();
    return Status::Success;
}

}  // namespace ovani::test
