// The bridge to an on-screen keyboard that another driver of the platform may offer. The keyboard draws through a
// graphics output of ours, whose block transfers land in a console window of the GUI instead of the frame buffer,
// and reads a pointer of ours, which reports only while the pointer is over the keyboard. So the keyboard is one
// more window above the page, and a click goes either to the keyboard or to the GUI, never to both.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

struct SetupFeatures;
enum class KeyboardLayout;

/// Locates the keyboard, hands it our graphics output and pointer, starts it and makes its window; once for the
/// session. NotFound without a keyboard driver, or when no window can be made.
Status AttachOnScreenKeyboard();
/// Shows the keyboard and copies its whole picture into the window.
void ShowKeyboardWindow();
/// Shows a hidden keyboard or hides a shown one, for the user; an edit box then leaves it as it is.
Status ToggleOnScreenKeyboard();
/// When editing starts: the layout for what is edited, and the keyboard shown unless it already is.
void OpenOnScreenKeyboard(KeyboardLayout layout);
/// When editing ends: hides the keyboard if an edit box showed it, and sets the layout back to 0.
void CloseOnScreenKeyboard();
bool IsOnScreenKeyboardVisible();
/// True when the keyboard is shown, the point lies strictly inside it and its window is not being dragged: the
/// keyboard then reads the pointer, and the GUI is told only where it is.
bool RouteKeyboardPointer(int x, int y);
/// Hides and stops the keyboard and takes our interfaces back from it. The window goes with the GUI.
void ReleaseOnScreenKeyboard();

void BindOnScreenKeyboard(SetupFeatures& features);

}  // namespace ovani
