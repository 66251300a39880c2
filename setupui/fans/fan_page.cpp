#include "setupui/fans/fan_page.h"

#include <array>

#include "gui/charts/fan_curve_editor.h"
#include "gui/containers/page_container.h"
#include "include/protocols/fan_controller.h"
#include "platform/base/protocols.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/advanced/frame.h"
#include "setupui/board/fan_tuning.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/advanced_mode.h"
#include "strings/easy_mode.h"
#include "strings/fan_page.h"

namespace ovani {
namespace {

using enum Attribute;
using Type = GuiControlType;

enum : NodeId {
    kFanColumn = 1,
    kModeSwitchFrame,
    kModeSwitch,
    kChartArea,
    kFirstProfileButton,
    kFanOffSwitch = kFirstProfileButton + 5,
    kFanOffLabel,
    kUndo,
    kApply,
    kChartBright,
    kChartDim,
    kFirstFanButton,
};

struct FanEntry {
    efi::StringId name;
    bool fanOffAvailable;
};
constexpr std::array<FanEntry, kFanCount> kFanList = {{
    {str::kCpuFanName, false},
    {str::kChassis1FanName, true},
    {str::kChassis2FanName, true},
}};

// The buttons in the order of the bar, and the profile of each.
constexpr std::array<FanProfile, 5> kProfileBar = {FanProfile::Standard, FanProfile::Silent, FanProfile::Turbo,
                                                   FanProfile::FullSpeed, FanProfile::Manual};
constexpr efi::StringId kProfileNames[] = {str::kProfileStandard, str::kProfileSilent, str::kProfileTurbo,
                                           str::kProfileFullSpeed, str::kProfileManual};

constexpr int kChartInset = 10;
constexpr Box kEditorBox{.width = 515, .height = 266};
constexpr auto kPointImage = ImageSource::FromPackage(1027);
constexpr auto kActivePointImage = ImageSource::FromPackage(1028);
constexpr auto kDimPointImage = ImageSource::FromPackage(1029);
// The fan-off box: empty while the fan keeps turning, ticked when it may stop; each also when focused.
constexpr auto kFanOnImage = ImageSource::FromPackage(273);
constexpr auto kFanOnFocusedImage = ImageSource::FromPackage(274);
constexpr auto kFanOffImage = ImageSource::FromPackage(275);
constexpr auto kFanOffFocusedImage = ImageSource::FromPackage(276);

struct FanPageState {
    WeakNode page;
    PagePlace before;
    std::array<WeakNode, kFanCount> editors{};
    size_t current = 0;
};
FanPageState fanPage;

ItemNode& Page() { return *fanPage.page; }
ItemNode& Row(NodeId id) { return *FindNodeById(Page(), id); }
CFanCurveEditor* Editor(size_t fan) {
    return fanPage.editors[fan] ? fanPage.editors[fan]->WidgetAs<CFanCurveEditor>() : nullptr;
}
CFanCurveEditor* CurrentEditor() { return Editor(fanPage.current); }

void OnProfileButton(BoardItem& button);
void OnModeToggle(BoardItem& toggle);
void OnFanOffToggle(BoardItem& toggle);
void OnFanUndo();
void OnFanApply();
void OnOptimizeAll();
void OnFanPageExit();

class FanPageRoot final : public BoardItem {
public:
    using BoardItem::BoardItem;
    bool OnBack() override {
        OnFanPageExit();
        return true;
    }
};

/// While a fan button holds the focus, the controls of the shown fan are dimmed: they stand for the fan that is chosen.
class FanButton final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue&) override;
    void OnFocus(bool gained) override;
};

/// A release after a drag: Undo and Apply follow whether the manual curve differs from the one applied.
class CurveItem final : public BoardItem {
public:
    using BoardItem::BoardItem;
    void OnActivate(const GuiValue&) override;
};

constexpr Style kBarButton{&theme::kButton, {{FontSize, theme::kBodySize}}};

