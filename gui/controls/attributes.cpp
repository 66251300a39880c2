#include "gui/controls/attributes.h"

#include "platform/base/debug.h"

namespace ovani {

AttributeNode AttributeNode::Scaled(float horizontal, float vertical) const {
    const auto times = [this](float factor) {
        return AttributeNode(code_, static_cast<int>(static_cast<float>(Number()) * factor));
    };
    switch (code_) {
        case Attribute::X:
        case Attribute::Width:
        case Attribute::MarginX:
        case Attribute::TextX:
        case Attribute::TextRightInset:
        case Attribute::IconSize:
        case Attribute::ButtonWidth:
        case Attribute::ChartWidth:
        case Attribute::ChartHeight:
        case Attribute::ChartOriginX:
        case Attribute::ChartOriginY:
        case Attribute::FixedHeight:
        case Attribute::CenteredTextX:
        case Attribute::CenteredTextY:
        case Attribute::DropButtonWidth:
        case Attribute::FieldWidth:
            return times(horizontal);
        case Attribute::Y:
        case Attribute::Height:
        case Attribute::MarginY:
        case Attribute::FontSize:
        case Attribute::DropButtonHeight:
        case Attribute::FieldHeight:
            return times(vertical);
        default:
            return *this;
    }
}

void AttributeNode::ValueHasTheWrongTypeForThisAttribute(Attribute code) {
    DebugPrint("Attribute %u was given a value of the wrong type\n", code);
}

}  // namespace ovani
