// The panels of the easy mode that change settings. The tuning preset and the boot order are kept here while the page
// is up or lies under another, such as the fan page, and handed to the engine's working values when the user leaves
// for the Advanced mode or saves; the memory profile goes to the board at once.
#pragma once

#include "setupui/tree/page_table.h"

namespace ovani {

/// Fills the panels' rows on the built page: the memory profile's choices and the preset on display.
void PrepareEasyControls(ItemNode& page);
/// Each time the page is shown: the boot list anew, the memory profile, and the preset that was stepped to or, when
/// none was, as the working values hold it.
void RefreshEasyControls(ItemNode& page);

/// Hands the stepped preset and a dragged boot order to the working values, once.
void CommitEasyControls();
/// Forgets what was stepped and dragged; for after the working values were replaced.
void DropEasyControls();

/// The item of the memory profile's drop-down.
std::unique_ptr<ItemDescriptor> MakeProfileDropDown(const PageRow& row);

// Handlers of the panels' rows.
void OnTuningPresetPrevious();
void OnTuningPresetNext();
void OnMemoryProfileChanged(BoardItem& dropDown);
void OnBootListReordered(BoardItem& grid);
void OnSwitchAllBootList();

}  // namespace ovani
