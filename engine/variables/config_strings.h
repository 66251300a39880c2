// The text of HII configuration strings. Peers see these digits: headers are in lower case, values in upper case with
// the last byte first.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/uefi/types.h"

namespace ovani {

std::u16string ConfigHdrFormat(const Guid& guid, std::u16string_view name, ByteSpan devicePath);
void ConfigAppendOffsetWidth(std::u16string& config, size_t offset, size_t width);
/// Appends all of a buffer store.
void ConfigAppendBlock(std::u16string& config, ByteSpan data);
/// Appends one value of a name/value store: a number up to eight bytes, else a text.
void ConfigAppendNamedValue(std::u16string& config, std::u16string_view name, ByteSpan data);

/// The number that `text` starts with, least significant byte first.
Bytes ConfigHexToBuffer(std::u16string_view text);
/// The value of a name/value store that `text` starts with, as `width` bytes.
Bytes ConfigValueToBuffer(std::u16string_view text, size_t width);

/// The `width` bytes of a driver's reply, cut or padded with zeros; nothing when the reply lacks an element.
std::optional<Bytes> ConfigResultBlock(std::u16string_view results, size_t width);
std::optional<Bytes> ConfigResultNamedValue(std::u16string_view results, std::u16string_view name, size_t width);

struct ConfigBlock {
    size_t offset;
    Bytes data;
};

/// The OFFSET, WIDTH and VALUE groups of a configuration, cut to a variable of `size` bytes. Nothing when there is
/// none, or one is incomplete.
std::optional<std::vector<ConfigBlock>> ConfigParseBlocks(std::u16string_view config, size_t size);

/// Turns a configuration into the request for it.
std::u16string ConfigStripValues(std::u16string_view config);

}  // namespace ovani
