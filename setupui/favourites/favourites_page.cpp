/*
 * Builds a full-screen page with links to the top pages, a tree of questions and the rows of
 * favourites, all reached through the shared `favourites` record. A link picks a top page, whose
 * tree is built on first showing and then kept dormant while another is shown. Activating a tree
 * question changes the list first and then appends a row; a row removes its entry and then itself.
 * Leaving frees the whole page, so the next opening builds it again from the list and the form
 * tables.
 */
#include "setupui/favourites/favourites_page.h"

#include <algorithm>
#include <vector>

#include "engine/forms/tables.h"
#include "engine/hii/strings.h"
#include "engine/questions/marked_controls.h"
#include "gui/containers/vertical_list.h"
#include "gui/controls/control.h"
#include "gui/controls/shortcut_item.h"
#include "gui/view/events.h"
#include "platform/uefi/simple_text_input.h"
#include "setupui/advanced/frame.h"
#include "setupui/advanced/navigation.h"
#include "setupui/favourites/favourite_list.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/features.h"
#include "setupui/theme/artwork.h"
#include "setupui/theme/theme.h"
#include "setupui/tree/binding.h"
#include "setupui/tree/page_switch.h"
#include "setupui/tree/page_table.h"
#include "strings/advanced_mode.h"
#include "strings/favourites.h"

namespace ovani {
namespace {

using Type = GuiControlType;
using enum Attribute;

// Forms whose questions belong to their own dialogs: a reference to one shows no sub-tree.
constexpr uint16_t kNeverEntered[] = {10025, 10022, 10023, 10024, 10038, 10081, 10259, 10027, 10028};

// Ids for the nodes that are looked up again once the page is built; the other rows of kRows need
// none.
enum : NodeId { kLinks = 1, kTreeArea, kExpandButton, kExpandLabel, kFavouriteRows, kHint };

// The tree list sits 2 pixels inside its area of 469 by 516: 2 + 465 + 2 is 469, and 2 + 512 + 2
// is 516. The favourites list begins at 629 and ends at 1001, which leaves 5 pixels on either side
// of its panel from 624 to 1006. A change here needs the boxes in kRows and ShowTree to follow.
constexpr int kTreeWidth = 465;
constexpr int kFavouriteWidth = 372;

const Style kTreeLeafStyle{&theme::kBodyText,
                           {{Width, kTreeWidth - 24},
                            {AutoHeight, true},
                            {Focusable, true},
                            {TextX, 22},
                            {FocusedTextColor, theme::kAccent},
                            {HeaderHotIcon, art::kActiveTreeCollapsed}}};

// A reference whose page the tree holds below it.
const Style kTreeBranchStyle{&kTreeLeafStyle,
                             {{Collapsible, true},
                              {ExpandedIcon, art::kTreeExpanded},
                              {CollapsedIcon, art::kTreeCollapsed},
                              {HeaderHoverIcon, art::kActiveTreeCollapsed}}};

// Rows are 372 - 14 = 358 wide, narrower than the list that holds them.
const Style kFavouriteRowStyle{&theme::kBodyText,
                               {{Width, kFavouriteWidth - 14},
                                {Height, 30},
                                {TextX, 8},
                                {TextAlign, theme::kAlignStart},
                                {TextAlignY, theme::kAlignCentre},
                                {Focusable, true},
                                {TextColor, theme::kText},
                                {FocusedTextColor, theme::kBrightText},
                                {BackgroundColor, theme::kButtonFace},
                                {FocusedBackgroundColor, theme::kFocusBand},
                                {MarkerIcon, art::kRemoveMark},
                                {MarkerHotIcon, art::kActiveRemoveMark}}};

const Style kListStyle{nullptr, {{ListStart, 4}, {ListGap, 4}}};

// The shown tree is a node below the page, so the two are always reset together. Resetting the
// record frees nothing: the nodes go with FreeItemTree, which has to be called while `page` still
// refers to them.
struct FavouritesPage {
    WeakNode page;
    WeakNode shownTree;
};
FavouritesPage favourites;
// Whether the last press of the toolbar's button opened every branch; kept for all trees, and while setup runs.
bool treesExpanded = false;

// The initialisers below follow the order of these fields, with the focused picture before the
// hover one, so their package numbers do not run in sequence.
struct ButtonPictures {
    ImageSource normal, focused, hover;
};
// What the button does next: open every branch, or close them.
constexpr ButtonPictures kExpandPictures{ImageSource::FromPackage(522), ImageSource::FromPackage(524),
                                         ImageSource::FromPackage(523)};
constexpr ButtonPictures kCollapsePictures{ImageSource::FromPackage(525), ImageSource::FromPackage(527),
                                           ImageSource::FromPackage(526)};

// Empty text brings back the general hint. That covers the opening of the page, a question that
// loses the focus and a question whose help is empty. Without a page or a hint node nothing
// happens.
void ShowHint(std::u16string_view text) {
    ItemNode* hint = favourites.page ? FindNodeById(*favourites.page, kHint) : nullptr;
    if (!hint) return;
    hint->Board().SetValue(text.empty() ? GetString(str::kFavouritesHint) : std::u16string(text));
    SyncNodeWidgets(*hint);
}

std::u16string PromptOf(const ControlRecord& control) { return GetString(control.handle, control.prompt); }

void AddFavouriteRow(ItemNode& rows, ControlRecord& question);

// A favourite on the right: its mark or Delete removes it, F4 or the third button jumps to the question.
class FavouriteRow final : public ItemDescriptor {
public:
    // Holds a reference into the form tables, not a copy, so the tables must outlive the row.
    explicit FavouriteRow(ControlRecord& question) : question_(question) {}

