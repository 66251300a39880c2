// The pages and dialogs in each of the nine languages: no text is cut or wider than its box, and none breaks inside a
// word. Each screen is kept in build/screenshots as lang-CODE-NAME.png, to be looked at.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "gui/text/text_box.h"
#include "include/variables/fan.h"
#include "platform/base/bytes.h"
#include "platform/base/strings.h"
#include "post/boot/load_options.h"
#include "setupui/advanced/navigation.h"
#include "setupui/keyboard/keyboard_bridge.h"
#include "setupui/profiles/user_profile.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/features.h"
#include "strings/advanced_mode.h"
#include "strings/boot_popup.h"
#include "strings/dialogs.h"
#include "strings/easy_mode.h"
#include "strings/fan_page.h"
#include "strings/favourites.h"
#include "strings/flash_utility.h"
#include "strings/internet_update.h"
#include "strings/messages.h"
#include "strings/search.h"
#include "strings/start.h"
#include "strings/text_setup.h"
#include "strings/user_profile.h"
#include "tests/setupui/setup_user.h"
#include "tests/system/system_fixture.h"
#include "update/internet/internet_update_page.h"

namespace ovani::test {
namespace {

// Letters of the scripts that put blanks between words; a line may not end between two of them.
bool IsWordLetter(char16_t character) {
    return (character >= u'0' && character <= u'9') || (character >= u'A' && character <= u'Z') ||
           (character >= u'a' && character <= u'z') || (character >= 0xC0 && character <= 0x24F) ||
           (character >= 0x400 && character <= 0x4FF);
}

// What is wrong with the text of a box, if anything: a line wider than the box, or cut at a side by what the box lies
// in, or a line that ends inside a word.
std::optional<std::string> Fault(const VisibleText& shown) {
    const auto* box = OwnerAs<CTextBox>(shown.view);
    if (!box) return std::nullopt;
    const TextStyle& style = box->GetStyle();
    const TextLayout layout = box->GetLayout();
    const std::u16string& text = box->GetDisplayText();
    const int room = shown.view->GetWidth() - 2 * style.horizontalMargin - style.rightInset;
    const IntRect bounds = layout.Bounds().Translated(shown.view->GetAbsX(), shown.view->GetAbsY());
    if (bounds.left < shown.rect.left || bounds.right > shown.rect.right) return "cut at a side";
    for (const TextLayout::Line& line : layout.Lines()) {
        if (line.width > room) return "wider than its box by " + std::to_string(line.width - room);
        const size_t end = line.start + line.length;
        if (style.wordBreak && end > 0 && end < text.size() && IsWordLetter(text[end - 1]) && IsWordLetter(text[end]))
            return "broken at " + ToUtf8(text.substr(line.start, line.length)) + "|";
    }
    return std::nullopt;
}

// Whether the text is cut only at the edges of a scrolling list, which may leave a row in part outside.
bool IsCutOnlyBy(const VisibleText& text, const IntRect& list) {
    const auto* box = OwnerAs<CTextBox>(text.view);
    if (!box) return false;
    const IntRect bounds = box->GetLayout().Bounds().Translated(text.view->GetAbsX(), text.view->GetAbsY());
    const auto atEdge = [](int side, int edge) { return std::abs(side - edge) <= 2; };
    return (bounds.left >= text.rect.left || atEdge(text.rect.left, list.left)) &&
           (bounds.right <= text.rect.right || atEdge(text.rect.right, list.right)) &&
           (bounds.top >= text.rect.top || atEdge(text.rect.top, list.top)) &&
           (bounds.bottom <= text.rect.bottom || atEdge(text.rect.bottom, list.bottom));
}

constexpr fake::Key kF11{efi::kScanF11, 0};

// Whether the screen that a step means to look at is the one on display. Checked once the screen is at rest, before
// its texts are, so that a screen that never opened fails rather than passing on whatever stood there.
using OnDisplay = std::function<testing::AssertionResult()>;

// A text of the screen's own, whole and alone in its box.
OnDisplay Showing(std::u16string text) {
    return [text] {
        for (const VisibleText& shown : VisibleTexts())
            if (shown.text == text) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no \"" << ToUtf8(text) << "\" among:\n" << DescribeScreen();
    };
}
OnDisplay Showing(StringId id) { return Showing(GetString(id)); }

OnDisplay ShowingAdvancedPage(const PageRecord& page) {
    return [&page] {
        if (CurrentPageIndex != page.index) return testing::AssertionFailure() << "another page is on display";
        // A page below a tab names its way from the tab in its back row.
        return IsTopPage(page) ? testing::AssertionSuccess() : Showing(GetPagePath(page.index))();
    };
}

// Refuses every profile as one for another version of the settings, whose message is the longest.
int64_t RefusingProfileService(uint64_t, uint64_t*, void**) { return -4; }

class Languages : public SystemTest, public testing::WithParamInterface<const char*> {
protected:
    Languages() {
        const std::string_view code = GetParam();
        firmware.variables.Put(u"PlatformLang", efi::kGlobalVariableGuid, BytesOfElements(std::string(code) + '\0'));
        // A disk to boot, for the lists of boot options.
        firmware.AddSataDrive().files.Put(u"EFI\\BOOT\\BOOTX64.EFI", firmware.images.OperatingSystem("disk"));
        // Fans on their own curves, so that the fan pages show every row.
        Preset<LumFan>([](LumFan& fans) {
            for (FanSettings& fan : fans.fans) {
                fan.controlMode = FanControlMode::Dc;
                fan.profile = FanProfile::Manual;
            }
        });
        StartDriver();
        EnumerateLoadOptions();
    }
    ~Languages() override {
        if (firmware.GetState() == fake::State::Running) CloseSetup();
    }

