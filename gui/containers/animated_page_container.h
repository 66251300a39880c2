// A page in which the arrow keys and Tab all go round its children, and nothing but the focus leaves it. It slides
// along a path that it is given, and without one stays in its parent's corner.
#pragma once

#include "gui/containers/page_container.h"

namespace ovani {

class CAnimatedPageContainer final : public CPageContainer {
public:
    using CPageContainer::CPageContainer;
    using CPageContainer::SlidePath;

    void SetSlidePath(const SlidePath& path) { path_ = path; }

    void OnEvent(GuiEventCode code) override;

private:
    SlidePath PlanSlide() override { return path_; }

    SlidePath path_;
};

}  // namespace ovani
