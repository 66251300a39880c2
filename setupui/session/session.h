// A session of the graphical setup: from the moment POST or SendForm asks for setup until the user leaves. Everything
// is made at entry and released at exit, so setup can be opened any number of times in one boot.
#pragma once

#include "platform/uefi/types.h"

namespace ovani {

class ItemNode;
class VariableCache;

/// Returns when the user leaves, unless a change requires a reset. NotFound without graphics output or a board mouse.
Status RunGraphicalSetup();
bool IsSetupRunning();

/// Announces setup to the platform and asks for the password, once a boot.
void PrepareSetupEntry();

/// Shows the Advanced-mode frame, or the easy mode if the board starts in it. The first call of a session loads the
/// engine's data; if that fails, the session ends with the error.
void EnterGraphicalSetup();

/// Ends the session after this pass of the main loop.
void QuitSetup();

/// Shows the empty black page, and makes it the one that dialogs return to.
void ShowBlankPage();
/// Whether `page` is that empty page: it has no way out, so a page opened over it is left for setup instead.
bool IsBlankPage(const ItemNode* page);

/// The working values as they were when the engine's data was loaded.
const VariableCache& EntrySnapshot();

/// Makes the language in use the one that RestoreEntryLanguage goes back to, as after a save.
void RememberEntryLanguage();
void RestoreEntryLanguage();

/// Whether the system integrator wants the pages without the maker's logo.
bool IsMakerLogoHidden();

/// Whether pages slide in, as the setting stands in the edit cache.
bool IsPageAnimationOn();

}  // namespace ovani