    GuiValue GetNodeText() override { return PromptOf(question_); }
    bool IsFocusable() override { return true; }

    // A number equal to ShortcutRequest::Open jumps to the question; any other value, or one that
    // is no number, removes the favourite.
    void OnActivate(const GuiValue& value) override {
        if (value.IsNumber() && value.Number() == static_cast<uint8_t>(ShortcutRequest::Open)) {
            return JumpToQuestion(question_);
        }
        if (const auto entry = FavouriteEntryOf(question_)) RemoveFavourite(*entry);
        // The row goes even when the list held no such entry. It must be the last step, since it
        // frees the node that this item belongs to.
        RemoveRow(Node());
    }

    // Static and given the node, so that nothing after FreeItemTree touches the row or its item.
    // The parent and the index are taken beforehand for the same reason.
    static void RemoveRow(ItemNode& row) {
        ItemNode& list = *row.Parent();
        const auto& rows = list.Children();
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& child) { return child.get() == &row; });
        const size_t index = at - rows.begin();
        FreeItemTree(&row);
        RefreshAndSync(list);
        // The row before takes the focus, or the one that moved up into its place.
        const size_t next = index > 0 ? index - 1 : 0;
        // `rows` refers to the live children, so its size is the count after the removal. Of five
        // rows, removing index 3 focuses index 2, and removing index 0 focuses the new index 0.
        // When the last one is gone, null is passed.
        ShowPage(favourites.page, rows.empty() ? nullptr : rows[std::min(next, rows.size() - 1)].get());
    }

private:
    ControlRecord& question_;
};

// A question in the tree on the left. A reference holds the questions of its page, unless that page was entered on
// the way down already: a form set whose references go round in a circle ends there.
class TreeQuestion final : public ItemDescriptor {
public:
    explicit TreeQuestion(ControlRecord& question) : question_(question) {}

    GuiValue GetNodeText() override { return PromptOf(question_); }
    bool IsFocusable() override { return true; }
    void OnFocus(bool gained) override { ShowHint(gained ? GetString(question_.handle, question_.help) : u""); }

