#include "engine/text_setup/control_registry.h"

#include "engine/text_setup/kinds/date_time_controls.h"
#include "engine/text_setup/kinds/menu_bar.h"
#include "engine/text_setup/kinds/numeric_control.h"
#include "engine/text_setup/kinds/plain_controls.h"
#include "engine/text_setup/kinds/selection_controls.h"
#include "engine/text_setup/kinds/text_entry_controls.h"
#include "engine/ui/memo.h"

namespace ovani {
namespace {

template <typename Control>
SetupControlClass Make(bool reports) {
    return {std::make_unique<Control>(), reports};
}

}  // namespace

SetupControlClass CreateSetupControl(ControlType type) {
    switch (type) {
        case ControlType::MenuBar:
            return Make<MenuBar>(true);
        case ControlType::Ref:
            return Make<SubmenuControl>(true);
        case ControlType::Label:
            return Make<LabelControl>(true);
        case ControlType::Text:
            return Make<TextControl>(false);
        case ControlType::String:
            return Make<StringControl>(true);
        case ControlType::Date:
            return Make<DateControl>(false);
        case ControlType::Time:
            return Make<TimeControl>(false);
        case ControlType::OneOf:
        case ControlType::Checkbox:
        case ControlType::BoardCheckbox:
            return Make<PopupSelection>(true);
        case ControlType::Subtitle:
            return Make<UiMemo>(false);
        case ControlType::Numeric:
            return Make<NumericControl>(true);
        case ControlType::OrderedList:
            return Make<OrderedList>(true);
        case ControlType::Password:
            return Make<PasswordControl>(true);
        case ControlType::Action:
            return Make<ActionControl>(true);
        case ControlType::ResetButton:
            return Make<ResetButton>(true);
        default:
            return {};
    }
}

}  // namespace ovani
