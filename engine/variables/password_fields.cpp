#include "engine/variables/password_fields.h"

#include <algorithm>

#include "engine/forms/tables.h"
#include "include/engine_variable_index.h"

namespace ovani {

PasswordFields::PasswordFields() : fields_{{var::kPasswords, 0, kPasswordFieldsSize}} {
    for (const PageRecord& page : Tables().pages) {
        if (!page.IsLive()) continue;
        for (const ControlRecord& control : page.controls) {
            if (control.type == ControlType::Password) fields_.push_back(FieldOf(control));
        }
    }
}

bool PasswordFields::Overlaps(const QuestionField& field) const {
    return std::any_of(fields_.begin(), fields_.end(), [&field](const QuestionField& password) {
        return password.variable == field.variable && password.offset < field.End() && field.offset < password.End();
    });
}

void PasswordFields::Keep(uint32_t variable, MutableByteSpan value, ByteSpan source) const {
    for (const QuestionField& password : fields_) {
        if (password.variable != variable) continue;
        for (size_t i = password.offset; i < std::min(password.End(), value.size()); ++i) {
            value[i] = i < source.size() ? source[i] : 0;
        }
    }
}

}  // namespace ovani
