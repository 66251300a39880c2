#include "engine/ui/control.h"

namespace ovani {

Status UiControl::Initialize(const ControlRecord& record) {
    if (!record.opcode || !record.flags.shown) return Status::Unsupported;
    record_ = record;
    return Status::Success;
}

void UiControl::SetDimensions(int width, int height) {
    area_.width = width;
    area_.height = height;
}

void UiControl::SetPosition(int column, int row) {
    area_.column = column;
    area_.row = row;
}

void UiControl::SetAttributes(TextAttribute foreground, TextAttribute background) {
    if (foreground != 0) foreground_ = foreground;
    if (background != 0) background_ = background;
}

bool RefreshCountdown::Tick() {
    if (remaining_ == 0 || --remaining_ != 0) return false;
    remaining_ = interval_;
    return true;
}

}  // namespace ovani
