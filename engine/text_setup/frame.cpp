#include "engine/text_setup/frame.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/input/keys.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/style.h"
#include "engine/text_setup/application.h"
#include "engine/text_setup/control_registry.h"
#include "engine/text_setup/hot_keys.h"
#include "engine/text_setup/services.h"
#include "engine/ui/action.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "strings/messages.h"
#include "strings/text_setup.h"

namespace ovani {
namespace {

using enum FrameType;

constexpr TextAttribute kBarColors = ink::kLightGray | paper::kBlue;
constexpr TextAttribute kTitleColors = ink::kWhite | paper::kBlue;
constexpr TextAttribute kAreaColors = ink::kBlue | paper::kLightGray;
constexpr TextAttribute kScrollBarColors = ink::kBlue | paper::kLightGray;

constexpr FrameLayout kWideLayout[] = {
    {Title, 100, 1, 0, 0, kTitleColors},    {MenuBar, 100, 1, 1, 0, kBarColors},
    {Controls, 64, 26, 3, 1, kAreaColors},  {Help, 32, 11, 3, 67, kAreaColors},
    {KeyHelp, 32, 13, 16, 67, kAreaColors}, {BottomLine, 100, 1, 30, 0, kBarColors},
};
constexpr FrameLayout kNarrowLayout[] = {
    {Title, 80, 1, 0, 0, kTitleColors}, {MenuBar, 80, 1, 1, 0, kBarColors},    {Controls, 51, 20, 3, 1, kAreaColors},
    {Help, 25, 9, 3, 54, kAreaColors},  {KeyHelp, 25, 9, 13, 54, kAreaColors}, {BottomLine, 80, 1, 23, 0, kBarColors},
};

/// The command of one of the fixed items that the root page shows in place of its controls.
struct ExitItem {
    StringId prompt;
    StringId help;
    void (*command)();
};

constexpr ExitItem kExitItems[] = {
    {str::kLoadFailSafeDefaults, str::kFailSafeDefaultsHelp, text_command::LoadFailSafeDefaults},
    {str::kLoadOptimizedDefaults, str::kOptimizedDefaultsHelp, text_command::LoadOptimizedDefaults},
    {str::kSaveAndExitSetup, str::kSaveDataToNvram, text_command::SaveAndExit},
    {str::kExitWithoutSaving, str::kAbandonAllData, text_command::ExitWithoutSaving},
    {str::kSaveAndReset, str::kSaveDataToNvram, text_command::SaveAndReset},
    {str::kResetWithoutSaving, str::kAbandonAllData, text_command::ResetWithoutSaving},
};

/// A record for a control that no form has, over a SUBTITLE of the engine's own strings.
ControlRecord SubstituteRecord(ControlType type, PageIndex page, StringId prompt = 0, StringId help = 0) {
    const Bytes opcode = {static_cast<uint8_t>(efi::IfrOp::Subtitle),
                          sizeof(efi::IfrSubtitle),
                          static_cast<uint8_t>(prompt),
                          static_cast<uint8_t>(prompt >> 8),
                          static_cast<uint8_t>(help),
                          static_cast<uint8_t>(help >> 8),
                          0};
    ControlRecord record;
    record.handle = kOwnPackage;
    record.type = type;
    record.page = page;
    record.prompt = prompt;
    record.help = help;
    record.ifr = std::make_shared<const Bytes>(opcode);
    record.opcode = IfrOpcode(*record.ifr);
    return record;
}

}  // namespace

std::span<const FrameLayout> ActiveFrameLayout() {
    if (IsWideTextStyle()) return kWideLayout;
    return kNarrowLayout;
}

Status UiFrame::Setup(const PageRecord& page) {
    switch (layout_.type) {
        case Controls:
            FillControls(page);
            return Status::Success;
        case Title:
        case Help:
        case KeyHelp:
        case BottomLine:
            AddMemo();
            return Status::Success;
        case MenuBar:
            AddMenuBar(page);
            return Status::Success;
    }
    return Status::InvalidParameter;
}

int UiFrame::ControlWidth() const { return std::max(layout_.width - kControlIndent - 2, 1); }

void UiFrame::AddMemo() {
    substitutes_.push_back(SubstituteRecord(ControlType::Subtitle, page_));
    auto memo = std::make_unique<UiMemo>();
    if (Failed(memo->Initialize(substitutes_.back()))) return;
    const bool scrollMark = layout_.type == Help || layout_.type == KeyHelp;
    const int border = layout_.border ? 1 : 0;
    memo->SetFrameType(layout_.type);
    memo->SetAlignment(layout_.type == Help || layout_.type == KeyHelp ? TextAlignment::Left : TextAlignment::Center);
    memo->SetPosition(layout_.left + border, layout_.top + border);
    memo->SetDimensions(layout_.width - (scrollMark ? 1 : 0) - 2 * border, layout_.height - 2 * border);
    memo->SetAttributes(layout_.colors & ink::kMask, layout_.colors & paper::kMask);
    memo_ = memo.get();
    controls_.push_back(std::move(memo));
}

void UiFrame::AddMenuBar(const PageRecord& page) {
    substitutes_.push_back(SubstituteRecord(ControlType::MenuBar, page.index));
    SetupControlClass bar = CreateSetupControl(ControlType::MenuBar);
    if (Failed(bar.control->Initialize(substitutes_.back()))) return;
    bar.control->SetFrameType(MenuBar);
    bar.control->SetPosition(layout_.left, layout_.top);
    bar.control->SetDimensions(layout_.width, 1);
    UiControl& control = *bar.control;
    control.SetCallback([this, &control](const UiResultRecord& result) { OnResult(control, result); });
    controls_.push_back(std::move(bar.control));
}

void UiFrame::FillControls(const PageRecord& page) {
    if (page.index == kRootPage) {
        AddFixedExitItems();
    } else {
        for (const ControlRecord& record : page.controls) static_cast<void>(AddControl(record));
    }
    FocusFirst();
}

void UiFrame::AddFixedExitItems() {
    for (const ExitItem& item : kExitItems) {
        substitutes_.push_back(SubstituteRecord(ControlType::Label, page_, item.prompt, item.help));
    }
    for (size_t i = substitutes_.size() - std::size(kExitItems); i < substitutes_.size(); ++i) {
        static_cast<void>(AddControl(substitutes_[i]));
    }
}

Status UiFrame::AddControl(const ControlRecord& record) {
    SetupControlClass kind = CreateSetupControl(record.type);
    if (!kind.control) return Status::Unsupported;
    RETURN_IF_FAILED(kind.control->Initialize(record));
    UiControl& control = *kind.control;
    if (kind.reports) control.SetCallback([this, &control](const UiResultRecord& r) { OnResult(control, r); });
    control.SetFrameType(layout_.type);
    control.SetDimensions(ControlWidth(), 1);
    control.SetPosition(layout_.left + kControlIndent, layout_.top + static_cast<int>(controls_.size()));
    controls_.push_back(std::move(kind.control));
    last_ = WindowEndFrom(first_);
    return Status::Success;
}

UiControl* UiFrame::Focused() const { return focus_ ? controls_[*focus_].get() : nullptr; }

bool UiFrame::SetFocusAt(size_t index) {
    if (index >= controls_.size() || Failed(controls_[index]->SetFocus(true))) return false;
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (i != index) static_cast<void>(controls_[i]->SetFocus(false));
    }
    focus_ = index;
    return true;
}

