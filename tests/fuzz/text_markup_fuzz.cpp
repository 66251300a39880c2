// The texts that other drivers' string packages bring: the colour sequences that the text screen reads, the option
// markup that the graphical controls read, and the wrapping and cutting that both do to fit a width. The input is
// UTF-16.
#include <cstring>

#include "engine/text/color_sequence.h"
#include "engine/text/layout.h"
#include "gui/controls/option_text.h"
#include "tests/fake/firmware.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool Within(std::u16string_view part, std::u16string_view whole) {
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ovani;
    [[maybe_unused]] static const fake::Firmware& firmware =
        fake::PowerOn();  // the widths of the characters come from the fonts
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);

    if (const auto sequence = ParseColorSequence(text)) Require(sequence->length <= text.size());
    Require(Within(CarryColorSequence(text), text));
    Require(StripColorSequences(text).size() <= text.size());
    for (const int width : {2, 7, 80}) {
        for (const std::u16string& line : WrapText(text, width)) Require(TextCells(line) <= width);
        Require(TextCells(FitText(text, width)) <= width);
        Require(TextCells(Ellipsize(text, width)) <= width);
    }
    for (const std::u16string_view line : SplitLines(text)) Require(Within(line, text));

    if (const auto markup = ParseColourMarkup(text)) Require(Within(markup->text, text));
    const OneOfOptions options{.texts = {u"a", u"b", text}};
    if (const auto marker = FindStatusMarker(options)) Require(Within(marker->text, options.texts[2]));
    return 0;
}