    void OnActivate(const GuiValue&) override {
        // A question that is listed already, or a full list, adds no row, which keeps the rows in
        // step with the list. Both grow at the end, so a rebuild from the list gives the same
        // order.
        if (!AddFavourite(question_)) return;
        // The page is taken as present, because this item is itself a node in it.
        ItemNode& rows = *FindNodeById(*favourites.page, kFavouriteRows);
        AddFavouriteRow(rows, question_);
        SyncNodeWidgets(rows);
        // The new row is the last: the list shows it, while the focus stays in the tree.
        if (auto* list = rows.WidgetAs<CVerticalListContainer>()) list->OnAction(EngineAction::RevealEnd);
        ShowPage(favourites.page, &Node());
    }

private:
    ControlRecord& question_;
};

// Stricter than the test for favourites: text, labels, conditions and controls without a prompt
// are left out too. A reference rejected here takes its whole sub-tree with it, since
// AddTreeQuestions skips it before looking for a page below.
bool IsTreeQuestion(const ControlRecord& control) {
    switch (control.type) {
        case ControlType::Marker:
        case ControlType::Label:
        case ControlType::Text:
        case ControlType::Subtitle:
        case ControlType::InconsistentIf:
        case ControlType::NoSubmitIf:
        case ControlType::Rule:
            return false;
        default:
            return control.prompt != 0 && GetSpecialControlId(control) != kSpecialListId;
    }
}

// Null makes the reference a leaf, which can still be added as a favourite. That is the result for
// a missing or dead page, for form id 0, for the never-shown form, for the forms of kNeverEntered
// and for a page on the path.
PageRecord* SubTreeOf(const ControlRecord& control, const std::vector<const PageRecord*>& path) {
    if (control.type != ControlType::Ref) return nullptr;
    PageRecord* page = Tables().Page(control.destination);
    if (!page || page->formId == 0 || page->formId == form::kNeverShown || !page->IsLive()) return nullptr;
    if (std::find(std::begin(kNeverEntered), std::end(kNeverEntered), page->formId) != std::end(kNeverEntered)) {
        return nullptr;
    }
    // The path holds just the pages above this control. If A refers to B and B back to A, the tree
    // shows A's questions, B's below them, and the reference back to A as a leaf. A second
    // reference to B elsewhere in A still gets its own branch.
    return std::find(path.begin(), path.end(), page) == path.end() ? page : nullptr;
}

void AddTreeQuestions(ItemNode& parent, PageRecord& page, std::vector<const PageRecord*>& path) {
    // Pushed before the loop, so a page that refers to itself ends there too. The matching pop
    // leaves the path as the caller had it, which the caller's remaining controls depend on.
    path.push_back(&page);
    for (ControlRecord& control : page.controls) {
        if (!IsTreeQuestion(control)) continue;
        // Looked up before the row is made, because the row's style depends on whether it will
        // hold a branch.
        PageRecord* below = SubTreeOf(control, path);
        ItemNode& node = AppendRow(parent,
                                   {.control = Type::TreeNode,
                                    .style = {below ? &kTreeBranchStyle : &kTreeLeafStyle},
                                    .valueType = GuiValueType::Text},
                                   std::make_unique<TreeQuestion>(control));
        if (below) AddTreeQuestions(node, *below, path);
    }
    path.pop_back();
}

void AddFavouriteRow(ItemNode& rows, ControlRecord& question) {
    AppendRow(rows, {.control = Type::ShortcutItem, .style = {&kFavouriteRowStyle}, .valueType = GuiValueType::Text},
              std::make_unique<FavouriteRow>(question));
}

// An entry whose question cannot be found gets no row, so there may be fewer rows than entries. A
// row's index is therefore no index into the list, and removal goes by entry instead.
void BuildFavouriteRows(ItemNode& rows) {
    FreeChildNodes(rows);
    for (const FavouriteEntry& entry : FavouriteEntries()) {
        if (ControlRecord* question = FavouriteQuestion(entry)) AddFavouriteRow(rows, *question);
    }
}

// One tree for each top page, made when it is first shown.
class TreePage final : public BoardItem {
public:
    using BoardItem::BoardItem;

    // What the toolbar's button last did to every branch of this tree; a new tree has them closed.
    bool branchesOpen = false;
};

// The cast holds just for nodes made in ShowTree with a TreePage as their item; no other node may
// be passed.
TreePage& TreePageOf(ItemNode& tree) { return static_cast<TreePage&>(tree.Board()); }

