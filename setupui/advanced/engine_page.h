// The item tree of one engine page inside the frame: a back row on a sub-page, and a row for each control.
#pragma once

#include <vector>

#include "engine/forms/records.h"
#include "setupui/questions/question_items.h"

namespace ovani {

inline constexpr int kPageWidth = 837;
inline constexpr int kPageHeight = 466;

class EnginePage final : public ItemDescriptor {
public:
    /// Appends a dormant page without rows.
    static EnginePage& Build(ItemNode& pageArea, PageRecord& page);
    /// `node` has to be one that Build made.
    static EnginePage& Of(ItemNode& node) { return static_cast<EnginePage&>(node.Item()); }

    explicit EnginePage(PageRecord& page) : page_(page) {}

    PageRecord& Record() const { return page_; }

    /// Builds the rows the first time, and again when they depend on a list.
    void UpdateRows();
    ItemNode* FindRow(const RowKey& key) const;

private:
    ItemNode& Body() const { return *Node().Children().front(); }
    void BuildRows();

    PageRecord& page_;
    bool built_ = false;
    bool hasBackRow_ = false;
    std::vector<ControlRecord*> favourites_;
};

}  // namespace ovani
