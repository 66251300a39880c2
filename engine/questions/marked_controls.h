// Special controls, such as "boot this entry" or "save and exit". A form marks one by putting it under a condition
// that compares a question of a special variable with a value: the control's special id.
#pragma once

#include <cstdint>

namespace ovani {

struct ControlRecord;
struct SpecialControlEntry;

inline constexpr uint16_t kNotSpecial = 0xFFFE;
/// The id of a control that stands for a whole list of rows.
inline constexpr uint16_t kSpecialListId = 0xFFFF;

struct SpecialControlTest {
    const SpecialControlEntry* entry = nullptr;  // null when the control is not special
    uint16_t id = kNotSpecial;
    uint32_t variable = 0;  // of the question that is tested
};

SpecialControlTest FindSpecialControlTest(const ControlRecord& control);
inline uint16_t GetSpecialControlId(const ControlRecord& control) { return FindSpecialControlTest(control).id; }

/// The variable of the question that the control's outermost condition tests; 0 when there is none.
uint32_t FindConditionVariable(const ControlRecord& control);

}  // namespace ovani
