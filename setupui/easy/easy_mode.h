// The easy mode: the one-screen summary of the board that F7 switches to from the Advanced-mode frame and back. It
// shows the board's facts and live read-outs, the fans and the processor fan's curve, and three panels that change
// settings: the tuning preset, the memory profile and the boot priority.
#pragma once

namespace ovani {

struct SetupFeatures;

void BindEasyMode(SetupFeatures& features);

}  // namespace ovani