constexpr PageRow kRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .item = MakeItem<FanPageRoot>},
    {.control = Type::StateImage, .box = kFullScreen, .style = {nullptr, {{BackgroundColor, theme::kBlack}}}},
    {.control = Type::StateImage, .box = {0, 94, kDesignWidth, 610}, .style = {&theme::kPanelArea}},
    {.id = kChartBright,
     .control = Type::StateImage,
     .box = {304, 233, 546, 289},
     .style = {nullptr, {{Image, ImageSource::FromPackage(1031)}}}},
    {.id = kChartDim,
     .control = Type::StateImage,
     .box = {304, 233, 546, 289},
     .style = {nullptr, {{Image, ImageSource::FromPackage(1032)}}}},
    {.control = Type::Label, .box = {130, 100, 300}, .style = {&theme::kTitle}, .text = str::kFanPageTitle},
    {.control = Type::Label, .box = {130, 128, 761}, .style = {&theme::kNote}, .text = str::kFanPageHelp},
    {.control = Type::Button,
     .box = {133, 239, 128, 30},
     .style = {&theme::kButton},
     .text = str::kOptimizeAll,
     .handler = OnOptimizeAll},
    {.control = Type::StateImage, .box = {133, 278, 128, 1}, .style = {&theme::kRuleLine}},
    {.id = kFanColumn, .control = Type::VerticalList, .box = {133, 284, 128, 290}},
    {.control = Type::StateImage, .box = {269, 230, 1, 390}, .style = {&theme::kRuleLine}},
    {.id = kModeSwitchFrame, .control = Type::Page, .box = {331, 197, 496, 37}},
    {.id = kModeSwitch,
     .parent = kModeSwitchFrame,
     .control = Type::ToggleSwitch,
     .box = {303, 6, 188, 25},
     .style = {&theme::kSwitch, {{Attribute::SwitchLabels, SwitchLabels::PwmDc}}},
     .valueType = GuiValueType::Flag,
     .handler = OnModeToggle},
    {.id = kChartArea, .control = Type::Page, .box = {325, 244, 515, 266}},
    {.id = kFirstProfileButton,
     .control = Type::Button,
     .box = {289, 566, 80, 40},
     .style = {&kBarButton},
     .text = kProfileNames[0],
     .handler = OnProfileButton,
     .tag = 0},
    {.id = kFirstProfileButton + 1,
     .control = Type::Button,
     .box = {372, 566, 80, 40},
     .style = {&kBarButton},
     .text = kProfileNames[1],
     .handler = OnProfileButton,
     .tag = 1},
    {.id = kFirstProfileButton + 2,
     .control = Type::Button,
     .box = {457, 566, 80, 40},
     .style = {&kBarButton},
     .text = kProfileNames[2],
     .handler = OnProfileButton,
     .tag = 2},
    {.id = kFirstProfileButton + 3,
     .control = Type::Button,
     .box = {542, 566, 80, 40},
     .style = {&kBarButton},
     .text = kProfileNames[3],
     .handler = OnProfileButton,
     .tag = 3},
    {.id = kFirstProfileButton + 4,
     .control = Type::Button,
     .box = {627, 566, 80, 40},
     .style = {&kBarButton},
     .text = kProfileNames[4],
     .handler = OnProfileButton,
     .tag = 4},
    {.id = kFanOffSwitch,
     .control = Type::ImageButton,
     .box = {761, 577, 18, 18},
     .style = {nullptr, {{Image, kFanOnImage}, {FocusedImage, kFanOnFocusedImage}, {HoverImage, kFanOnFocusedImage}}},
     .handler = OnFanOffToggle},
    {.id = kFanOffLabel,
     .control = Type::Label,
     .box = {789, 576, 120},
     .style = {&theme::kBodyText},
     .text = str::kFanOff},
    {.id = kUndo,
     .control = Type::Button,
     .box = {303, 640, 130, 35},
     .style = {&theme::kButton},
     .text = str::kFanUndo,
     .handler = OnFanUndo},
    {.id = kApply,
     .control = Type::Button,
     .box = {627, 640, 130, 35},
     .style = {&theme::kButton},
     .text = str::kFanApply,
     .handler = OnFanApply},
    {.control = Type::Button,
     .box = {765, 640, 130, 35},
     .style = {&theme::kButton},
     .text = str::kExitButton,
     .handler = OnFanPageExit},
};

ItemNode& ProfileButton(FanProfile profile) {
    for (size_t i = 0; i < kProfileBar.size(); ++i) {
        if (kProfileBar[i] == profile) return Row(static_cast<NodeId>(kFirstProfileButton + i));
    }
    return Row(kFirstProfileButton);
}

/// The profile that the fan runs has an accent frame and text; the focus, an accent fill, stays told apart from it.
void MarkProfile(FanProfile profile) {
    for (size_t i = 0; i < kProfileBar.size(); ++i) {
        ItemNode& button = Row(static_cast<NodeId>(kFirstProfileButton + i));
        const bool chosen = kProfileBar[i] == profile;
        AppendAttribute(button.attributes, {BorderColor, chosen ? theme::kAccent : theme::kOutline});
        AppendAttribute(button.attributes, {HoverBorderColor, chosen ? theme::kAccent : theme::kText});
        AppendAttribute(button.attributes, {TextColor, chosen ? theme::kAccent : theme::kText});
        button.Raise(UpdateLevel::Rebuild);
    }
}

