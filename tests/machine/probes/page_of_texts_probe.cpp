// A driver whose one form holds 2,000 texts and nothing that takes the focus, as a read-only status page would. It
// opens the setup over that form, and says when the setup has returned.
#include "board/forms/builder/formset_builder.h"
#include "board/forms/form_driver.h"
#include "platform/libc/image.h"
#include "tests/machine/probes/own_forms.h"

namespace ovani {
namespace {

constexpr Guid kFormsetGuid = MakeGuid("5B0E7A3C-64D2-4F19-A8C5-E93172B6D04F");
constexpr size_t kLines = 2000;

enum Text : StringId { kLanguage = 1, kTitle, kHelp, kFirst, kMiddle, kLast };

class TextsDriver final : public FormsWithoutCallbacks {
public:
    Status Install() {
        board::FormsetBuilder forms(kFormsetGuid, {kTitle, kHelp});
        forms.Form(1, kTitle, [&] {
            forms.Text({kFirst, kHelp});
            for (size_t line = 2; line < kLines; ++line) forms.Text({kMiddle, kHelp});
            forms.Text({kLast, kHelp});
        });
        board::BuiltFormset built = forms.Build();
        if (!built.error.empty()) return Status::Aborted;
        constexpr std::u16string_view kTexts[] = {u"English",    u"Texts",          u"A line of the status page.",
                                                  u"First Line", u"A Line of Text", u"Last Line"};
        return FormDriver::Install(board::MakePackageList(kFormsetGuid, built.package, EnglishStrings(kTexts)), {});
    }
};

TextsDriver driver;

}  // namespace

Status ImageMain() { return RunOverOwnForms(driver, kFormsetGuid); }

}  // namespace ovani
