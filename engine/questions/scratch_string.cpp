#include "engine/questions/scratch_string.h"

#include <algorithm>
#include <vector>

#include "engine/hii/strings.h"

namespace ovani {
namespace {

// A handle can come back for another package list. An id is ours only while it still holds this text, which shows
// nothing and which no package has of its own.
constexpr std::u16string_view kBlank = u"\u200B\u200B";

struct IdleString {
    efi::HiiHandle package;
    StringId id;
};
std::vector<IdleString> idleStrings;

StringId TakeIdleString(efi::HiiHandle package) {
    const auto idle = std::find_if(idleStrings.begin(), idleStrings.end(),
                                   [package](const IdleString& string) { return string.package == package; });
    if (idle == idleStrings.end()) return 0;
    const StringId id = idle->id;
    idleStrings.erase(idle);
    return HiiGetString(package, id) == kBlank ? id : 0;
}

}  // namespace

ScratchString::ScratchString(efi::HiiHandle package, std::u16string_view text)
    : package_(package), id_(HiiSetStringAllLanguages(package, TakeIdleString(package), text)) {}

ScratchString::~ScratchString() {
    if (id_ == 0) return;
    HiiSetStringAllLanguages(package_, id_, kBlank);
    idleStrings.push_back({package_, id_});
}

}  // namespace ovani
