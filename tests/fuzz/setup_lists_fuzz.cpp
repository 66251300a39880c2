// The lists that setup keeps in variables of its own, which the operating system may write: the favourites, the
// order of the start page's tiles and the log of the last save. The input is a byte that picks the list, then its
// stored bytes.
#include <algorithm>

#include "include/variables/event_log.h"
#include "setupui/exit/event_log.h"
#include "setupui/favourites/favourite_list.h"
#include "setupui/start/start_pages.h"
#include "tests/fake/firmware.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    static fake::Firmware& firmware = fake::PowerOn();
    if (size == 0) return 0;
    const ByteSpan stored(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            const std::vector<FavouriteEntry> entries = ParseFavourites(stored);
            Require(entries.size() <= kMaxFavourites && entries.size() * sizeof(FavouriteEntry) <= stored.size());
            for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
                Require(std::find(entry + 1, entries.end(), *entry) == entries.end());
            }
            break;
        }
        case 1: {
            std::vector<uint16_t> order = ParseTileOrder(stored);
            std::ranges::sort(order);
            for (uint16_t i = 0; i < kTileCount; ++i) Require(order.size() == kTileCount && order[i] == kFirstTile + i);
            break;
        }
        default: {
            firmware.variables.Put(BiosEventLog::kName, BiosEventLog::kGuid, stored);
            size_t characters = 0;
            for (const std::u16string& line : ReadEventLog()) characters += line.size() + 1;
            Require(characters <= stored.size() / 2 + 1);
            firmware.variables.writeLog.clear();
        }
    }
    return 0;
}