void UiFrame::FocusFirst() {
    first_ = 0;
    last_ = WindowEndFrom(0);
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (SetFocusAt(i)) return;
    }
    focus_.reset();
}

bool UiFrame::IsShown(size_t index) const {
    const ConditionResult state = EvaluateControlConditions(controls_[index]->Record());
    return state == ConditionResult::Shown || state == ConditionResult::GrayedOut;
}

int UiFrame::HeightOf(size_t index) {
    UiControl& control = *controls_[index];
    control.SetDimensions(ControlWidth(), control.Area().height);
    const int height = std::max(control.GetControlHeight(layout_.width), 1);
    control.SetDimensions(ControlWidth(), height);
    return height;
}

size_t UiFrame::WindowEndFrom(size_t first) {
    if (controls_.empty()) return 0;
    size_t last = first;
    int rows = 0;
    for (size_t i = first; i < controls_.size(); ++i) {
        if (!IsShown(i)) {
            last = i;
            continue;
        }
        const int height = HeightOf(i);
        if (rows + height > layout_.height && rows > 0) break;
        rows += height;
        last = i;
    }
    return last;
}

size_t UiFrame::WindowStartFrom(size_t last) {
    size_t first = last;
    int rows = 0;
    for (size_t i = last + 1; i-- > 0;) {
        if (!IsShown(i)) {
            first = i;
            continue;
        }
        const int height = HeightOf(i);
        if (rows + height > layout_.height && rows > 0) break;
        rows += height;
        first = i;
    }
    return first;
}

int UiFrame::TotalHeight(size_t begin, size_t end) {
    int rows = 0;
    for (size_t i = begin; i < end && i < controls_.size(); ++i) {
        if (IsShown(i)) rows += HeightOf(i);
    }
    return rows;
}

