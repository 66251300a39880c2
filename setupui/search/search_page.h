// The search page: F9 or the Search button lists, as editable rows, every question of the main form set whose English
// prompt holds the typed query. Esc or Exit goes back to where the search was opened.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ovani {

struct SetupFeatures;
struct ControlRecord;

void BindSearch(SetupFeatures& features);

/// Most questions that one search lists; further matches are left out.
inline constexpr size_t kMaxSearchResults = 512;
/// Most characters of a query, as the search box takes them.
inline constexpr uint16_t kMaxQueryLength = 31;

/// Whether the query may be searched for: two characters, or a single digit.
bool IsSearchableQuery(std::u16string_view query);

/// The questions that a search for `query` lists, in page order and then control order.
std::vector<ControlRecord*> FindMatchingQuestions(std::u16string_view query);

}  // namespace ovani
