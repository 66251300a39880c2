// How dialogs, side pages and board features plug into the graphical setup. The session and the Advanced-mode frame
// know none of them: each has a Bind function that fills in its part of SetupFeatures, and the driver calls those once
// at start-up (driver/setup_features.cpp).
//
//     void BindSearch(SetupFeatures& features) {
//         features.openSearch = OpenSearch;
//         features.hotKeys.push_back({efi::kScanF9, OpenSearch});
//         features.closing.push_back(ForgetResults);
//     }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "include/message_descriptor.h"
#include "include/protocols/post_services.h"
#include "setupui/session/confirm_action.h"

namespace ovani {

class ItemNode;
struct ControlRecord;
enum class KeyboardLayout;

/// A call into a feature. Where a build leaves the feature out, it does nothing and gives an empty result.
template <typename Signature>
class FeatureCall;

template <typename Result, typename... Args>
class FeatureCall<Result(Args...)> {
public:
    FeatureCall& operator=(Result (*function)(Args...)) {
        function_ = function;
        return *this;
    }
    explicit operator bool() const { return function_ != nullptr; }
    Result operator()(Args... args) const { return function_ ? function_(args...) : Result(); }

private:
    Result (*function_)(Args...) = nullptr;
};

/// The handler itself checks whether the page in front is one on which it acts.
struct HotKey {
    uint16_t scanCode;
    void (*handler)();
    char16_t character = 0;
    uint32_t shiftState = 0;
};

/// `id` is the special-control id of the entry on the exit or tools page.
struct ExitAction {
    uint8_t id;
    void (*handler)();
};

struct SetupFeatures {
    // The phases of a session, in this order; within one, in the order of binding. Item trees need no clean-up.
    using Phase = std::vector<void (*)()>;
    Phase screensBuilt;  // the screen and fonts exist, the engine's data does not; the boot menu may follow
    Phase dataLoaded;    // form sets parsed, cache filled, entry snapshot taken; not before the flash utility
    Phase frameBuilt;    // the Advanced-mode frame exists, and is about to be shown
    Phase closing;       // the main loop has ended, or the data could not be loaded; widgets and data still exist

    // Taking part in a save, for a feature that keeps edits outside the engine's cache. In this order:
    using Writers = std::vector<Status (*)()>;
    Phase listingChanges;     // F10: what is put into the working values now appears in the list of changes
    Phase savingToLeave;      // before the save of Save & Exit and Save & reset: the last edits to the working values
    Writers saveWithLog;      // own variables, after the save of the list of changes has worked
    Writers saveWhenLeaving;  // own variables, after any save that leaves setup has worked; a failure stays in setup
    // After the working values were replaced, and before the pages are refreshed.
    Phase defaultsLoaded;    // optimized defaults
    Phase changesDiscarded;  // previous values, and leaving without saving
    Phase profileLoaded;     // a user profile, once it was checked

    std::vector<HotKey> hotKeys;
    std::vector<ExitAction> exitActions;

    // Dialogs. The first three stand in for the text-mode POST services while the session runs.
    decltype(PostServicesProtocol::PostMessageBox) messageBox = nullptr;
    decltype(PostServicesProtocol::PostMenu) popupSelect = nullptr;
    decltype(PostServicesProtocol::PostProgressBox) progressBox = nullptr;
    FeatureCall<void(const MessageDescriptor& question, ConfirmAction action)> confirm;  // shows it and returns
    FeatureCall<void(ControlRecord& question)> openPasswordDialog;
    FeatureCall<void()> openDateTimeDialog;
    FeatureCall<void()> showHelp;
    FeatureCall<void()> showLastModified;
    FeatureCall<void(ItemNode& button)> showLanguagePopup;  // at PopupPlaceBelow(button)
    FeatureCall<void(ItemNode& button)> showLedPopup;

    // Easy mode and the board's read-outs.
    FeatureCall<void()> showEasyMode;
    FeatureCall<void()> leaveEasyMode;  // ends with ShowAdvancedFrame
    FeatureCall<bool()> isEasyModeShown;
    FeatureCall<ItemNode*()> easyModeLedButton;  // under which F4 opens its popup
    FeatureCall<void()> openFanPage;
    FeatureCall<void(ItemNode& list)> buildMonitorPanel;    // appends its rows to this flow container
    FeatureCall<void(ItemNode& list)> refreshMonitorPanel;  // every second while the frame is in front
    /// The highest read-out index of a memory timing, 255 for a voltage, none for any other question.
    FeatureCall<std::optional<uint8_t>(StringId prompt)> dramReadoutCount;
    FeatureCall<std::u16string(StringId prompt, uint8_t selector)> dramReadoutText;

    // The Start page and the two pages behind it, to which confirmations lead. Each makes its page the current one.
    FeatureCall<void()> showStartPage;
    FeatureCall<void()> showBootOrderPage;
    FeatureCall<void()> showBbsPage;
    /// Hands over the order that the user arranged, as the working value of BootOrder holds one; empty without any.
    FeatureCall<std::vector<uint16_t>()> takePendingBootOrder;

    // Favourites and search.
    FeatureCall<void()> openFavourites;
    FeatureCall<std::vector<ControlRecord*>()> favouriteQuestions;  // the rows of the My Favorites tab
    FeatureCall<void()> openSearch;

    // The on-screen keyboard.
    FeatureCall<bool()> isKeyboardOpen;
    FeatureCall<void()> toggleKeyboard;
    FeatureCall<void()> raiseKeyboard;
    // These three, and isKeyboardOpen, are what an EditBoxHost is asked.
    FeatureCall<void(KeyboardLayout layout)> openKeyboard;
    FeatureCall<void()> closeKeyboard;
    FeatureCall<bool()> keyboardHoldsPointer;
    FeatureCall<bool(int x, int y)> routeKeyboardPointer;  // true: the point is the keyboard's

    FeatureCall<void()> openFlashUtility;

    // POST.
    FeatureCall<void()> prepareBootMenu;
    /// Brings the security status of that drive up to date, and names the drive.
    FeatureCall<std::optional<std::u16string>(uint16_t drive)> securityDriveName;
    // The passwords of the drive that a drive-password question stands for. Without these they cannot be changed.
    FeatureCall<bool(const ControlRecord& question)> drivePasswordSet;
    FeatureCall<bool(const ControlRecord& question, std::u16string_view password)> verifyDrivePassword;
    FeatureCall<Status(const ControlRecord& question, std::u16string_view password)> setDrivePassword;
};

SetupFeatures& Features();

inline void RunPhase(const SetupFeatures::Phase& phase) {
    for (const auto function : phase) function();
}

}  // namespace ovani