void UiFrame::Place() {
    if (TotalHeight(0, controls_.size()) <= layout_.height) first_ = 0;
    first_ = std::min(first_, controls_.size() - 1);
    int row = layout_.top;
    last_ = first_;
    for (size_t i = first_; i < controls_.size(); ++i) {
        UiControl& control = *controls_[i];
        const bool shown = IsShown(i);
        const int height = shown && layout_.type == Controls ? HeightOf(i) : (shown ? 1 : 0);
        if (shown && row + height > layout_.top + layout_.height && i > first_) break;
        control.SetPosition(control.Area().column, row);
        row += height;
        last_ = i;
        if (focus_ == i && !shown) {
            static_cast<void>(control.SetFocus(false));
            focus_.reset();
        }
    }
    if (focus_ && (*focus_ < first_ || *focus_ > last_)) {
        static_cast<void>(controls_[*focus_]->SetFocus(false));
        focus_.reset();
    }
}

Status UiFrame::Draw() {
    if (controls_.empty()) return Status::Unsupported;
    if (UiControl* focused = Focused(); focused && focused->IsEditing()) {
        focused->Draw();
        return Status::Success;
    }
    if (layout_.type == Controls) {
        if (UiControl* focused = Focused(); focused && Failed(focused->SetFocus(true))) {
            focused->SetFocus(false);
            focus_.reset();
        }
        ScreenFillArea({layout_.left, layout_.top, layout_.width, layout_.height}, layout_.colors);
        Place();
        if (!focus_) FocusWithin(first_, last_);
    }
    for (size_t i = first_; i <= last_ && i < controls_.size(); ++i) {
        if (layout_.type == Controls && !IsShown(i)) continue;
        controls_[i]->Draw();
    }
    if (layout_.type == Controls) DrawScrollBar();
    ScreenMarkRowsDirty(layout_.top, layout_.top + layout_.height);
    return Status::Success;
}

void UiFrame::DrawScrollBar() {
    const int total = TotalHeight(0, controls_.size());
    const int height = layout_.height;
    const int column = layout_.left + layout_.width;
    const int top = layout_.top;
    scrolling_ = controls_.size() > 1 && total > height;
    if (!scrolling_) {
        if (barShown_) {
            for (int row = top; row < top + height; ++row) ScreenWriteChar(column, row, u' ', layout_.colors);
        }
        barShown_ = false;
        return;
    }
    barShown_ = true;
    const int before = TotalHeight(0, first_);
    const int through = TotalHeight(0, last_ + 1);
    const int track = height - 2;
    const int thumbBegin = std::min(top + 1 + track * before / total, top + height - 2);
    const int thumbEnd = std::max(top + 1 + track * through / total, thumbBegin + 1);
    ScreenWriteChar(column, top, glyph::kTriangleUp, kScrollBarColors);
    for (int row = top + 1; row < top + height - 1; ++row) {
        const bool inThumb = row >= thumbBegin && row < thumbEnd;
        ScreenWriteChar(column, row, inThumb ? glyph::kFullBlock : glyph::kLightShade, kScrollBarColors);
    }
    ScreenWriteChar(column, top + height - 1, glyph::kTriangleDown, kScrollBarColors);
}

bool UiFrame::FocusWithin(size_t from, size_t to) {
    if (from <= to) {
        for (size_t i = from; i <= to && i < controls_.size(); ++i) {
            if (IsShown(i) && SetFocusAt(i)) return true;
        }
    } else {
        for (size_t i = from + 1; i-- > to;) {
            if (IsShown(i) && SetFocusAt(i)) return true;
        }
    }
    return false;
}

void UiFrame::MoveFocus(bool up) {
    if (controls_.empty()) return;
    const size_t count = controls_.size();
    if (up) {
        const size_t start = focus_.value_or(first_);
        if (start > first_ && FocusWithin(start - 1, first_)) return;
        // Above the window: it scrolls up to the nearest shown control.
        for (size_t i = first_; i-- > 0;) {
            if (!IsShown(i)) continue;
            first_ = i;
            last_ = WindowEndFrom(first_);
            if (!SetFocusAt(i) && focus_ && *focus_ > last_) focus_.reset();
            return;
        }
        // At the top: round to the last shown control.
        last_ = count - 1;
        first_ = WindowStartFrom(last_);
        FocusWithin(last_, first_);
        return;
    }
    const size_t start = focus_ ? *focus_ + 1 : first_;
    if (start <= last_ && FocusWithin(start, last_)) return;
    for (size_t i = last_ + 1; i < count; ++i) {
        if (!IsShown(i)) continue;
        last_ = i;
        first_ = WindowStartFrom(last_);
        if (!SetFocusAt(i) && focus_ && *focus_ < first_) focus_.reset();
        return;
    }
    first_ = 0;
    last_ = WindowEndFrom(0);
    FocusWithin(0, last_);
}

