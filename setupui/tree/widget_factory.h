// Makes the widget class that a control type names.
#pragma once

#include "gui/controls/control_type.h"

namespace ovani {

class CView;

/// The view of the new widget, which `parent` owns; null for a type without a class.
CView* CreateNodeWidget(GuiControlType type, CView& parent);

}  // namespace ovani