/// The fan whose curve is shown keeps its name lit while the focus is elsewhere.
void MarkFan(size_t current) {
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        ItemNode& button = Row(static_cast<NodeId>(kFirstFanButton + fan));
        AppendAttribute(button.attributes, {TextColor, fan == current ? theme::kAccent : theme::kText});
        button.Raise(UpdateLevel::Rebuild);
    }
}

void SetUndoApplyEnabled(bool enabled) {
    for (const NodeId id : {kUndo, kApply})
        Row(id).Board().SetState(enabled ? ControlState::Normal : ControlState::Disabled);
}

void ShowModeSwitch(const CFanCurveEditor& editor) {
    const bool fixed = editor.GetHeaderMode() == FanHeaderMode::Fixed;
    BoardItem& toggle = Row(kModeSwitch).Board();
    toggle.SetState(fixed ? ControlState::Hidden : ControlState::Normal);
    toggle.SetValue(editor.GetHeaderMode() == FanHeaderMode::Pwm ? 1 : 0);
}

/// The box shows whether the chassis fan may stop below its first point.
void ShowFanOff(bool off) {
    ItemNode& box = Row(kFanOffSwitch);
    box.Board().SetValue(off ? 1 : 0);
    const ImageSource& focused = off ? kFanOffFocusedImage : kFanOnFocusedImage;
    AppendAttribute(box.attributes, {Image, off ? kFanOffImage : kFanOnImage});
    AppendAttribute(box.attributes, {FocusedImage, focused});
    AppendAttribute(box.attributes, {HoverImage, focused});
    box.Raise(UpdateLevel::Rebuild);
}

void UpdateFanOffControls(bool available, FanProfile profile) {
    const ControlState state = !available                      ? ControlState::Hidden
                               : profile == FanProfile::Manual ? ControlState::Normal
                                                               : ControlState::Disabled;
    Row(kFanOffSwitch).Board().SetState(state);
    Row(kFanOffLabel).Board().SetState(state);
}

void ShowChartBackground(bool bright) {
    Row(kChartBright).Board().SetState(bright ? ControlState::Normal : ControlState::Hidden);
    Row(kChartDim).Board().SetState(bright ? ControlState::Hidden : ControlState::Normal);
}

// The middle points are the ones that the user drags.
void SetMiddlePointsDimmed(const ItemNode& editor, bool dimmed) {
    const auto& points = editor.Children();
    for (size_t point = 1; point + 1 < points.size(); ++point) points[point]->Board().SetDimmed(dimmed);
}

void SetFanControlsDimmed(bool dimmed) {
    ShowChartBackground(!dimmed);
    for (const NodeId id : {kModeSwitch, kUndo, kApply}) Row(id).Board().SetDimmed(dimmed);
    for (size_t i = 0; i < kProfileBar.size(); ++i)
        Row(static_cast<NodeId>(kFirstProfileButton + i)).Board().SetDimmed(dimmed);
    // Brightened in full whatever fan is shown, so that nothing stays dim for the next one.
    const CFanCurveEditor* editor = CurrentEditor();
    for (const NodeId id : {kFanOffSwitch, kFanOffLabel})
        Row(id).Board().SetDimmed(dimmed && kFanList[fanPage.current].fanOffAvailable);
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        const bool shown = fan == fanPage.current && editor && editor->GetCurveMode() == FanProfile::Manual;
        if (fanPage.editors[fan]) SetMiddlePointsDimmed(*fanPage.editors[fan], dimmed && shown);
    }
    SyncNodeWidgets(Page());
}

ovani::FanCurve ManualCurveOf(const CFanCurveEditor& editor) {
    return editor.GetChartScale().ChartPixelsToCurve(editor.GetCurveRecord().manual);
}

bool IsManualCurveChanged(const CFanCurveEditor& editor) {
    const FanChartScale scale = editor.GetChartScale();
    return scale.ChartPixelsToCurve(editor.GetCurvePoints()) != ManualCurveOf(editor);
}

