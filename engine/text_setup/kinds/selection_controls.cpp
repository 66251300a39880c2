#include "engine/text_setup/kinds/selection_controls.h"

#include <algorithm>
#include <cstring>

#include "engine/boot_order/load_options.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/hii/strings.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_values.h"
#include "engine/text/draw.h"
#include "engine/text/layout.h"
#include "engine/text/style.h"
#include "engine/text_setup/services.h"
#include "engine/ui/action.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "platform/base/format.h"

namespace ovani {
namespace {

constexpr int kListBoxFreeColumns = 5;
constexpr int kListBoxItemMargin = 5;
constexpr size_t kValueBufferSize = 16;

uint64_t LowBytes(ByteSpan bytes) {
    uint64_t value = 0;
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

bool IsOrderVariable(uint32_t variable) { return variable == var::kBootOrder || variable == var::kDriverOrder; }

}  // namespace

Status PopupSelection::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(SetupControl::Initialize(record));
    return ReadOptions();
}

Status PopupSelection::ReadOptions() {
    QuestionOptions list = IfrOptionList(record_);
    optionStrings_ = list.handle;
    options_ = std::move(list.options);
    selection_ = std::clamp(selection_, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
    return Status::Success;
}

bool PopupSelection::IsOrderRow() const {
    return IsOrderVariable(record_.variable) || record_.variable == var::kLegacyDevOrder;
}

void PopupSelection::Sync() {
    selection_ = 0;
    const size_t width = std::min(IfrStorageWidth(record_.opcode), kValueBufferSize);
    std::array<uint8_t, kValueBufferSize> stored{};
    if (Failed(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), MutableByteSpan(stored).first(width))))
        return;
    const auto find = [this](uint64_t value) -> std::optional<int> {
        for (size_t i = 0; i < options_.size(); ++i) {
            if (options_[i].value == value) return static_cast<int>(i);
        }
        return std::nullopt;
    };
    if (const auto match = find(LowBytes(stored))) {
        selection_ = *match;
        return;
    }
    if (IsOrderVariable(record_.variable) || options_.empty()) return;

    // A value that no option has is repaired: to the default when that is an option, else to the smallest one.
    const size_t written = std::min(width, sizeof(uint64_t));
    if (record_.DefaultWidth() != 0) {
        std::array<uint8_t, kValueBufferSize> fallback{};
        const MutableByteSpan bytes = MutableByteSpan(fallback).first(width);
        if (Succeeded(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), bytes, true))) {
            if (const auto match = find(LowBytes(bytes))) {
                selection_ = *match;
                if (Succeeded(VariableFieldSet(record_.variable, IfrQuestionOffset(record_), bytes.first(written))))
                    return;
            }
        }
    }
    const auto smallest = std::min_element(options_.begin(), options_.end(),
                                           [](const auto& a, const auto& b) { return a.value < b.value; });
    selection_ = static_cast<int>(smallest - options_.begin());
    const uint64_t value = smallest->value;
    static_cast<void>(
        VariableFieldSet(record_.variable, IfrQuestionOffset(record_), ByteSpan(BytesOf(value)).first(written)));
}

TextAttribute PopupSelection::PromptColors() const {
    return (focus_ ? colors_.focusedLabelForeground : colors_.labelForeground) | colors_.background;
}

TextAttribute PopupSelection::ValueColors() const {
    return focus_ ? colors_.selectedForeground | colors_.selectedBackground
                  : colors_.controlForeground | colors_.background;
}

std::u16string PopupSelection::ValueText() const {
    if (options_.empty()) return {};
    return GetString(optionStrings_, options_[selection_].text);
}

