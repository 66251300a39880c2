// The pages and dialogs in each of the nine languages: no text is cut or wider than its box, and none breaks inside a
// word. Each screen is kept in build/screenshots as lang-CODE-NAME.png, to be looked at.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/forms/tables.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "gui/text/text_box.h"
#include "include/variables/fan.h"
#include "platform/base/bytes.h"
#include "platform/base/strings.h"
#include "post/boot/load_options.h"
#include "setupui/advanced/navigation.h"
#include "setupui/profiles/user_profile.h"
#include "setupui/questions/form_ids.h"
#include "setupui/session/features.h"
#include "strings/advanced_mode.h"
#include "strings/internet_update.h"
#include "strings/messages.h"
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

    void PressAndLook(fake::Key key, const std::string& screen) {
        firmware.Press(key);
        ExpectFit(screen);
    }

    /// Every text on the screen is whole and unbroken. A row of a scrolling list may be cut at the list's edges.
    void ExpectFit(const std::string& screen, std::optional<IntRect> list = std::nullopt) {
        WaitForRest();
        SaveScreenshot("lang-" + std::string(GetParam()) + "-" + screen);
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
        ExpectFit("form" + std::to_string(page.formId));
    }
}

TEST_P(Languages, FrameDialogs) {
    EnterSetup();
    for (const auto& [name, key] : {std::pair{"help", fake::F(1)},
                                    {"previous", fake::F(2)},
                                    {"defaults", fake::F(5)},
                                    {"save", fake::F(10)},
                                    {"exit", fake::Key(fake::kEsc)}}) {
        firmware.Press(key);
        ExpectFit(name);
        firmware.Press(fake::kEsc);
        WaitForRest();
    }
}

TEST_P(Languages, EasyModeAndFanPage) {
    EnterSetup();
    Features().showEasyMode();
    firmware.RunFor(1500);
    ExpectFit("easy");
    Features().openFanPage();
    firmware.RunFor(500);
    ExpectFit("fan");
}

TEST_P(Languages, FrameTools) {
    EnterSetup();
    const auto close = [&] {
        firmware.Press(fake::kEsc);
        WaitForRest();
    };
    Features().openDateTimeDialog();
    ExpectFit("date-time");
    close();
    Features().openPasswordDialog(Control(u"Administrator Password"));
    ExpectFit("password");
    firmware.Type(u"secret");
    firmware.Press(fake::kTab);
    firmware.Type(u"secret");
    ClickText(GetString(str::kOk));
    Features().openPasswordDialog(Control(u"Administrator Password"));
    ExpectFit("password-change");
    close();
    PressAndLook(fake::F(4), "led");
    close();
    ClickText(GetString(str::kFaqButton));
    ExpectFit("faq");
    ClickText(GetString(str::kHotKeysButton));
    ExpectFit("hot-keys");
    close();
    Features().showLastModified();
    ExpectFit("last-modified");
    close();
    Features().openFavourites();
    ExpectFit("favourites", IntRect{629, 112, 1006, 504});
    close();
    PressAndLook(fake::F(9), "search");
    Features().toggleKeyboard();
    ExpectFit("keyboard");
    Features().toggleKeyboard();
    firmware.Type(u"cpu");
    PressAndLook(fake::kEnter, "search-results");
    close();
    firmware.Press(fake::F(9));
    firmware.Type(u"zzz");
    PressAndLook(fake::kEnter, "search-none");
}

TEST_P(Languages, StartPages) {
    EnterSetup();
    Features().showStartPage();
    ExpectFit("start", IntRect{90, 0, 934, 768});
    Features().showBootOrderPage();
    ExpectFit("boot-order");
    Features().showBbsPage();
    ExpectFit("bbs");
}

TEST_P(Languages, UpdatePages) {
    firmware.AddUsbDrive().files.Put(u"update.cap", Bytes(64));
    EnterSetup();
    Features().openFlashUtility();
    ExpectFit("flash-source");
    PressAndLook(fake::kEsc, "flash");
    PressAndLook(fake::kEsc, "flash-leave");
    firmware.Press(fake::kEsc);
    WaitForRest();
    OpenInternetUpdate();
    ExpectFit("net-type");
    const std::u16string fixed = GetString(str::kNetFixed);
    for (const auto& [button, screen] :
         {std::pair<std::u16string_view, const char*>{u"PPPoE", "net-pppoe"}, {fixed, "net-fixed"}}) {
        ClickText(button);
        ClickText(GetString(str::kNetNext));
        ExpectFit(screen);
        ClickText(GetString(str::kNetBack));
    }
}

TEST_P(Languages, UserProfile) {
    EnterSetup();
    Features().hotKeys.push_back({kF11.record.scanCode, [] { (void)LaunchUserProfile(RefusingProfileService); }});
    PressAndLook(kF11, "profile-no-drive");
    firmware.Press(fake::kEnter);
    firmware.AddUsbDrive().files.Put(u"saved.CMO", Bytes(64));
    PressAndLook(kF11, "profile");
    PressAndLook(fake::kEnter, "profile-load");
    PressAndLook(fake::kEnter, "profile-refused");
    firmware.Press(fake::kEnter);
    PressAndLook(fake::F(2), "profile-name");
    firmware.Press(fake::kEsc);
    PressAndLook(fake::kEsc, "profile-leave");
}

TEST_P(Languages, BootMenu) {
    StartPost();
    PressAndLook(fake::F(8), "boot-menu");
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
