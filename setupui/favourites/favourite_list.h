// The list of favourite questions: what the My Favorites tab shows and the favourites page edits. It is loaded from
// `MyFav` when the engine's data is, or made from a default list, and written back only by Save & reset, with the log.
#pragma once

#include <span>
#include <vector>

#include "engine/forms/records.h"
#include "include/variables/favourites.h"
#include "platform/base/bytes.h"

namespace ovani {

struct SetupFeatures;

void BindFavouriteList(SetupFeatures& features);

/// Most entries that the list holds; a stored list is cut there, and further additions are refused.
inline constexpr size_t kMaxFavourites = 200;

/// The entries of a stored list, in order: a partial record at the end and repeated entries are dropped.
std::vector<FavouriteEntry> ParseFavourites(ByteSpan stored);

std::span<const FavouriteEntry> FavouriteEntries();

/// The entry that names this question; none for a control outside the main form set.
std::optional<FavouriteEntry> FavouriteEntryOf(const ControlRecord& control);
/// The first control of the main form set that the entry names, or null: an entry may outlive its question.
ControlRecord* FavouriteQuestion(const FavouriteEntry& entry);
bool IsFavourite(const ControlRecord& control);

/// False when it already is one, or the list is full.
bool AddFavourite(const ControlRecord& control);
/// False when it was none.
bool RemoveFavourite(const FavouriteEntry& entry);
/// Empties the list, and keeps the defaults from coming back at the next entry.
void DeleteAllFavourites();
/// Replaces the list with the default questions that exist on this board.
void RecoverDefaultFavourites();

}  // namespace ovani