void ShowCurrentFan() {
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        if (fanPage.editors[fan])
            fanPage.editors[fan]->Board().SetState(fan == fanPage.current ? ControlState::Normal
                                                                          : ControlState::Hidden);
    }
    SyncNodeWidgets(Page());
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    ShowModeSwitch(*editor);
    ShowFanOff(editor->GetFanOff());
    UpdateFanOffControls(kFanList[fanPage.current].fanOffAvailable && editor->GetHeaderMode() == FanHeaderMode::Dc,
                         editor->GetCurveMode());
    MarkProfile(editor->GetCurveMode());
    MarkFan(fanPage.current);
    SetUndoApplyEnabled(false);
    SyncNodeWidgets(Page());
}

/// Gives an editor the fan's record as it runs, in the editor's pixels, with the points on its manual curve.
void LoadEditor(size_t fan, bool raiseManualFloor) {
    CFanCurveEditor* editor = Editor(fan);
    const FanCurveRecord* live = LiveFanRecord(FanItemOf(fan));
    if (!editor || !live) return;
    FanCurveRecord record = *live;
    if (raiseManualFloor) {
        for (int32_t& t : record.manual.x) t = std::max(t, record.baseTemperature);
        for (int32_t& d : record.manual.y) d = std::max(d, record.minimumDuty);
        record.manual.y[kFanCurvePoints - 1] = 255;
    }
    const FanCurveRecord pixels = editor->GetChartScale().RecordToChartPixels(record);
    editor->SetCurveRecord(pixels);
    editor->SetCurveMode(record.profile);
    editor->SetCurvePoints(pixels.manual);
    editor->SaveCurvePoints();
}

void ApplyCurrentFan() {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    const ovani::FanCurve curve = editor->GetChartScale().ChartPixelsToCurve(editor->GetCurvePoints());
    ApplyFanSettings(FanItemOf(fanPage.current), editor->GetCurveMode(), curve, editor->GetHeaderMode(),
                     editor->GetFanOff());
}

void BuildFanPage() {
    fanPage.page = BuildPage(kRows);
    ItemNode& list = Row(kFanColumn);
    ItemNode& chartArea = Row(kChartArea);
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        AppendRow(list, {.id = static_cast<NodeId>(kFirstFanButton + fan),
                         .control = Type::Button,
                         .box = {.width = 128, .height = 29},
                         .style = {&theme::kFlatButton},
                         .text = kFanList[fan].name,
                         .tag = static_cast<uint32_t>(fan),
                         .item = MakeItem<FanButton>});
        ItemNode& editor = AppendRow(
            chartArea,
            {.control = Type::FanCurveEditor,
             .box = kEditorBox,
             .style = {nullptr,
                       {{ChartOriginX, kChartInset}, {ChartOriginY, kChartInset}, {LineColor, theme::kAccent}}},
             .tag = static_cast<uint32_t>(fan),
             .item = MakeItem<CurveItem>});
        for (size_t point = 0; point < kFanCurvePoints; ++point) {
            AppendRow(editor, {.control = Type::StateImage,
                               .box = {.width = 21, .height = 21},
                               .style = {nullptr,
                                         {{Image, kPointImage},
                                          {FocusedImage, kActivePointImage},
                                          {HoverImage, kActivePointImage},
                                          {DisabledImage, kDimPointImage}}}});
        }
        fanPage.editors[fan] = editor;
    }
    ShowChartBackground(true);
}

void OpenFanPage() {
    if (!IsShown(AdvancedFrame()) && !Features().isEasyModeShown()) return;
    fanPage.before = CurrentPlace();
    FreeItemTree(fanPage.page);
    InitFanTuning();
    BuildFanPage();
    ShowPage(fanPage.page);
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        LoadEditor(fan, false);
        if (CFanCurveEditor* editor = Editor(fan)) {
            const FanCurveRecord* live = LiveFanRecord(FanItemOf(fan));
            editor->SetHeaderMode(live->headerMode);
            editor->SetFanOff(live->fanOff);
        }
    }
    fanPage.current = 0;
    ShowCurrentFan();
    ShowPage(fanPage.page, &ProfileButton(CurrentEditor() ? CurrentEditor()->GetCurveMode() : FanProfile::Standard));
}

/// After a choice the focus goes to the profile that the shown fan runs, where the next choice is likely to be.
void FocusCurrentProfile() {
    if (const CFanCurveEditor* editor = CurrentEditor()) (void)FocusNode(ProfileButton(editor->GetCurveMode()));
}

void LeaveFanList() {
    Row(kApply).Board().SetState(ControlState::Normal);
    SetFanControlsDimmed(false);
}

void FanButton::OnActivate(const GuiValue&) {
    fanPage.current = Tag();
    ShowCurrentFan();
    FocusCurrentProfile();
    // The fan buttons were made anew for their marks, and the old one lost the focus without a word.
    LeaveFanList();
}

