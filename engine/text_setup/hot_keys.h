// The keys and screen areas that act on the whole text-mode setup, whatever has the focus.
#pragma once

#include <span>

#include "engine/text/screen.h"
#include "include/key_record.h"

namespace ovani {

class UiAction;

struct HotKeyRow {
    uint16_t scanCode;
    char16_t character;
    uint32_t shiftState;
    /// Null for a key whose feature only the graphical setup has: the text screen takes it and does nothing.
    void (*handler)();
};

struct HotClickRow {
    CellArea area;
    /// Null for an area that only takes the click.
    void (*handler)(const UiAction& action, const CellArea& area);
};

std::span<const HotKeyRow> HotKeyTable();
/// The areas of the 100-column screen, then those of the 80-column one.
std::span<const HotClickRow> HotClickTable();

/// What the hot keys, the key legend and the fixed items of the root page run.
namespace text_command {
void ShowGeneralHelp();
void LoadPreviousValues();
void LoadFailSafeDefaults();
void LoadOptimizedDefaults();
void SaveAndExit();
void SaveAndReset();
void ExitWithoutSaving();
void ResetWithoutSaving();
}  // namespace text_command

/// Whether the key is one of the hot keys, so that an inconsistent page keeps it from acting.
bool IsHotKey(const KeyRecord& key);

}  // namespace ovani
