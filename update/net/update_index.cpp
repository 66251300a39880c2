#include "update/net/update_index.h"

#include "platform/base/debug.h"
#include "platform/base/strings.h"

namespace ovani::net {
namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint64_t kLargestVersion = 999'999'999'999;

/// The rest of the line after `at`, without its LF and without a CR before it.
std::string_view LineFrom(std::string_view text, size_t at) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

/// The decimal digits at the start; a value too large for a version counts as the largest.
uint64_t LeadingNumber(std::string_view text) {
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + uint64_t(text[i] - '0'), kLargestVersion);
    return value;
}

void ReadReleaseDate(std::string_view line, IdxEntry& entry) {
    line = SkipBlanks(line);
    const size_t firstSlash = line.find('/');
    if (firstSlash == std::string_view::npos) return;
    entry.day = uint8_t(LeadingNumber(line));
    const size_t secondSlash = line.find('/', firstSlash + 1);
    if (secondSlash == std::string_view::npos) return;
    entry.month = uint8_t(LeadingNumber(line.substr(firstSlash + 1)));
    entry.year = uint16_t((LeadingNumber(line.substr(secondSlash + 1)) + 48) % 256);
    DebugPrint("Day=%d    Month=%d    Year=%d\n", entry.day, entry.month, entry.year);
}

/// The path starts at its first separator, a backslash or else a slash; folder and name split at the last.
bool ReadPath(std::string_view line, IdxEntry& entry) {
    char separator = '\\';
    size_t start = line.find(separator);
    if (start == std::string_view::npos) {
        separator = '/';
        start = line.find(separator);
    }
    if (start == std::string_view::npos) {
        DebugPrint("GetPath: can't find symbol\n");
        return false;
    }
    const std::string_view path = line.substr(start);
    const size_t last = path.rfind(separator);
    entry.romPath = Widen(path.substr(0, last));
    entry.name = Widen(path.substr(last + 1));
    DebugPrint("Rom path is %s\nRom name is %s\n", entry.romPath, entry.name);
    return !entry.name.empty();
}

}  // namespace

const IdxEntry* UpdateIndex::Newest() const {
    const IdxEntry* newest = nullptr;
    for (const IdxEntry& entry : entries)
        if (!newest || entry.version > newest->version) newest = &entry;
    return newest;
}

UpdateIndex ParseUpdateIndex(std::string_view text) {
    DebugPrint("AnalyzeIdx\n");
    UpdateIndex index;
    size_t at = 0;
    while (index.entries.size() < kMostIndexEntries) {
        const size_t version = text.find(kVersionTag, at);
        if (version == std::string_view::npos) {
            DebugPrint("can't find <version>\n");
            break;
        }
        IdxEntry entry;
        entry.version = LeadingNumber(SkipBlanks(LineFrom(text, version + kVersionTag.size())));
        DebugPrint("Version=%04d\n", entry.version);

        const size_t date = text.find(kDateTag, version);
        if (date == std::string_view::npos) {
            DebugPrint("can't find <release-date>\n");
            break;
        }
        ReadReleaseDate(LineFrom(text, date + kDateTag.size()), entry);

        const size_t path = text.find(kPathTag, date);
        if (path == std::string_view::npos) {
            DebugPrint("can't find <path>\n");
            break;
        }
        at = path + kPathTag.size();
        if (ReadPath(LineFrom(text, at), entry)) index.entries.push_back(std::move(entry));
    }
    return index;
}

}  // namespace ovani::net