// Trees are the children of the tree area, tagged with the index of their top page. Null means
// that this page's tree has not been built yet.
ItemNode* FindTree(PageIndex index) {
    for (const auto& tree : FindNodeById(*favourites.page, kTreeArea)->Children()) {
        if (tree->Board().Tag() == index) return tree.get();
    }
    return nullptr;
}

// Nodes without a widget are passed over, so the tree must be awake and synced before the call, as
// ShowTree takes care to do.
void OpenOrCloseBranches(ItemNode& tree, bool open) {
    const GuiEventCode code = open ? GuiEventCode::ExpandAll : GuiEventCode::CollapseAll;
    ForEachAwakeNode(tree, [code](ItemNode& node) {
        if (node.controlType == Type::TreeNode && node.Widget()) node.Widget()->OnEvent(code);
    });
}

void ShowTree(PageIndex index) {
    PageRecord* page = Tables().Page(index);
    if (!favourites.page || !page) return;
    ItemNode* tree = FindTree(index);
    if (!tree) {
        tree = &AppendRow(*FindNodeById(*favourites.page, kTreeArea), {.control = Type::VerticalList,
                                                                       .box = {2, 2, kTreeWidth, 512},
                                                                       .style = {&kListStyle},
                                                                       .tag = index,
                                                                       .item = MakeItem<TreePage>});
        // Starts empty, since AddTreeQuestions puts the top page on the path itself.
        std::vector<const PageRecord*> path;
        AddTreeQuestions(*tree, *page, path);
    }
    // The tree shown before is hidden, not freed, and FindTree finds it again later. Choosing the
    // link of the tree in view skips this, or it would be hidden and then woken again.
    if (ItemNode* shown = favourites.shownTree; shown && shown != tree) {
        shown->dormant = true;
        if (shown->View()) shown->View()->SetVisible(false);
    }
    favourites.shownTree = tree;
    tree->dormant = false;
    tree->Raise(UpdateLevel::State);
    RefreshAndSync(*tree);
    // The button's next press holds for every tree: one that another tree's press passed by catches up with it.
    if (TreePageOf(*tree).branchesOpen != treesExpanded) {
        // After an expand on tree A, a new tree B has branchesOpen false against treesExpanded
        // true, so it is opened here. Going back to A finds the two equal and sends no event, so
        // this step does not undo branches that the user closed by hand.
        OpenOrCloseBranches(*tree, treesExpanded);
        TreePageOf(*tree).branchesOpen = treesExpanded;
    }
    if (tree->View()) tree->View()->BringToFront();
    ShowPage(favourites.page, tree->Children().empty() ? nullptr : tree->Children().front().get());
}

// The tag is the page index that AddLinks stored in the link.
void OnTreeLink(BoardItem& link) { ShowTree(static_cast<PageIndex>(link.Tag())); }

CVerticalListContainer* ShownTreeList() {
    ItemNode* tree = favourites.shownTree;
    return tree ? tree->WidgetAs<CVerticalListContainer>() : nullptr;
}

// The button's row in kRows has no pictures, so this must run after the page is built as well as
// after each toggle. It marks the button for a rebuild and leaves the syncing to the caller.
void ShowExpandButton() {
    ItemNode& button = *FindNodeById(*favourites.page, kExpandButton);
    const ButtonPictures& pictures = treesExpanded ? kCollapsePictures : kExpandPictures;
    for (const StyleEntry& entry : {StyleEntry{Image, pictures.normal}, StyleEntry{FocusedImage, pictures.focused},
                                    StyleEntry{HoverImage, pictures.hover}}) {
        AppendAttribute(button.attributes, entry);
    }
    button.Raise(UpdateLevel::Rebuild);
    FindNodeById(*favourites.page, kExpandLabel)->Board().SetText(treesExpanded ? str::kCollapseAll : str::kExpandAll);
}