Status PopupSelection::Draw() {
    if (listBox_) return listBox_->Draw();
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const auto gray = [state](TextAttribute attribute) { return Grayed(attribute, state); };
    RETURN_IF_FAILED(ReadOptions());
    Sync();
    DrawPrompt(Prompt(), gray(PromptColors()));

    const int column = area_.column + ValueColumn();
    const TextAttribute value = gray(ValueColors());
    std::u16string text = ValueText();
    int end = column;
    if (area_.height <= 1) {
        const int room = area_.column + area_.width - ValueColumn();
        if (TextCells(text) > room - 4) text = std::u16string(FitText(text, std::max(room - 7, 0))) + u"...";
        const std::u16string shown = Format(u"[%s]", text);
        ScreenWriteText(column, area_.row, shown, value);
        end = column + TextCells(shown);
    } else {
        const std::u16string shown = Format(u"[%s]", text);
        const int width = std::max(area_.width - ValueColumn(), 1);
        const std::vector<std::u16string> lines = WrapText(shown, width);
        ScreenWriteWrapped({column, area_.row, width, static_cast<int>(lines.size())}, shown, value);
        end = column + (lines.empty() ? 0 : TextCells(lines.back()));
    }
    const int blanks = area_.Right() - 1 - end;
    if (blanks > 0) {
        const int lastRow = area_.row + std::max(area_.height, 1) - 1;
        ScreenWriteRepeated(end, lastRow, blanks, u' ', gray(colors_.controlForeground | colors_.background));
    }
    ScreenMarkRowsDirty(area_.row, area_.row + area_.height);
    return DrawResult(state);
}

Status PopupSelection::HandleAction(UiAction& action) {
    if (action.Ticks()) {
        if (listBox_ || !RefreshDue(action)) return Status::Unsupported;
        return RefreshControlValue(record_);
    }
    if (record_.flags.readOnly || !focus_ || !IsVisible(State())) return Status::Unsupported;
    if (listBox_) return HandleListBoxAction(action);
    switch (KeyOrClick(action)) {
        case EngineAction::Enter:
            return OpenListBox();
        case EngineAction::Plus:
            if (IsOrderRow()) {
                MoveOrderEntry(true);
                return Status::Success;
            }
            if (options_.empty()) return Status::Success;
            selection_ = (selection_ + 1) % static_cast<int>(options_.size());
            Commit();
            return Status::Success;
        case EngineAction::Minus:
            if (IsOrderRow()) {
                MoveOrderEntry(false);
                return Status::Success;
            }
            if (options_.empty()) return Status::Success;
            selection_ = (selection_ + static_cast<int>(options_.size()) - 1) % static_cast<int>(options_.size());
            Commit();
            return Status::Success;
        default:
            return Status::Unsupported;
    }
}

Status PopupSelection::OpenListBox() {
    auto box = std::make_unique<UiListBox>();
    if (Failed(box->Initialize(record_))) return Status::Success;
    const CellArea area = box->Area();
    if (area.width > ScreenColumns() - kListBoxFreeColumns)
        box->SetDimensions(ScreenColumns() - kListBoxFreeColumns, area.height);
    box->SetSelection(selection_);
    closed_ = chosen_ = false;
    box->SetCallback([this](const UiResultRecord& result) {
        closed_ = true;
        chosen_ = std::holds_alternative<ui::ItemChosen>(result);
    });
    listBox_ = std::move(box);
    editing_ = true;
    listBox_->Draw();
    return Status::Success;
}

void PopupSelection::CloseListBox() {
    listBox_.reset();
    closed_ = false;
    editing_ = false;
}

Status PopupSelection::HandleListBoxAction(UiAction& action) {
    const Status result = listBox_->HandleAction(action);
    if (!closed_) return result;
    const std::optional<int> chosen = chosen_ ? listBox_->Selection() : std::nullopt;
    chosen_ = false;
    CloseListBox();
    if (chosen && *chosen != selection_) {
        selection_ = *chosen;
        if (!Commit()) return Status::Success;
    }
    return result;
}

bool PopupSelection::Commit() {
    if (options_.empty()) return true;
    const uint64_t value = options_[selection_].value;
    const size_t width = std::min(IfrStorageWidth(record_.opcode), sizeof value);
    return CommitValue(ByteSpan(BytesOf(value)).first(width));
}

void PopupSelection::MoveOrderEntry(bool up) {
    const size_t offset = IfrQuestionOffset(record_);
    uint16_t value = 0;
    if (record_.variable == var::kLegacyDevOrder) {
        if (!TextSetup().adjacentLegacyDevice) return;
        value = TextSetup().adjacentLegacyDevice(record_, up);
    } else {
        const Bytes order = VariableCacheCopy(record_.variable);
        const auto entryAt = [&order](size_t at) -> std::optional<uint16_t> {
            if (at + sizeof(uint16_t) > order.size()) return std::nullopt;
            return static_cast<uint16_t>(order[at] | (order[at + 1] << 8));
        };
        const auto current = entryAt(offset);
        if (!current) return;
        const LoadOptionList& list = OptionsOfOrder(record_.variable);
        value = *current;
        if (*current != list.disabledMarker) {
            if (up) {
                value = entryAt(offset < sizeof(uint16_t) ? 0 : offset - sizeof(uint16_t)).value_or(*current);
            } else {
                const size_t next = offset / sizeof(uint16_t) + 1;
                const auto after = entryAt(next * sizeof(uint16_t));
                if (next < list.options.size() && after && *after != list.disabledMarker) value = *after;
            }
        }
    }
    Report(ui::ValueChanged{record_.variable, offset, BytesOf(value)});
}

