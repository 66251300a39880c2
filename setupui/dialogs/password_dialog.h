// The dialog of a password question: the setup's own passwords, a drive's, or one of a form. It asks for the current
// password when there is one, and for the new one twice.
#pragma once

namespace ovani {

struct ControlRecord;

void OpenPasswordDialog(ControlRecord& question);

}  // namespace ovani
