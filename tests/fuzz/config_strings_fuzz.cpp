// Any text as a driver's reply or as its data for the browser; any bytes as a value that must come back unchanged.
#include "engine/variables/config_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    const std::u16string text(data, data + size);
    for (const size_t width : {1, 8, 40}) {
        for (const auto& value : {ConfigResultBlock(text, width), ConfigResultNamedValue(text, u"A", width)}) {
            if (value && value->size() != width) __builtin_trap();
        }
        for (const ConfigBlock& block : ConfigParseBlocks(text, width).value_or(std::vector<ConfigBlock>())) {
            if (block.offset + block.data.size() > width) __builtin_trap();
        }
    }
    if (ConfigStripValues(text).find(u"&VALUE=") != text.npos) __builtin_trap();

    std::u16string config = ConfigHdrFormat({}, text, {data, size});
    ConfigAppendBlock(config, {data, size});
    if (ConfigResultBlock(config, size) != Bytes(data, data + size)) __builtin_trap();
    return 0;
}