void FanButton::OnFocus(bool gained) {
    if (!fanPage.page) return;
    if (gained) return SetFanControlsDimmed(true);
    LeaveFanList();
}

void CurveItem::OnActivate(const GuiValue&) {
    if (const CFanCurveEditor* editor = CurrentEditor()) {
        SetUndoApplyEnabled(editor->GetCurveMode() == FanProfile::Manual && IsManualCurveChanged(*editor));
        SyncNodeWidgets(Page());
    }
}

void OnProfileButton(BoardItem& button) {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    const FanProfile profile = kProfileBar[button.Tag()];
    if (profile == FanProfile::Manual) {
        LoadFanDefaults(FanItemOf(fanPage.current), editor->GetHeaderMode());
        editor->SetCurvePoints(editor->GetCurveRecord().manual);
    }
    editor->SetCurveMode(profile);
    ShowFanOff(editor->GetFanOff());
    UpdateFanOffControls(kFanList[fanPage.current].fanOffAvailable && editor->GetHeaderMode() == FanHeaderMode::Dc,
                         profile);
    MarkProfile(profile);
    SetUndoApplyEnabled(profile == FanProfile::Manual && editor->IsModified() && IsManualCurveChanged(*editor));
    ApplyCurrentFan();
    SyncNodeWidgets(Page());
}

void OnModeToggle(BoardItem& toggle) {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    const FanHeaderMode mode = toggle.Value().Number() == 0 ? FanHeaderMode::Dc : FanHeaderMode::Pwm;
    if (mode == FanHeaderMode::Pwm) editor->SetFanOff(false);
    LoadFanDefaults(FanItemOf(fanPage.current), mode);
    editor->SetHeaderMode(mode);
    const FanProfile profile = editor->GetCurveMode();
    LoadEditor(fanPage.current, true);
    editor->SetCurveMode(profile);
    ShowFanOff(editor->GetFanOff());
    UpdateFanOffControls(kFanList[fanPage.current].fanOffAvailable && mode == FanHeaderMode::Dc, profile);
    OnFanApply();
}

void OnFanOffToggle(BoardItem& box) {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    const bool off = box.Value().Number() == 0;
    editor->SetFanOff(off);
    ShowFanOff(off);
    SetUndoApplyEnabled(true);
    SyncNodeWidgets(Page());
}

void OnFanApply() {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    if (editor->GetCurveMode() == FanProfile::Manual) editor->SaveCurvePoints();
    ApplyCurrentFan();
    FocusCurrentProfile();
    SetUndoApplyEnabled(false);
    SyncNodeWidgets(Page());
}

void OnFanUndo() {
    CFanCurveEditor* editor = CurrentEditor();
    if (!editor) return;
    if (editor->GetCurveMode() == FanProfile::Manual) editor->RestoreCurvePoints();
    FocusCurrentProfile();
    SetUndoApplyEnabled(false);
    SyncNodeWidgets(Page());
}

// The board calibrates the fans while the request is being installed, and rewrites what it found.
void OnOptimizeAll() {
    static FanOptimizeRequestProtocol request;
    efi::Handle handle = nullptr;
    if (Succeeded(InstallProtocol(handle, FanOptimizeRequestProtocol::kGuid, &request)))
        (void)UninstallProtocol(handle, FanOptimizeRequestProtocol::kGuid, &request);
    InitFanTuning();
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        CFanCurveEditor* editor = Editor(fan);
        const FanCurveRecord* live = LiveFanRecord(FanItemOf(fan));
        if (!editor || !live) continue;
        editor->SetHeaderMode(live->headerMode);
        editor->SetFanOff(live->fanOff);
        LoadEditor(fan, true);
    }
    ShowCurrentFan();
    FocusCurrentProfile();
}

void OnFanPageExit() {
    ItemNode* page = fanPage.before.page;
    if (!page || page == AdvancedFrame()) {
        ShowAdvancedFrame();
    } else {
        RefreshAndSync(*page);
        (void)ReturnToPlace(fanPage.before);
        Features().showEasyMode();
    }
    FreeItemTree(fanPage.page);
}

void ForgetFanPage() { fanPage = {}; }

}  // namespace

void BindFanPage(SetupFeatures& features) {
    features.openFanPage = OpenFanPage;
    features.hotKeys.push_back({efi::kScanF6, OpenFanPage});
    features.closing.push_back(ForgetFanPage);
}

}  // namespace ovani