    void PressAndLook(fake::Key key, const std::string& screen, const OnDisplay& onDisplay) {
        firmware.Press(key);
        ExpectFit(screen, onDisplay);
    }

    /// Every text on the screen is whole and unbroken. A row of a scrolling list may be cut at the list's edges.
    void ExpectFit(const std::string& screen, const OnDisplay& onDisplay, std::optional<IntRect> list = std::nullopt) {
        WaitForRest();
        SaveScreenshot("lang-" + std::string(GetParam()) + "-" + screen);
        const testing::AssertionResult shown = onDisplay();
        EXPECT_TRUE(shown) << screen << " is not on display";
        if (!shown) return;
        for (const VisibleText& text : VisibleTexts()) {
            if (list && IsCutOnlyBy(text, *list)) continue;
            EXPECT_TRUE(text.whole) << screen << ": cut: " << ToUtf8(text.text) << " at " << text.rect.left << ","
                                    << text.rect.top << ".." << text.rect.right << "," << text.rect.bottom;
            const auto fault = Fault(text);
            EXPECT_FALSE(fault) << screen << ": " << ToUtf8(text.text) << ": " << fault.value_or("");
        }
    }
};

TEST_P(Languages, AdvancedPages) {
    EnterSetup();
    for (const PageRecord& page : Tables().pages) {
        if (!IsShowablePage(page)) continue;
        ShowAdvancedPage(page.index);
        ExpectFit("form" + std::to_string(page.formId), ShowingAdvancedPage(page));
    }
}

TEST_P(Languages, FrameDialogs) {
    EnterSetup();
    for (const auto& [name, key, title] : {std::tuple{"help", fake::F(1), str::kHotKeyHelpTitle},
                                           {"previous", fake::F(2), str::kAskLoadPreviousValues},
                                           {"defaults", fake::F(5), str::kAskLoadOptimizedDefaults},
                                           {"save", fake::F(10), str::kAskSaveAndReset},
                                           {"exit", fake::Key(fake::kEsc), str::kAskQuitWithoutSaving}}) {
        firmware.Press(key);
        ExpectFit(name, Showing(title));
        firmware.Press(fake::kEsc);
        WaitForRest();
    }
}

TEST_P(Languages, EasyModeAndFanPage) {
    EnterSetup();
    Features().showEasyMode();
    firmware.RunFor(1500);
    ExpectFit("easy", Showing(str::kTuningTitle));
    Features().openFanPage();
    firmware.RunFor(500);
    ExpectFit("fan", Showing(str::kFanPageTitle));
}

TEST_P(Languages, FrameTools) {
    EnterSetup();
    const auto close = [&] {
        firmware.Press(fake::kEsc);
        WaitForRest();
    };
    Features().openDateTimeDialog();
    ExpectFit("date-time", Showing(str::kDateTimeTitle));
    close();
    Features().openPasswordDialog(Control(u"Administrator Password"));
    ExpectFit("password", Showing(str::kCreateNewPassword));
    firmware.Type(u"secret");
    firmware.Press(fake::kTab);
    firmware.Type(u"secret");
    ClickText(GetString(str::kOk));
    Features().openPasswordDialog(Control(u"Administrator Password"));
    ExpectFit("password-change", Showing(str::kEnterCurrentPassword));
    close();
    PressAndLook(fake::F(4), "led", Showing(str::kLedOff));
    close();
    ClickText(GetString(str::kFaqButton));
    ExpectFit("faq", Showing(str::kFaqText));
    ClickText(GetString(str::kHotKeysButton));
    ExpectFit("hot-keys", Showing(str::kHotKeyHelpTitle));
    close();
    Features().showLastModified();
    ExpectFit("last-modified", Showing(str::kLastModifiedText));
    close();
    Features().openFavourites();
    ExpectFit("favourites", Showing(str::kTreeMapTitle), IntRect{629, 112, 1006, 504});
    close();
    PressAndLook(fake::F(9), "search", Showing(str::kSearch));
    Features().toggleKeyboard();
    ExpectFit("keyboard", [] {
        return IsOnScreenKeyboardVisible() ? testing::AssertionSuccess() : testing::AssertionFailure() << "no keyboard";
    });
    Features().toggleKeyboard();
    firmware.Type(u"cpu");
    PressAndLook(fake::kEnter, "search-results", [] {
        return RowPrompts().empty() ? testing::AssertionFailure() << "no results" : testing::AssertionSuccess();
    });
    close();
    firmware.Press(fake::F(9));
    firmware.Type(u"zzz");
    PressAndLook(fake::kEnter, "search-none", Showing(str::kNotFound));
}

TEST_P(Languages, StartPages) {
    EnterSetup();
    Features().showStartPage();
    ExpectFit("start", Showing(str::kStartFooter), IntRect{90, 0, 934, 768});
    Features().showBootOrderPage();
    ExpectFit("boot-order", Showing(str::kBootTitle));
    Features().showBbsPage();
    ExpectFit("bbs", Showing(str::kBbsTitle));
}

TEST_P(Languages, UpdatePages) {
    firmware.AddUsbDrive().files.Put(u"update.cap", Bytes(64));
    EnterSetup();
    Features().openFlashUtility();
    ExpectFit("flash-source", Showing(str::kFlashSourceQuestion));
    PressAndLook(fake::kEsc, "flash", Showing(str::kFlashInternetOffline));
    PressAndLook(fake::kEsc, "flash-leave", Showing(str::kFlashLeave));
    firmware.Press(fake::kEsc);
    WaitForRest();
    OpenInternetUpdate();
    ExpectFit("net-type", Showing(str::kNetConnectionType));
    const std::u16string fixed = GetString(str::kNetFixed);
    for (const auto& [button, screen, prompt] :
         {std::tuple<std::u16string_view, const char*, StringId>{u"PPPoE", "net-pppoe", str::kNetPppoePrompt},
          {fixed, "net-fixed", str::kNetFixedPrompt}}) {
        ClickText(button);
        ClickText(GetString(str::kNetNext));
        ExpectFit(screen, Showing(prompt));
        ClickText(GetString(str::kNetBack));
    }
}

TEST_P(Languages, UserProfile) {
    EnterSetup();
    Features().hotKeys.push_back({kF11.record.scanCode, [] { (void)LaunchUserProfile(RefusingProfileService); }});
    PressAndLook(kF11, "profile-no-drive", Showing(str::kProfileCannotLaunch));
    firmware.Press(fake::kEnter);
    firmware.AddUsbDrive().files.Put(u"saved.CMO", Bytes(64));
    PressAndLook(kF11, "profile", [] { return ShowsText(u"saved.CMO"); });
    PressAndLook(fake::kEnter, "profile-load", Showing(str::kProfileAskLoad));
    PressAndLook(fake::kEnter, "profile-refused", Showing(str::kProfileOtherVersion));
    firmware.Press(fake::kEnter);
    PressAndLook(fake::F(2), "profile-name", Showing(str::kProfileAskName));
    firmware.Press(fake::kEsc);
    PressAndLook(fake::kEsc, "profile-leave", Showing(str::kProfileAskExit));
}

TEST_P(Languages, BootMenu) {
    StartPost();
    PressAndLook(fake::F(8), "boot-menu", Showing(str::kSelectBootDevice));
}

INSTANTIATE_TEST_SUITE_P(, Languages,
                         testing::Values("en-US", "de-DE", "ru-RU", "ja-JP", "fr-FR", "es-ES", "ko-KR", "zh-cht",
                                         "chs"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace ovani::test
