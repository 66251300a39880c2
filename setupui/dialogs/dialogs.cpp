#include "setupui/dialogs/dialogs.h"

#include "platform/uefi/simple_text_input.h"
#include "setupui/dialogs/boot_menu.h"
#include "setupui/dialogs/date_time_dialog.h"
#include "setupui/dialogs/header_popups.h"
#include "setupui/dialogs/message_box.h"
#include "setupui/dialogs/password_dialog.h"
#include "setupui/dialogs/popup_list.h"
#include "setupui/dialogs/progress_box.h"
#include "setupui/session/features.h"

namespace ovani {

void BindDialogs(SetupFeatures& features) {
    features.messageBox = ShowGuiMessageBoxStrings;
    features.popupSelect = PopupSelect;
    features.progressBox = ShowProgressService;
    features.openDateTimeDialog = OpenDateTimeDialog;
    features.openPasswordDialog = OpenPasswordDialog;
    features.showLanguagePopup = ShowLanguagePopup;
    features.showLedPopup = ShowLedPopup;
    features.hotKeys.push_back({efi::kScanF4, OnLedKey});
    features.hotKeys.push_back({efi::kScanF8, OnBootMenuHotKey});
}

}  // namespace ovani
