#include "platform/base/ref.h"

namespace ovani {

void RefCounted::Release() const {
    if (--references_ == 0) delete this;
}

}  // namespace ovani
