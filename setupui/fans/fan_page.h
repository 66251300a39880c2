// The fan page, "Lum-Fan Control": the fans on the left, the selected fan's curve in the middle, and below it the
// profiles, the DC/PWM switch, the fan-off switch, Undo, Apply and Exit. A profile, a header mode or an applied manual
// curve is stored and programmed at once (setupui/board/fan_tuning.h).
#pragma once

namespace ovani {

struct SetupFeatures;

void BindFanPage(SetupFeatures& features);

}  // namespace ovani
