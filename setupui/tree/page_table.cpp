#include "setupui/tree/page_table.h"

#include <algorithm>

namespace ovani {
namespace {

GuiValueType UsualValueType(GuiControlType control) {
    switch (control) {
        case GuiControlType::OptionList:
        case GuiControlType::DropDown:
            return GuiValueType::OneOf;
        case GuiControlType::ToggleSwitch:
            return GuiValueType::Flag;
        case GuiControlType::DateEditor:
            return GuiValueType::Date;
        case GuiControlType::TimeEditor:
            return GuiValueType::Time;
        case GuiControlType::ProgressBar:
            return GuiValueType::Signed64;
        default:
            return GuiValueType::Text;
    }
}

std::unique_ptr<ItemNode> MakeNode(const PageRow& row, std::unique_ptr<ItemDescriptor> item) {
    const GuiValueType valueType = row.valueType == GuiValueType::None ? UsualValueType(row.control) : row.valueType;
    auto node = std::make_unique<ItemNode>(row.control, valueType, std::move(item));
    node->id = row.id;
    node->attributes = BuildAttributeList(row.style, row.box);
    return node;
}

void AddRows(ItemNode& root, std::span<const PageRow> rows, std::span<const NodeId> omitted) {
    for (const PageRow& row : rows) {
        if (std::find(omitted.begin(), omitted.end(), row.id) != omitted.end()) continue;
        const bool underRoot = row.parent == 0 || row.parent == root.id;
        if (ItemNode* parent = underRoot ? &root : FindNodeById(root, row.parent)) AppendRow(*parent, row);
    }
}

std::unique_ptr<ItemNode> BuildRows(std::span<const PageRow> rows, std::span<const NodeId> omitted) {
    std::unique_ptr<ItemNode> root = MakeNode(rows.front(), rows.front().item(rows.front()));
    AddRows(*root, rows.subspan(1), omitted);
    return root;
}

}  // namespace

ItemNode& BuildPage(std::span<const PageRow> rows, std::span<const NodeId> omitted) {
    return AddPageRoot(BuildRows(rows, omitted));
}

ItemNode& BuildJoinedPage(std::initializer_list<std::span<const PageRow>> tables, std::span<const NodeId> omitted) {
    std::unique_ptr<ItemNode> root = BuildRows(*tables.begin(), omitted);
    for (const std::span<const PageRow> table : std::span(tables).subspan(1)) AddRows(*root, table, omitted);
    return AddPageRoot(std::move(root));
}

ItemNode& AppendRows(ItemNode& parent, std::span<const PageRow> rows) {
    return AppendChildNode(parent, BuildRows(rows, {}));
}

ItemNode& AppendRow(ItemNode& parent, const PageRow& row) { return AppendRow(parent, row, row.item(row)); }

ItemNode& AppendRow(ItemNode& parent, const PageRow& row, std::unique_ptr<ItemDescriptor> item) {
    return AppendChildNode(parent, MakeNode(row, std::move(item)));
}

BoardItem& BoardItemOf(const ItemNode& page, NodeId id) { return FindNodeById(page, id)->Board(); }

}  // namespace ovani