int PopupSelection::GetControlHeight(std::optional<int> frameWidth) {
    const int frame = frameWidth.value_or(area_.width + kControlIndent + 2);
    const std::u16string value = Format(u"[%s]", ValueText());
    const int valueRows =
        static_cast<int>(WrapText(value, std::max(frame - ValueColumn() - kControlIndent - 2, 1)).size());
    const int promptRows =
        static_cast<int>(WrapText(Prompt(), std::max(ValueColumn() - FrameColumn() - kControlIndent, 1)).size());
    return std::max({valueRows, promptRows, 1});
}

Status OrderedList::Initialize(const ControlRecord& record) {
    RETURN_IF_FAILED(PopupSelection::Initialize(record));
    record_.help = IfrHelpToken(record.opcode);
    return Status::Success;
}

size_t OrderedList::ItemWidth() const {
    if (IsOrderVariable(record_.variable) || record_.variable == var::kLegacyDevOrder) return sizeof(uint16_t);
    return FirstOptionType(record_).width;
}

size_t OrderedList::Containers() const {
    return record_.opcode.Is(efi::IfrOp::OrderedList) ? record_.opcode.As<efi::IfrOrderedList>().maxContainers : 0;
}

void OrderedList::Sort() {
    const size_t width = ItemWidth();
    const size_t containers = Containers();
    Bytes stored(containers * width);
    if (Failed(VariableFieldGet(record_.variable, IfrQuestionOffset(record_), stored))) return;
    // Never beyond the containers that the question has, however many options its form lists.
    const size_t sorted = std::min(options_.size(), containers);
    for (size_t k = 0; k + 1 < options_.size() && k < sorted; ++k) {
        const uint64_t wanted = LowBytes(ByteSpan(stored).subspan(k * width, width));
        for (size_t j = k + 1; j < options_.size(); ++j) {
            if ((options_[j].value & (width >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1)) != wanted)
                continue;
            std::swap(options_[k], options_[j]);
            break;
        }
    }
}

Status OrderedList::Draw() {
    if (listBox_) return listBox_->Draw();
    const ConditionResult state = State();
    if (!IsVisible(state)) return Status::Unsupported;
    const auto gray = [state](TextAttribute attribute) { return Grayed(attribute, state); };
    RETURN_IF_FAILED(ReadOptions());
    Sort();
    DrawPrompt(Prompt(), gray(PromptColors()));

    const int room = std::max(area_.width - ValueColumn(), 0);
    for (size_t i = 0; i < options_.size(); ++i) {
        std::u16string text = GetString(optionStrings_, options_[i].text);
        if (TextCells(text) > room - 2) text = std::u16string(FitText(text, std::max(room - 5, 0))) + u"...";
        ScreenWriteText(area_.column + ValueColumn(), area_.row + static_cast<int>(i), Format(u"[%s]", text),
                        gray(ValueColors()));
    }
    ScreenMarkRowsDirty(area_.row, area_.row + static_cast<int>(options_.size()));
    return DrawResult(state);
}

EngineAction OrderedList::Interpret(const UiAction& action) {
    if (action.Key()) return action.Meaning();
    const MouseAction* mouse = action.Mouse();
    if (!mouse || !listBox_) return KeyOrClick(action);

    // While the list is open, an item is dragged up and down with the button held.
    const EngineAction meaning = action.Meaning();
    const CellArea box = listBox_->Area();
    const CellArea reach{box.column, box.row - 1, box.width, box.height + 1};
    if (!reach.Contains(mouse->cell) || meaning == EngineAction::Enter) return meaning;
    const int selectedRow = box.row + listBox_->Selection().value_or(0) - listBox_->FirstVisible() + 1;
    if (meaning != EngineAction::PointerDown) {
        dragging_ = false;
        return EngineAction::None;
    }
    if (!dragging_) {
        dragging_ = mouse->cell.row == selectedRow;
        return EngineAction::None;
    }
    if (mouse->cell.row > selectedRow) return EngineAction::Minus;
    if (mouse->cell.row < selectedRow) return EngineAction::Plus;
    return EngineAction::None;
}

