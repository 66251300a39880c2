#include "setupui/session/features.h"

namespace ovani {

SetupFeatures& Features() {
    static SetupFeatures features;
    return features;
}

}  // namespace ovani
