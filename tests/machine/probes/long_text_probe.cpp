// A driver whose form has a condition that asks for more memory than the machine has: a string of its own of 30,000
// characters, MID, then DUP after DUP. It opens the setup over that form, and says when the setup has returned.
#include "board/forms/builder/formset_builder.h"
#include "board/forms/form_driver.h"
#include "platform/libc/image.h"
#include "platform/uefi/runtime_services.h"
#include "tests/machine/probes/own_forms.h"

namespace ovani {
namespace {

using efi::IfrOp;

constexpr Guid kFormsetGuid = MakeGuid("3C85E1D2-0A4F-4B7E-9E61-52D7F0A8B394");
constexpr efi::FormId kForm = 1;
constexpr uint16_t kLongLength = 30000;
constexpr size_t kDuplicates = 20000;

enum Text : StringId { kLanguage = 1, kTitle, kHelp, kShown, kBehindCondition, kLong };

struct LongTextSettings {
    static constexpr char16_t kName[] = u"LongTextSettings";
    static constexpr Guid kGuid = kFormsetGuid;
    static constexpr uint32_t kAttributes = efi::kVariableNvBs;

    uint8_t shown;
    uint8_t behindCondition;
};

board::IfrNode Node(IfrOp op, ByteSpan fields = {}) {
    return {.op = op, .fields = Bytes(fields.begin(), fields.end())};
}

board::Expression LongCondition() {
    board::Expression condition{Node(IfrOp::StringRef1, BytesOf(StringId{kLong})), Node(IfrOp::Zero),
                                Node(IfrOp::Uint16, BytesOf(kLongLength)), Node(IfrOp::Mid)};
    condition.insert(condition.end(), kDuplicates, Node(IfrOp::Dup));
    return condition;
}

class LongTextDriver final : public FormsWithoutCallbacks {
public:
    Status Install() {
        board::FormsetBuilder forms(kFormsetGuid, {kTitle, kHelp});
        auto& settings = forms.Declare<LongTextSettings>({.route = board::Route::ConfigAccess});
        forms.Form(kForm, kTitle, [&] {
            forms.Checkbox(settings.shown, {kShown, kHelp}, true);
            forms.SuppressIf(LongCondition(), [&] {
                forms.Checkbox(settings.behindCondition, {kBehindCondition, kHelp}, false);
            });
        });
        board::BuiltFormset built = forms.Build();
        if (!built.error.empty()) return Status::Aborted;
        const std::u16string longText(kLongLength, u'x');
        const std::u16string_view texts[] = {u"English",
                                             u"Long Text",
                                             u"A setting of the long-text driver.",
                                             u"Always Shown",
                                             u"Behind the Long Condition",
                                             longText};
        const Bytes list = board::MakePackageList(kFormsetGuid, built.package, EnglishStrings(texts));
        return FormDriver::Install(list, std::move(built.variables));
    }
};

LongTextDriver driver;

}  // namespace

Status ImageMain() { return RunOverOwnForms(driver, kFormsetGuid); }

}  // namespace ovani
