// Any bytes as an image of an NVRAM store.
#include "engine/variables/nvar_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto found = ovani::NvarStore({data, size}).GetVariable(u"A", {});
    if (found && (found->data() < data || found->data() + found->size() > data + size)) __builtin_trap();
    return 0;
}