void UiFrame::PageUp() {
    if (first_ > 0) {
        last_ = first_ - 1;
        first_ = WindowStartFrom(last_);
        if (first_ == 0) last_ = WindowEndFrom(0);
    }
    if (!FocusWithin(first_, last_)) focus_.reset();
}

void UiFrame::PageDown() {
    if (last_ + 1 < controls_.size()) {
        first_ = last_ + 1;
        last_ = WindowEndFrom(first_);
        if (last_ + 1 == controls_.size()) first_ = WindowStartFrom(last_);
    }
    if (!FocusWithin(last_, first_)) focus_.reset();
}

Status UiFrame::HandleAction(UiAction& action) {
    if (controls_.empty()) return Status::Unsupported;
    if (action.Ticks()) {
        bool consumed = false;
        for (const auto& control : controls_) consumed |= Succeeded(control->HandleAction(action));
        return consumed ? Status::Success : Status::Unsupported;
    }
    const KeyRecord* key = action.Key();
    if (!key) {
        if (UiControl* focused = Focused(); focused && action.Mouse()) return focused->HandleAction(action);
        return Status::Unsupported;
    }
    if (UiControl* focused = Focused(); focused && Succeeded(focused->HandleAction(action))) return Status::Success;
    if (layout_.type != Controls) {
        // The menu bar and the help take their keys without the focus.
        for (const auto& control : controls_) {
            if (Succeeded(control->HandleAction(action))) return Status::Success;
        }
        return Status::Unsupported;
    }

    const EngineAction meaning = action.Meaning();
    if (meaning != EngineAction::None || IsHotKey(*key)) {
        if (const PageRecord* page = Tables().Page(page_); page && PageInconsistencyCheck(*page)) {
            action.ClearAction();
            return Status::Success;
        }
    }
    switch (meaning) {
        case EngineAction::Up:
            MoveFocus(true);
            return Status::Success;
        case EngineAction::Down:
            MoveFocus(false);
            return Status::Success;
        case EngineAction::PageUp:
            PageUp();
            return Status::Success;
        case EngineAction::PageDown:
            PageDown();
            return Status::Success;
        case EngineAction::Home:
            // Each page moves the window; the bound ends the walk even when one cannot.
            for (size_t pages = 0; first_ != 0 && pages < controls_.size(); ++pages) PageUp();
            return Status::Success;
        case EngineAction::End:
            for (size_t pages = 0; last_ + 1 < controls_.size() && pages < controls_.size(); ++pages) PageDown();
            return Status::Success;
        default:
            return Status::Unsupported;
    }
}

void UiFrame::OnResult(UiControl& control, const UiResultRecord& result) {
    const ControlRecord& record = control.Record();
    if (const auto* page = std::get_if<ui::GoToPage>(&result)) {
        TextSetupGoToPage(page->page, record.type == ControlType::Ref ? record.targetQuestionId : 0);
    } else if (const auto* tab = std::get_if<ui::MenuBarPage>(&result)) {
        TextSetupMenuBarPage(tab->page);
    } else if (const auto* changed = std::get_if<ui::ValueChanged>(&result)) {
        if (changed->variable >= Tables().variables.size()) return;
        Status status = VariableFieldSet(changed->variable, changed->offset, changed->value);
        if (changed->variable == var::kLanguage && Succeeded(status))
            status = VariableFieldSetQuiet(changed->variable, changed->offset, changed->value);
        // Only a value that was written asks for a reset.
        if (Succeeded(status) && record.flags.resetRequired) Changes().resetRequired = true;
    } else if (const auto* password = std::get_if<ui::TextChanged>(&result)) {
        if (password->variable >= Tables().variables.size()) return;
        Status status = Status::Success;
        if (password->variable == var::kDriveSecurity) {
            status = TextSetup().setDrivePassword ? TextSetup().setDrivePassword(record, password->text)
                                                  : Status::Unsupported;
        } else if (IsEnginePasswordQuestion(record)) {
            Bytes field = EncodePassword(password->text, password->width);
            status = VariableFieldSet(password->variable, password->offset, field);
            Wipe(field);
        } else {
            Bytes field(password->width);
            CopyBytes(field, BytesOfElements(password->text));
            status = VariableFieldSet(password->variable, password->offset, field);
            Wipe(field);
        }
        if (Succeeded(status) && record.flags.resetRequired) Changes().resetRequired = true;
    } else if (std::holds_alternative<ui::Triggered>(result) && page_ == kRootPage) {
        for (const ExitItem& item : kExitItems) {
            if (item.prompt == record.prompt) item.command();
        }
    }
}

}  // namespace ovani
