// The bytes of a variable that hold passwords. No kind of default ever changes them, and no snapshot holds them.
#pragma once

#include <vector>

#include "engine/questions/control_values.h"
#include "include/variables/password_record.h"

namespace ovani {

inline constexpr size_t kPasswordFieldsSize = offsetof(PasswordRecord, quietBoot);

class PasswordFields {
public:
    /// Finds the two setup passwords and every password question of the live pages.
    PasswordFields();

    bool Overlaps(const QuestionField& field) const;
    /// Gives the password fields of `value` the bytes of `source`, and zeros beyond its end.
    void Keep(uint32_t variable, MutableByteSpan value, ByteSpan source) const;

private:
    std::vector<QuestionField> fields_;
};

}  // namespace ovani
