// The dialog that sets the real-time clock. Its boxes follow the running clock until the user edits one.
#pragma once

namespace ovani {

void OpenDateTimeDialog();

}  // namespace ovani
