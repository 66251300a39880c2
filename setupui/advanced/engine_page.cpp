#include "setupui/advanced/engine_page.h"

#include <algorithm>

#include "include/font_files.h"
#include "setupui/advanced/navigation.h"
#include "setupui/questions/form_ids.h"
#include "setupui/questions/question_rows.h"
#include "setupui/session/features.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/page_table.h"

namespace ovani {
namespace {

using enum Attribute;

// Its row's tag is the index of its page.
class BackButton final : public BoardItem {
public:
    using BoardItem::BoardItem;
    GuiValue GetNodeText() override { return GetPagePath(static_cast<PageIndex>(Tag())); }
    void OnActivate(const GuiValue&) override { ShowParentPage(); }
};

constexpr PageRow kPage{.control = GuiControlType::Page,
                        .box = {.width = kPageWidth, .height = kPageHeight},
                        .style = {&theme::kPanelArea}};

constexpr PageRow kBody{.control = GuiControlType::VerticalList,
                        .box = {0, 5, kPageWidth, kPageHeight - 10},
                        .style = {&kQuestionListStyle}};

constexpr PageRow kBackRow[] = {
    {.control = GuiControlType::Flow, .style = {&kSelectableRowStyle, {{LayoutLeftMargin, 6}}}},
    {.control = GuiControlType::StateImage,
     .box = {.width = 27, .height = 25},
     .style = {nullptr, {{Image, art::kBackArrow}}}},
};

constexpr Style kBackButton{&kRowButtonStyle, {{Width, 736}, {Font, kBoldFontFile}}};

}  // namespace

EnginePage& EnginePage::Build(ItemNode& pageArea, PageRecord& page) {
    ItemNode& node = AppendRow(pageArea, kPage, std::make_unique<EnginePage>(page));
    node.dormant = true;
    AppendRow(node, kBody);
    return Of(node);
}

void EnginePage::UpdateRows() {
    std::vector<ControlRecord*> favourites;
    if (IsSetupForm(page_, form::kFavourites)) favourites = Features().favouriteQuestions();
    const bool hasLists = std::any_of(page_.controls.begin(), page_.controls.end(), IsListControl);
    if (built_ && !hasLists && favourites == favourites_ && hasBackRow_ == !IsTopPage(page_)) return;

    built_ = true;
    hasBackRow_ = !IsTopPage(page_);
    favourites_ = std::move(favourites);
    FreeItemTree(&Body());
    AppendRow(Node(), kBody);
    BuildRows();
}

void EnginePage::BuildRows() {
    if (hasBackRow_) {
        AppendRow(AppendRows(Body(), kBackRow), {.control = GuiControlType::Button,
                                                 .style = {&kBackButton},
                                                 .tag = page_.index,
                                                 .item = MakeItem<BackButton>});
    }
    if (favourites_.empty()) return BuildPageRows(Body(), page_);
    for (ControlRecord* question : favourites_) {
        if (!IsListControl(*question)) BuildControlRow(Body(), *question);
    }
}

ItemNode* EnginePage::FindRow(const RowKey& key) const {
    for (const auto& row : Body().Children()) {
        const QuestionItem* question = row->Item().AsQuestionItem();
        if (question && question->Key() == key) return row.get();
    }
    return nullptr;
}

}  // namespace ovani
