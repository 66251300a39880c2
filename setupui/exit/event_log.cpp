#include "setupui/exit/event_log.h"

#include <algorithm>

#include "include/variables/event_log.h"
#include "platform/base/format.h"
#include "platform/base/services.h"
#include "platform/base/strings.h"
#include "platform/base/variables.h"

namespace ovani {
namespace {

std::u16string TimeStamp() {
    efi::Time now{};
    if (Failed(Runtime().GetTime(&now, nullptr))) now = {};
    return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.year, now.month, now.day, now.hour, now.minute, now.second);
}

}  // namespace

void WriteEventLog(std::span<const std::u16string> changes) {
    if (changes.empty()) return;
    ByteWriter log;
    log.Append(TerminatedBytes(TimeStamp()));
    for (const std::u16string& line : changes) log.Append(TerminatedBytes(line));
    // The settings are safe by now. A log that finds no room must only not leave an older one to pass for the last.
    if (Failed(WriteVariable(BiosEventLog::kName, BiosEventLog::kGuid, BiosEventLog::kAttributes, log.View()))) {
        DeleteVariable(BiosEventLog::kName, BiosEventLog::kGuid);
    }
}

std::vector<std::u16string> ReadEventLog() {
    const Bytes log = ReadVariable(BiosEventLog::kName, BiosEventLog::kGuid).value_or(Bytes());
    std::vector<std::u16string> lines;
    for (ByteSpan rest = log; rest.size() >= sizeof(char16_t);) {
        const size_t length = lines.emplace_back(TextFromBytes(rest)).size();
        rest = rest.subspan(std::min(rest.size(), (length + 1) * sizeof(char16_t)));
    }
    return lines;
}

}  // namespace ovani
