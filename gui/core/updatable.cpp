#include "gui/core/updatable.h"

#include <utility>

#include "gui/view/view.h"

namespace ovani {
namespace {

CUpdatable* newest = nullptr;
bool updatePending = false;

class CFunctionUpdatable final : public CUpdatable {
public:
    explicit CFunctionUpdatable(std::function<void()> update) : update_(std::move(update)) {}

private:
    void Update() override { update_(); }

    std::function<void()> update_;
};

}  // namespace

CUpdatable::CUpdatable() : next_(std::exchange(newest, this)) {
    if (next_) next_->previous_ = this;
}

CUpdatable::~CUpdatable() {
    if (next_) next_->previous_ = previous_;
    (previous_ ? previous_->next_ : newest) = next_;
}

void CUpdatable::MarkDirty() { dirty_ = updatePending = true; }

Ref<CUpdatable> MakeUpdatable(std::function<void()> update) { return MakeRef<CFunctionUpdatable>(std::move(update)); }

void ProcessUpdateList() {
    while (std::exchange(updatePending, false)) {
        // Rows that many updates resize are stacked once, after the walk.
        const LayoutBatch batch;
        // The reference keeps the node, and so its place in the list, through its own update.
        for (Ref<CUpdatable> node = newest; node; node = node->next_) {
            if (std::exchange(node->dirty_, false)) node->Update();
        }
    }
}

}  // namespace ovani
