// The server's update index: for each published image a "<version>", a "<release-date>" (day/month/year) and a
// "<path>" line, such as "<path>\fw\board\B1401.zip". No firmware calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovani::net {

inline constexpr size_t kMostIndexEntries = 20;

struct IdxEntry {
    std::u16string name;
    uint64_t version = 0;
    /// The year as (year + 48) modulo 256: the two-digit year for 2000 to 2207.
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    /// The folder on the server, with the separators as the index writes them.
    std::u16string romPath;
};

struct UpdateIndex {
    /// The complete entries, in the order of the text.
    std::vector<IdxEntry> entries;

    /// The entry of the highest version, with its own file; nothing when no entry is complete.
    const IdxEntry* Newest() const;
};

UpdateIndex ParseUpdateIndex(std::string_view text);

}  // namespace ovani::net
