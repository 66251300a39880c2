#include "setupui/profiles/profile_check.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/options.h"
#include "engine/forms/tables.h"
#include "engine/questions/control_values.h"
#include "engine/variables/cache.h"
#include "gui/controls/number_range.h"
#include "setupui/questions/question_values.h"

namespace ovani {
namespace {

// Putting a value back may show or hide other questions; forms nest their conditions only this deep.
constexpr int kMaxPasses = 8;

struct Owner {
    const ControlRecord* control;
    QuestionField field;
};

// The questions with a value on the pages that are loaded.
std::vector<Owner> ValueQuestions(size_t variableCount) {
    std::vector<Owner> owners;
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            if (!control.opcode || !IfrIsQuestion(control.opcode)) continue;
            const QuestionField field = FieldOf(control);
            if (field.width > 0 && field.variable < variableCount) owners.push_back({&control, field});
        }
    }
    return owners;
}

// A question without a prompt that the forms hide whatever the values are holds what a page of the setup keeps, such
// as the easy mode's tuning preset: the setup writes it, so a profile that it saved holds it too.
bool IsPageState(const ControlRecord& control) { return control.prompt == 0 && IsHiddenForGood(control); }

bool ProfileMayChange(const ControlRecord& control) {
    if (control.flags.readOnly) return false;
    return EvaluateControlConditions(control) == ConditionResult::Shown || IsPageState(control);
}

// Little-endian, as the cache holds it; a field wider than a number is no number.
std::optional<uint64_t> NumberIn(ByteSpan bytes) {
    if (bytes.size() > sizeof(uint64_t)) return std::nullopt;
    uint64_t number = 0;
    CopyBytes(MutableBytesOf(number), bytes);
    return number;
}

bool IsDefault(const ControlRecord& control, ByteSpan value) {
    return (!control.standardDefault.empty() && SameBytes(control.standardDefault, value)) ||
           (!control.manufacturingDefault.empty() && SameBytes(control.manufacturingDefault, value));
}

bool OffersNumber(const ControlRecord& control, uint64_t number) {
    switch (control.type) {
        case ControlType::OneOf: {
            const std::vector<QuestionOption> options = CollectLiveOptions(control);
            return std::any_of(options.begin(), options.end(), [&](const auto& o) { return o.value == number; });
        }
        case ControlType::Checkbox:
        case ControlType::BoardCheckbox:
            return number <= 1;
        case ControlType::Numeric: {
            const GuiValueType type = QuestionValueType(control);
            const OptionSet options = QuestionOptionSet(control);
            const auto* bounds = std::get_if<NumberBounds>(&options);
            if (!bounds) return false;
            const NumberRange range(*bounds, type);
            const uint64_t value = ReadNumberValue(number, type);
            return range.Contains(value) && range.Snap(value) == value;
        }
        default:
            return true;
    }
}

bool Offers(const ControlRecord& control, ByteSpan value) {
    if (IsDefault(control, value)) return true;
    const std::optional<uint64_t> number = NumberIn(value);
    return number ? OffersNumber(control, *number) : control.type != ControlType::Numeric;
}

}  // namespace

ProfileLoadCheck::ProfileLoadCheck() {
    for (uint32_t index = 0; index < Tables().variables.size(); ++index) {
        before_.push_back(ToBytes(WorkingCache().Load(index)));
    }
}

bool ProfileLoadCheck::Accept() {
    const std::vector<Owner> owners = ValueQuestions(before_.size());
    const auto changed = [this](const QuestionField& field) {
        const ByteSpan now = WorkingCache().View(field.variable);
        const ByteSpan was = before_[field.variable];
        return field.End() <= now.size() && field.End() <= was.size() &&
               !SameBytes(now.subspan(field.offset, field.width), was.subspan(field.offset, field.width));
    };

    // A variable that no question holds is none of the user's: the setup never changes it, so nothing of it is taken.
    std::vector<bool> held(before_.size());
    for (const Owner& owner : owners) held[owner.field.variable] = true;

    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // In a variable that questions hold, a byte stays when one question that a profile may change holds it, or
        // when no question does.
        std::vector<std::vector<uint8_t>> kept(before_.size());
        for (uint32_t index = 0; index < kept.size(); ++index) {
            if (!held[index]) kept[index].assign(before_[index].size(), 0);
        }
        for (const Owner& owner : owners) {
            if (!changed(owner.field)) continue;
            std::vector<uint8_t>& bytes = kept[owner.field.variable];
            bytes.resize(before_[owner.field.variable].size(), 2);
            const uint8_t verdict = ProfileMayChange(*owner.control) ? 1 : 0;
            for (size_t i = owner.field.offset; i < owner.field.End() && i < bytes.size(); ++i) {
                bytes[i] = bytes[i] == 1 ? 1 : verdict;
            }
        }
        bool putBack = false;
        for (uint32_t index = 0; index < kept.size(); ++index) {
            VariableCacheEntry& entry = WorkingCache().Entry(index);
            for (size_t i = 0; i < kept[index].size() && i < entry.size(); ++i) {
                if (kept[index][i] != 0 || entry[i] == before_[index][i]) continue;
                entry[i] = before_[index][i];
                putBack = true;
            }
        }
        if (!putBack) break;
    }

    for (const Owner& owner : owners) {
        if (!changed(owner.field) || !ProfileMayChange(*owner.control)) continue;
        const ByteSpan value = WorkingCache().View(owner.field.variable).subspan(owner.field.offset, owner.field.width);
        if (!Offers(*owner.control, value)) {
            Revert();
            return false;
        }
    }
    return true;
}

void ProfileLoadCheck::Revert() {
    for (uint32_t index = 0; index < before_.size(); ++index) {
        VariableCacheEntry& entry = WorkingCache().Entry(index);
        // In place: the profile's service holds pointers to the bytes.
        if (entry.size() == before_[index].size()) {
            std::copy(before_[index].begin(), before_[index].end(), entry.begin());
        } else {
            entry.assign(before_[index].begin(), before_[index].end());
        }
    }
}

}  // namespace ovani
