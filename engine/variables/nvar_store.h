// Reads an image of an NVRAM store, the form in which a platform publishes its defaults: "NVAR" records from the
// start, and a table of GUIDs that grows down from the end.
#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

class NvarStore {
public:
    explicit NvarStore(ByteSpan image) : image_(image) {}

    /// The newest intact data of a variable. It points into the image.
    std::optional<ByteSpan> GetVariable(std::u16string_view name, const Guid& guid) const;

private:
    ByteSpan image_;
};

}  // namespace ovani
