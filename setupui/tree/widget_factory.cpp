#include "setupui/tree/widget_factory.h"

#include "gui/charts/dial_gauge.h"
#include "gui/charts/fan_curve_editor.h"
#include "gui/charts/line_graph.h"
#include "gui/containers/animated_page_container.h"
#include "gui/containers/column_container.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/grid_container.h"
#include "gui/containers/horizontal_list.h"
#include "gui/containers/setup_page_container.h"
#include "gui/containers/slide_panel.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "gui/controls/busy_spinner.h"
#include "gui/controls/button.h"
#include "gui/controls/clock_widget.h"
#include "gui/controls/date_time_editor.h"
#include "gui/controls/drop_down.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image_button.h"
#include "gui/controls/label.h"
#include "gui/controls/option_list.h"
#include "gui/controls/option_row.h"
#include "gui/controls/picture.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/shape_control.h"
#include "gui/controls/shortcut_item.h"
#include "gui/controls/state_image.h"
#include "gui/controls/toggle_switch.h"
#include "gui/core/gui_root.h"

namespace ovani {
namespace {

template <typename Widget>
CView* Make(CView& parent) {
    return CreateWidget<Widget>(&parent)->GetView();
}

CView* MakePlainView(CView& parent) {
    CView* view = CView::Create(&parent);
    view->SetSize(GetGuiRoot().ScreenWidth(), GetGuiRoot().ScreenHeight());
    return view;
}

struct WidgetClass {
    GuiControlType type;
    CView* (*make)(CView& parent);
};

constexpr WidgetClass kWidgetClasses[] = {
    {GuiControlType::Label, Make<CLabel>},
    {GuiControlType::Button, Make<CButton>},
    {GuiControlType::ToggleSwitch, Make<CToggleSwitch>},
    {GuiControlType::OptionList, Make<COptionList>},
    {GuiControlType::StateImage, Make<CStateImage>},
    {GuiControlType::EditBox, Make<CEditBox>},
    {GuiControlType::PlainView, MakePlainView},
    {GuiControlType::DropDown, Make<CDropDown>},
    {GuiControlType::DialGauge, Make<CDialGauge>},
    {GuiControlType::DateEditor, Make<CDateEditor>},
    {GuiControlType::TimeEditor, Make<CTimeEditor>},
    {GuiControlType::ProgressBar, Make<CProgressBar>},
    {GuiControlType::OptionRow, Make<COptionRow>},
    {GuiControlType::Clock, Make<CClockWidget>},
    {GuiControlType::LineGraph, Make<CLineGraph>},
    {GuiControlType::CenteredText, Make<CCenteredText>},
    {GuiControlType::Shape, Make<CShapeControl>},
    {GuiControlType::BusySpinner, Make<CBusySpinner>},
    {GuiControlType::Picture, Make<CPicture>},
    {GuiControlType::ImageButton, Make<CImageButton>},
    {GuiControlType::ShortcutItem, Make<CShortcutItem>},
    {GuiControlType::Page, Make<CPageContainer>},
    {GuiControlType::VerticalList, Make<CVerticalListContainer>},
    {GuiControlType::HorizontalList, Make<CHorizontalListContainer>},
    {GuiControlType::Flow, Make<CFlowContainer>},
    {GuiControlType::SlidePanel, Make<CSlidePanel>},
    {GuiControlType::Columns, Make<CColumnContainer>},
    {GuiControlType::Grid, Make<CGridContainer>},
    {GuiControlType::TreeNode, Make<CTreeNodeContainer>},
    {GuiControlType::FanCurveEditor, Make<CFanCurveEditor>},
    {GuiControlType::AnimatedPage, Make<CAnimatedPageContainer>},
    {GuiControlType::SetupPage, Make<COvaniSetupPageContainer>},
};

}  // namespace

CView* CreateNodeWidget(GuiControlType type, CView& parent) {
    for (const WidgetClass& widgetClass : kWidgetClasses) {
        if (widgetClass.type == type) return widgetClass.make(parent);
    }
    return nullptr;
}

}  // namespace ovani