void ToggleExpandAll(BoardItem& button) {
    ItemNode* tree = favourites.shownTree;
    if (!tree) return;
    // Takes the negated flag because the flag itself changes further down. It has to change before
    // ShowExpandButton, which chooses pictures and label by it.
    OpenOrCloseBranches(*tree, !treesExpanded);
    // Opening or closing branches moves the rows, so the old scroll position no longer fits them.
    if (CVerticalListContainer* list = ShownTreeList()) list->ResetScroll();
    treesExpanded = !treesExpanded;
    TreePageOf(*tree).branchesOpen = treesExpanded;
    // The button is made anew with its other pictures, and keeps the focus.
    const bool focused = button.Node().Widget() && button.Node().Widget()->IsFocused();
    ShowExpandButton();
    SyncNodeWidgets(*favourites.page);
    if (focused) (void)FocusNode(button.Node());
}

// A page of the tree on each press, as Page Up and Page Down in it.
void ScrollTreeUp() {
    if (CVerticalListContainer* list = ShownTreeList()) list->OnAction(EngineAction::PageUp);
}

void ScrollTreeDown() {
    if (CVerticalListContainer* list = ShownTreeList()) list->OnAction(EngineAction::PageDown);
}

void OnDeleteAll() {
    DeleteAllFavourites();
    // The rows are made from the list, so the list has to change before they are rebuilt.
    BuildFavouriteRows(*FindNodeById(*favourites.page, kFavouriteRows));
    ShowPage(favourites.page);
}

void OnRecoverDefault() {
    RecoverDefaultFavourites();
    BuildFavouriteRows(*FindNodeById(*favourites.page, kFavouriteRows));
    ShowPage(favourites.page);
}

// Serves both the page itself and the Exit button. All trees are freed with the page, but
// treesExpanded stays: after an expand, the trees of the next visit are opened by ShowTree as each
// is first shown.
void LeaveFavourites() {
    FreeItemTree(favourites.page);
    favourites = {};
    ShowAdvancedFrame();
}

const Style kTitleStyle{&theme::kHeading, {{FontSize, theme::kHeadingSize}}};

// The tree's toolbar: 24x24 buttons in one line below it, their pictures lit when focused or under the pointer.
constexpr int kScrollUpLeft = 150;
constexpr int kScrollDownLeft = 180;
constexpr int kExpandLeft = 210;
// Lefts of 150, 180 and 210 with a width of 24 leave gaps of 6 pixels. The top of 629 lies 3
// pixels below the top of the strip at 626.
constexpr Box ToolbarBox(int left) { return {left, 629, 24, 24}; }
// Keeps the address of `pictures`, so the style must live as long as the rows do; those passed
// here are constants of this namespace.
constexpr PageRow ToolbarButton(int left, const Style& pictures, ItemHandler handler) {
    return {.control = Type::Button, .box = ToolbarBox(left), .style = {&pictures}, .handler = handler};
}
const Style kScrollUpButton{nullptr,
                            {{Image, ImageSource::FromPackage(4150)},
                             {FocusedImage, ImageSource::FromPackage(4151)},
                             {HoverImage, ImageSource::FromPackage(4151)}}};
const Style kScrollDownButton{nullptr,
                              {{Image, ImageSource::FromPackage(4152)},
                               {FocusedImage, ImageSource::FromPackage(4153)},
                               {HoverImage, ImageSource::FromPackage(4153)}}};

