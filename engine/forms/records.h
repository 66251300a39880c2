// What the engine knows about a form, a statement or question, a variable store and a form set.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/forms/ifr_opcode.h"
#include "include/marked_control_kind.h"
#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

using PageIndex = uint16_t;
using VariableIndex = uint32_t;

inline constexpr PageIndex kRootPage = 0;
inline constexpr PageIndex kNoPage = 0xFFFF;
inline constexpr VariableIndex kNoVariable = 0xFFFFFFFF;

inline constexpr uint16_t kStandardDefaultId = 0;
inline constexpr uint16_t kManufacturingDefaultId = 0x20;
inline constexpr uint8_t kRefreshTicksPerSecond = 5;

/// The numbers are those of the setup data.
enum class ControlType : uint16_t {
    Marker = 0,  // LOCKED, MODAL_TAG or a gap on the root page: nothing to show
    Ref = 1,
    Label = 2,
    Text = 3,
    Date = 4,
    Time = 5,
    OneOf = 6,
    Subtitle = 8,
    InconsistentIf = 9,
    Checkbox = 10,
    Numeric = 11,
    Password = 13,
    MenuBar = 14,
    OrderedList = 15,
    String = 19,
    NoSubmitIf = 22,
    Action = 27,
    ResetButton = 28,
    Rule = 29,
    BoardCheckbox = 31,  // a checkbox with the board's extension GUID in its scope
};

/// What a user without the administrator's password gets. Anything but ByConditions overrides the IFR conditions.
enum class ControlAccess : uint8_t { ByConditions = 0, Everyone = 1, GrayedForUser = 2, HiddenFromUser = 3 };

struct ControlFlags {
    bool shown = true;
    ControlAccess access = ControlAccess::ByConditions;
    bool resetRequired = false;
    bool readOnly = false;
    bool callback = false;
    bool expressionDefault = false;
    uint8_t refreshTicks = 0;
    bool refreshByEvent = false;
    bool valueExpressions = false;  // MAP, READ or WRITE, on the page of a standard form map

    bool operator==(const ControlFlags&) const = default;
};

struct DefaultEntry {
    uint16_t id = 0;
    Bytes value;

    bool operator==(const DefaultEntry&) const = default;
};

/// One IFR statement or question. A copy stays usable after its form set is gone, since it shares the IFR.
struct ControlRecord {
    efi::HiiHandle handle = nullptr;  // null once the form set is gone
    ControlType type = ControlType::Marker;
    ControlFlags flags;
    PageIndex page = kRootPage;
    uint16_t questionId = 0;  // of a RULE: the rule id
    StringId prompt = 0;
    StringId help = 0;

    VariableIndex variable = kNoVariable;
    uint16_t valueOffset = 0;  // within the variable
    StringId devicePath = 0;   // of a VARSTORE_DEVICE in the question's scope

    PageIndex destination = kNoPage;  // of a REF
    uint16_t targetQuestionId = 0;    // of a REF: the question to focus there

    /// With the form id, these name a control in the stored favourites.
    uint16_t positionKey = 0;  // the ordinal of the opcode within its form
    uint16_t subKey = 0;

    std::shared_ptr<const Bytes> ifr;  // holds the two opcodes below
    IfrOpcode opcode;                  // none for InconsistentIf and NoSubmitIf
    IfrOpcode condition;               // the outermost condition around the control; of a Rule: its expression

    /// All of one width, and empty when the question has no constant default.
    Bytes standardDefault;
    Bytes manufacturingDefault;
    std::vector<DefaultEntry> defaults;  // one for each DEFAULT opcode with a constant

    size_t DefaultWidth() const { return standardDefault.size(); }
    /// An INCONSISTENT_IF or NO_SUBMIT_IF, which has no opcode of its own here.
    bool IsCheck() const { return type == ControlType::InconsistentIf || type == ControlType::NoSubmitIf; }
};

struct PageFlags {
    bool noTab = false;  // keeps a parentless page off the tab bar
    bool modal = false;
    bool runtimeTop = false;  // the top page of a form set that the setup data does not know
    bool standardFormMap = false;

    bool operator==(const PageFlags&) const = default;
};

/// One form.
struct PageRecord {
    efi::HiiHandle handle = nullptr;  // null for the root page, and while the form set is absent
    uint16_t formsetInfo = 0;
    uint16_t formId = 0;
    StringId title = 0;
    PageIndex index = kRootPage;
    PageIndex parent = kRootPage;
    PageFlags flags;
    std::deque<ControlRecord> controls;

    bool IsLive() const { return handle != nullptr; }
};

struct VariableFlags {
    bool neverWritten = false;
    bool cacheOnly = false;
    bool efiStore = false;
    bool nameValue = false;

    bool operator==(const VariableFlags&) const = default;
};

/// One variable store, or one named value of a name/value store.
struct VariableRecord {
    static constexpr size_t kMaxNameLength = 39;  // in the setup data

    Guid guid{};
    std::u16string name{};
    uint32_t attributes = 0;
    uint32_t varstoreId = 0;
    VariableFlags flags{};
    uint16_t varstoreInfo = 0;        // of the last question bound to a store with flags
    efi::HiiHandle handle = nullptr;  // null while no form set owns it
    uint16_t size = 0;
};

/// Whether the variable goes straight to the variable services rather than through configuration strings.
inline bool IsDirectNvramVariable(VariableIndex index, const VariableRecord& variable) {
    const auto within = [index](VariableIndex first, VariableIndex last) { return index >= first && index <= last; };
    return variable.flags.efiStore || within(1, 15) || within(22, 25) || within(47, 54);
}

struct FormsetInfoRecord {
    Guid guid{};
    uint16_t formsetClass = 0;
    uint16_t subclass = 0;

    bool operator==(const FormsetInfoRecord&) const = default;
};

/// Makes special every control whose condition tests a question stored under `guid`.
struct SpecialControlEntry {
    Guid guid{};
    std::u16string paths{};  // separated by '|'; at most 39 characters
    bool hasKind = false;
    bool launchesVolumeFile = false;  // the file that `guid` names
    bool launchesPath = false;        // the first of `paths` that exists
    bool callbackBeforeExpansion = false;
    SpecialKind kind = SpecialKind::None;

    bool operator==(const SpecialControlEntry&) const = default;
};

/// A form set of the HII database.
struct FormsetListEntry {
    /// Where the value of a question without storage lies in the form set's cache-only variable.
    struct LocalValue {
        uint16_t questionId;
        StringId prompt;
        uint16_t width;
        uint16_t offset;
    };

    efi::HiiHandle handle = nullptr;
    std::shared_ptr<const Bytes> package{};  // the validated FORMS package; null after a removal
    FormsetInfoRecord info{};
    bool handled = false;  // its pages were taken from the setup data, or parsed
    std::vector<LocalValue> localValues{};

    /// The FORM_SET opcode.
    IfrOpcode Opcode() const;
};

}  // namespace ovani
