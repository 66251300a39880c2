#include "setupui/search/search_page.h"

#include <algorithm>
#include <string>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/marked_controls.h"
#include "gui/controls/control.h"
#include "include/main_formset.h"
#include "platform/base/format.h"
#include "platform/base/strings.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/advanced/frame.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/questions/form_ids.h"
#include "setupui/questions/question_rows.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/advanced_mode.h"
#include "strings/search.h"

namespace ovani {
namespace {

using Type = GuiControlType;

// Forms that only hold others, or whose questions make no sense away from their page.
constexpr uint16_t kNeverSearched[] = {10082, 10005, 10081, 10261, 10038, 10025, 10022, 10023,
                                       10024, 10259, 10027, 10028, 10275, 10041, 10069, 10070,
                                       10075, 10072, 10073, 10053, 10054, 10055, 10056};

enum : NodeId { kQuery = 1, kResults };

struct SearchState {
    WeakNode page;
    PagePlace before;
};
SearchState search;

bool IsSearchedPage(const PageRecord& page) {
    if (!page.IsLive() || page.formId == 0 || Tables().FormsetOf(page).guid != kMainFormsetGuid) return false;
    return std::find(std::begin(kNeverSearched), std::end(kNeverSearched), page.formId) == std::end(kNeverSearched);
}

bool IsSearchedControl(const ControlRecord& control) {
    switch (control.type) {
        case ControlType::OneOf:
        case ControlType::Checkbox:
        case ControlType::Numeric:
        case ControlType::String:
            return !FindSpecialControlTest(control).entry;
        default:
            return false;
    }
}

// The English prompt where the form set has one, so that a query means the same in every language.
std::u16string SearchedPrompt(const ControlRecord& control) {
    if (auto english = HiiGetString(control.handle, control.prompt, "en-US")) return std::move(*english);
    return GetString(control.handle, control.prompt);
}

void LeaveSearch();

void ShowSearchMessage(efi::StringId title, std::u16string_view text) {
    ShowGuiMessageBoxText(title, text);
    if (search.page) ShowPage(search.page, FindNodeById(*search.page, kQuery));
}

void ShowSearchResults(const std::vector<ControlRecord*>& questions) {
    ItemNode& list = *FindNodeById(*search.page, kResults);
    FreeChildNodes(list);
    for (ControlRecord* question : questions) BuildControlRow(list, *question, Readouts::Without);
    SwitchToPage(*search.page);
}

void OnSearchEnter(BoardItem& box) {
    const std::u16string query(box.Value().Text());
    if (!IsSearchableQuery(query)) return ShowSearchMessage(0, GetString(str::kQueryTooShort));
    const auto questions = FindMatchingQuestions(query);
    ShowSearchResults(questions);
    if (questions.empty()) ShowSearchMessage(str::kNotFound, Format(GetString(str::kNoMatch), query));
}

void OnSearchOk(BoardItem& button) {
    // Enter commits the text of the box, and then runs its handler.
    if (CControl* box = FindNodeById(button.Node().Root(), kQuery)->Widget()) box->OnAction(EngineAction::Enter);
}

constexpr PageRow kRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .handler = LeaveSearch},
    {.control = Type::StateImage, .box = kFullScreen, .style = {&theme::kBackdrop}},
    {.control = Type::StateImage, .box = {0, 80, kDesignWidth, 600}, .style = {&theme::kPanelArea}},
    {.control = Type::Label, .box = {110, 90, 300}, .style = {&theme::kTitle}, .text = str::kSearch},
    {.id = kQuery,
     .control = Type::EditBox,
     .box = {110, 120, 300, 30},
     .style = {&theme::kEditBox},
     .handler = OnSearchEnter},
    {.control = Type::Button,
     .box = {250, 165, 70, 30},
     .style = {&theme::kButton},
     .text = str::kSearchOk,
     .handler = OnSearchOk},
    {.control = Type::Button,
     .box = {330, 165, 70, 30},
     .style = {&theme::kButton},
     .text = str::kSearchExit,
     .handler = LeaveSearch},
    {.control = Type::Label, .box = {460, 90, 420}, .style = {&theme::kNote}, .text = str::kSearchNote},
    {.control = Type::StateImage, .box = {95, 210, 850, 1}, .style = {&theme::kRuleLine}},
    {.id = kResults, .control = Type::VerticalList, .box = {95, 220, 850, 455}, .style = {&kQuestionListStyle}},
};

void OpenSearch() {
    if (!IsAdvancedFrameShown() && !Features().isEasyModeShown()) return;
    FreeItemTree(search.page);
    search.before = CurrentPlace();
    ItemNode& page = BuildPage(kRows);
    BoardItemOf(page, kQuery).SetOptions(TextLengths{.maximum = kMaxQueryLength});
    search.page = page;
    ShowPage(&page, FindNodeById(page, kQuery));
}

void LeaveSearch() {
    FreeItemTree(search.page);
    search.page = nullptr;
    if (!ReturnToPlace(search.before)) ShowCurrentPage();
}

void ForgetSearch() { search = {}; }

}  // namespace

void BindSearch(SetupFeatures& features) {
    features.openSearch = OpenSearch;
    features.hotKeys.push_back({efi::kScanF9, OpenSearch});
    features.closing.push_back(ForgetSearch);
}

bool IsSearchableQuery(std::u16string_view query) {
    if (query.size() >= 2) return true;
    return query.size() == 1 && query[0] >= u'0' && query[0] <= u'9';
}

std::vector<ControlRecord*> FindMatchingQuestions(std::u16string_view query) {
    const std::u16string wanted = ToUpper(query);
    std::vector<ControlRecord*> found;
    for (PageRecord& page : Tables().pages) {
        if (!IsSearchedPage(page)) continue;
        for (ControlRecord& control : page.controls) {
            if (!IsSearchedControl(control)) continue;
            if (ToUpper(SearchedPrompt(control)).find(wanted) == std::u16string::npos) continue;
            if (found.size() == kMaxSearchResults) return found;
            found.push_back(&control);
        }
    }
    return found;
}

}  // namespace ovani