// The first row is the page. Each panel image comes before the list or buttons that lie on it. The
// three buttons at the lower right are 124 wide with gaps of 5, and the last ends at 882 + 124 =
// 1006, in line with the panel above, where 624 + 382 is 1006.
constexpr PageRow kRows[] = {
    {.control = Type::Page, .box = kFullScreen, .style = {&theme::kOpaquePage}, .handler = LeaveFavourites},
    {.control = Type::StateImage, .box = kFullScreen, .style = {&theme::kBackdrop}},
    {.control = Type::Label, .box = {14, 82, 400}, .style = {&kTitleStyle}, .text = str::kTreeMapTitle},
    {.control = Type::Label, .box = {624, 82, 382}, .style = {&kTitleStyle}, .text = str::kFavouritesTitle},
    {.control = Type::StateImage, .box = {15, 108, 127, 550}, .style = {&theme::kPanelArea}},
    {.id = kLinks, .control = Type::VerticalList, .box = {17, 110, 123, 546}, .style = {&kListStyle}},
    {.id = kTreeArea, .control = Type::Page, .box = {143, 108, 469, 516}, .style = {&theme::kPanelArea}},
    {.control = Type::StateImage, .box = {143, 626, 469, 31}, .style = {&theme::kPanelArea}},
    ToolbarButton(kScrollUpLeft, kScrollUpButton, ScrollTreeUp),
    ToolbarButton(kScrollDownLeft, kScrollDownButton, ScrollTreeDown),
    {.id = kExpandButton, .control = Type::Button, .box = ToolbarBox(kExpandLeft), .handler = ToggleExpandAll},
    {.id = kExpandLabel,
     .control = Type::Label,
     .box = {242, 632, 220},
     .style = {&theme::kBodyText},
     .text = str::kExpandAll},
    {.control = Type::StateImage, .box = {624, 108, 382, 400}, .style = {&theme::kPanelArea}},
    {.id = kFavouriteRows,
     .control = Type::VerticalList,
     .box = {629, 112, kFavouriteWidth, 392},
     .style = {&kListStyle}},
    {.id = kHint, .control = Type::Label, .box = {624, 516, 382, 100}, .style = {&theme::kNote, {{WrapText, true}}}},
    {.control = Type::Button,
     .box = {624, 624, 124, 35},
     .style = {&theme::kButton},
     .text = str::kRecoverDefault,
     .handler = OnRecoverDefault},
    {.control = Type::Button,
     .box = {753, 624, 124, 35},
     .style = {&theme::kButton},
     .text = str::kDeleteAll,
     .handler = OnDeleteAll},
    {.control = Type::Button,
     .box = {882, 624, 124, 35},
     .style = {&theme::kButton},
     .text = str::kExitButton,
     .handler = LeaveFavourites},
};

const Style kLinkStyle{&theme::kFlatButton, {{Width, 119}, {Height, 30}, {TextX, 8}, {TextAlign, theme::kAlignStart}}};

void AddLinks(ItemNode& links) {
    for (const PageRecord& page : Tables().pages) {
        // The favourites form is a tab page as well, and is left out so that this page offers no
        // tree of itself.
        if (!IsTabPage(page) || !IsSetupForm(page, page.formId) || page.formId == form::kFavourites) continue;
        ItemNode& link = AppendRow(
            links, {.control = Type::Button, .style = {&kLinkStyle}, .handler = OnTreeLink, .tag = page.index});
        link.Board().SetValue(GetString(page.handle, page.title));
    }
}

void OpenFavourites() {
    if (!IsAdvancedFrameShown()) return;
    // An earlier page must be freed before the record is reset, as the record is what refers to it
    // here.
    FreeItemTree(favourites.page);
    favourites = {};
    ItemNode& page = BuildPage(kRows);
    // Set before the calls below, because ShowExpandButton, ShowHint and ShowTree find their nodes
    // through it.
    favourites.page = page;
    ShowExpandButton();
    AddLinks(*FindNodeById(page, kLinks));
    BuildFavouriteRows(*FindNodeById(page, kFavouriteRows));
    ShowHint(u"");
    SwitchToPage(page);
    // Without a main page the links and the favourites still appear, and the tree area stays empty
    // until a link is pressed.
    if (const PageRecord* main = FindSetupPageByFormId(form::kMain)) ShowTree(main->index);
}

// Drops the references without freeing the page, and unlike LeaveFavourites also puts the expand
// button back to its first state.
void ForgetFavouritesPage() {
    favourites = {};
    treesExpanded = false;
}

}  // namespace

void BindFavouritesPage(SetupFeatures& features) {
    features.openFavourites = OpenFavourites;
    features.hotKeys.push_back({efi::kScanF3, OpenFavourites});
    features.closing.push_back(ForgetFavouritesPage);
}

}  // namespace ovani
