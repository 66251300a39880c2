// Asks three questions through the POST services, as another driver would, and logs the answers.
#include "include/protocols/post_services.h"
#include "platform/base/debug.h"
#include "platform/base/events.h"
#include "platform/base/protocols.h"
#include "platform/base/services.h"
#include "platform/libc/image.h"
#include "platform/uefi/simple_text_output.h"

namespace ovani {
namespace {

void SelectTextMode(size_t wantedColumns, size_t wantedRows) {
    efi::SimpleTextOutputProtocol* console = System().conOut;
    size_t columns = 0;
    size_t rows = 0;
    for (int32_t mode = 0; mode < console->mode->maxMode; ++mode) {
        if (Failed(console->QueryMode(console, mode, &columns, &rows))) continue;
        if (columns == wantedColumns && rows == wantedRows) console->SetMode(console, mode);
    }
}

void Ask(const char16_t* title, const char16_t* question) {
    uint8_t button = 0;
    DebugPrint("asking\n");
    LocateProtocol<PostServicesProtocol>()->PostMessageBox(title, question, BoxType::YesNo, &button);
    DebugPrint("answer: %d\n", button);
}

}  // namespace

Status ImageMain() {
    SelectTextMode(100, 31);
    Ask(u"Save & Exit Setup", u"Save configuration and exit?");
    Ask(u"Сохранить и выйти", u"Сохранить настройки и выйти?");
    const RaisedTpl asInANotifyFunction(efi::Tpl::Callback);
    // Wide and narrow glyphs mixed, and a character that no font has.
    Ask(u"中文", u"简体中文 (Setup) 日本語 한국어 \uE123");
    return Status::Success;
}

}  // namespace ovani
