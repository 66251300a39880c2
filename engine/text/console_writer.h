// Sends the changes of screen rows to the console in as few calls as is worthwhile. A console can be a serial line,
// where moving the cursor costs about as much as ten characters.
#pragma once

#include <optional>

#include "engine/text/screen.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {

/// Lives for one flush: it remembers the attribute and the cursor position it left the console with.
class ConsoleWriter {
public:
    explicit ConsoleWriter(efi::SimpleTextOutputProtocol& console) : console_(console) {}

    /// Makes the first `columns` cells of a row, which now show `shown`, show `wanted`.
    void UpdateRow(int row, const ScreenRow& wanted, const ScreenRow& shown, int columns);

private:
    void Write(int row, const ScreenRow& cells, int begin, int end);

    efi::SimpleTextOutputProtocol& console_;
    std::optional<TextAttribute> attribute_;
    std::optional<CellPosition> cursor_;
};

}  // namespace ovani