Status OrderedList::HandleAction(UiAction& action) {
    if (action.Ticks()) {
        if (listBox_ || !RefreshDue(action)) return Status::Unsupported;
        return RefreshControlValue(record_);
    }
    if (record_.flags.readOnly || !focus_) return Status::Unsupported;
    const EngineAction meaning = Interpret(action);
    if (!listBox_) return meaning == EngineAction::Enter ? OpenListBox() : Status::Unsupported;
    if (meaning == EngineAction::Plus || meaning == EngineAction::Minus) {
        MoveItem(meaning == EngineAction::Plus);
        return Status::Success;
    }
    if (action.Mouse() && meaning == EngineAction::None) return Status::Success;
    return HandleListBoxAction(action);
}

Status OrderedList::OpenListBox() {
    if (options_.empty()) return Status::Success;
    auto box = std::make_unique<UiListBox>();
    if (Failed(box->Initialize(record_))) return Status::Success;
    listBox_ = std::move(box);
    RefreshListBox();
    closed_ = chosen_ = false;
    listBox_->SetCallback([this](const UiResultRecord& result) {
        closed_ = true;
        if (const auto* chosen = std::get_if<ui::ItemChosen>(&result)) selection_ = chosen->index;
    });
    editing_ = true;
    listBox_->Draw();
    return Status::Success;
}

void OrderedList::RefreshListBox() {
    ListBoxRequest request{.title = GetString(record_.handle, IfrPromptToken(record_.opcode))};
    int widest = 0;
    for (const QuestionOption& option : options_) {
        request.items.push_back({GetString(optionStrings_, option.text)});
        widest = std::max(widest, TextCells(request.items.back().text));
    }
    listBox_->SetItems(std::move(request));
    const CellArea area = listBox_->Area();
    listBox_->SetDimensions(std::min(std::max(area.width, widest + kListBoxItemMargin), ScreenColumns()), area.height);
    selection_ = selection_ < static_cast<int>(options_.size()) ? selection_ : 0;
    listBox_->SetSelection(selection_);
}

Status OrderedList::HandleListBoxAction(UiAction& action) {
    const Status result = listBox_->HandleAction(action);
    if (!closed_) {
        selection_ = listBox_->Selection().value_or(selection_);
        return result;
    }
    CloseListBox();
    Commit();
    return result;
}

bool OrderedList::MoveItem(bool up) {
    const int other = up ? selection_ - 1 : selection_ + 1;
    if (other < 0 || other >= static_cast<int>(options_.size())) return false;
    std::swap(options_[selection_], options_[other]);
    selection_ = other;
    if (listBox_) {
        for (size_t i = 0; i < options_.size(); ++i)
            listBox_->SetItemText(static_cast<int>(i), GetString(optionStrings_, options_[i].text));
        listBox_->SetSelection(selection_);
        listBox_->Draw();
    }
    return true;
}

void OrderedList::Commit() {
    const size_t width = ItemWidth();
    const bool isOrder = record_.variable == var::kBootOrder || record_.variable == var::kLegacyDevOrder;
    // The items fill the question's containers and no more; those left over stay zero.
    const size_t containers = isOrder ? options_.size() : Containers();
    Bytes value(containers * width);
    for (size_t i = 0; i < std::min(options_.size(), containers); ++i) {
        const uint64_t item = options_[i].value;
        std::memcpy(value.data() + i * width, &item, std::min(width, sizeof item));
    }
    CommitValue(value);
}

int OrderedList::GetControlHeight(std::optional<int> frameWidth) {
    static_cast<void>(frameWidth);
    static_cast<void>(ReadOptions());
    const int promptRows =
        static_cast<int>(WrapText(Prompt(), std::max(ValueColumn() - FrameColumn() - kControlIndent, 1)).size());
    return std::max({promptRows, static_cast<int>(options_.size()), 1});
}

}  // namespace ovani
