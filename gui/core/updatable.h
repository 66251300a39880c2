// Deferred updates. A view only marks its listeners dirty when it changes; the event loops run each dirty listener's
// Update once, later, so that many changes cost one update and layout code does not recurse.
#pragma once

#include <functional>

#include "platform/base/ref.h"

namespace ovani {

class CUpdatable : public RefCounted {
public:
    void MarkDirty();

protected:
    CUpdatable();
    ~CUpdatable() override;

    virtual void Update() = 0;

private:
    friend void ProcessUpdateList();

    bool dirty_ = false;
    CUpdatable* previous_ = nullptr;
    CUpdatable* next_ = nullptr;
};

Ref<CUpdatable> MakeUpdatable(std::function<void()> update);

// Updates the dirty nodes, newest first, again and again until none is left dirty. An update may create and destroy
// nodes, its own included.
void ProcessUpdateList();

}  // namespace ovani
