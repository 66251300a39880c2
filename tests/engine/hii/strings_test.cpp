#include "engine/hii/strings.h"

#include <gmock/gmock.h>

#include "engine/hii/controller_name.h"
#include "engine/hii/glyphs.h"
#include "engine/hii/languages.h"
#include "platform/base/services.h"
#include "platform/base/variables.h"
#include "platform/uefi/component_name.h"
#include "strings/hardware_monitor.h"
#include "strings/messages.h"
#include "tests/engine/engine_fixture.h"

namespace ovani {
namespace {

using testing::ElementsAre;

class HiiStrings : public test::EngineTest {
protected:
    HiiStrings() {
        firmware.SetImagePackageList(fake::PackageList(
            test::kTestRootGuid,
            {fake::StringPackage("en-US", {{1, u"English"}, {2, u"Yes"}, {3, std::u16string(500, u'x')}}),
             fake::StringPackage("fr-FR", {{1, u"Français"}, {2, u"Oui"}})}));
        EXPECT_EQ(RegisterEngineStrings(firmware.image), Status::Success);
    }

    /// An empty text deletes the variable.
    static void Set(std::u16string_view name, const std::string& text) {
        DeleteVariable(name, efi::kGlobalVariableGuid);
        if (text.empty()) return;
        const uint32_t attributes = name == u"PlatformLang" ? efi::kVariableNvBsRt : efi::kVariableBsRt;
        WriteVariable(name, efi::kGlobalVariableGuid, attributes, AsBytes(text.c_str(), text.size() + 1));
    }

    static std::vector<std::string> CodesAfterRebuild() {
        BuildLanguageList();
        std::vector<std::string> codes;
        for (const LanguageRecord& language : Languages()) codes.push_back(language.code);
        return codes;
    }
};

TEST(LanguageTags, MatchWholeThenByPrimarySubtag) {
    EXPECT_EQ(LanguageBestMatch("en-US;fr-FR", {"fr"}), "fr-FR");
    EXPECT_EQ(LanguageBestMatch("en-US;fr-FR", {"de-DE", "en-US"}), "en-US");
    EXPECT_EQ(LanguageBestMatch("en-GB;en-AU;fr-FR", {"en-US", "fr-FR"}), "en-AU");
    EXPECT_EQ(LanguageBestMatch("en-GB;en-US;en-AU", {"en-US"}), "en-US");
    EXPECT_EQ(LanguageBestMatch("fr-FR;en-US", {"", "de-DE"}), std::nullopt);
    EXPECT_EQ(LanguageLookup("en-GB;en-AU;zh-Hant", "en-US"), "en-GB");
    EXPECT_EQ(LanguageLookup("en-GB;zh-Hant", "zh-Hant-TW"), "zh-Hant");
    EXPECT_EQ(LanguageLookup("en-GB", "ru"), std::nullopt);
}

TEST_F(HiiStrings, TheLanguageListComesFromTheCodesElseTheLanguageElseEnglish) {
    Set(u"PlatformLangCodes", "en-US;;fr-FR;zh-cht");
    EXPECT_THAT(CodesAfterRebuild(), ElementsAre("en-US", "fr-FR", "zh-cht"));
    EXPECT_EQ(Languages()[1].name, u"Français");
    EXPECT_EQ(HiiGetString(kOwnPackage, Languages()[0].nameId, "fr-FR"), u"English");

    Set(u"PlatformLangCodes", "");
    Set(u"PlatformLang", "de-DE");
    EXPECT_THAT(CodesAfterRebuild(), ElementsAre("de-DE"));
    Set(u"PlatformLang", "");
    EXPECT_THAT(CodesAfterRebuild(), ElementsAre("en-US"));
}

class DriverStrings : public test::EngineTest {
protected:
    DriverStrings() { EXPECT_EQ(RegisterEngineStrings(firmware.image), Status::Success); }
};

TEST_F(DriverStrings, NameEachLanguageInItselfAndFallBackToEnglishText) {
    const std::string codes = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
    WriteVariable(u"PlatformLangCodes", efi::kGlobalVariableGuid, efi::kVariableBsRt,
                  AsBytes(codes.c_str(), codes.size() + 1));
    BuildLanguageList();
    std::vector<std::u16string> names;
    for (const LanguageRecord& language : Languages()) {
        names.push_back(language.name);
        EXPECT_EQ(HiiGetString(kOwnPackage, language.nameId, "ko-KR"), language.name);
    }
    EXPECT_THAT(names, ElementsAre(u"English", u"Français", u"繁體中文", u"简体中文", u"日本語", u"Deutsch", u"Español",
                                   u"Русский", u"한국어"));

    EXPECT_EQ(HiiGetString(kOwnPackage, str::kYes, "de-DE"), u"Ja");
    EXPECT_EQ(HiiGetString(kOwnPackage, str::kRail12V, "ru-RU"), GetString(str::kRail12V));  // left out of ru-RU.txt
}

TEST_F(HiiStrings, AreReadInTheCachedLanguageAndFallBack) {
    Set(u"PlatformLang", "fr-FR");
    EXPECT_EQ(GetString(2), u"Oui");
    EXPECT_EQ(GetString(3).size(), 500u);
    EXPECT_EQ(HiiGetString(kOwnPackage, 4), std::nullopt);
    // A reader that takes fewer characters gets none of them, from whichever language has the string.
    std::u16string text = u"kept";
    EXPECT_EQ(HiiGetStringWithin(kOwnPackage, 3, 499, text), Status::BadBufferSize);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(HiiGetStringWithin(kOwnPackage, 3, 500, text), Status::Success);
    EXPECT_EQ(text.size(), 500u);
    EXPECT_EQ(HiiGetStringWithin(kOwnPackage, 4, 500, text), Status::NotFound);
    EXPECT_EQ(HiiGetStringWithin(kOwnPackage, 2, 1, text), Status::BadBufferSize);
    const efi::HiiHandle russian =
        firmware.hii.Add(fake::PackageList({1}, {fake::StringPackage("ru-RU", {{2, u"Да"}})}));
    EXPECT_EQ(GetString(russian, 2), u"Да");

    Set(u"PlatformLang", "en-US");
    EXPECT_EQ(GetString(2), u"Oui");
    EXPECT_EQ(HiiGetStringPlatformLanguage(kOwnPackage, 2), u"Yes");
    SetPlatformLangCache("en-US");
    EXPECT_EQ(GetString(2), u"Yes");
}

// A reader with a cap of its own is told that a text is past it in whichever language the text is found, however far
// past it is: the text of another language never stands in for it.
TEST_F(HiiStrings, AReaderWithACapGetsTheTextUpToItAndIsToldOfOneBeyondIt) {
    constexpr size_t kCap = 300;
    const std::u16string at(kCap, u'a'), over(kCap + 1, u'b'), past(600'000, u'c');
    enum : StringId { kAsked = 1, kAskedOver, kEnglish, kEnglishOver, kOther, kOtherOver, kOverAndEnglish, kPast };
    const efi::HiiHandle handle = firmware.hii.Add(fake::PackageList(
        {7}, {fake::StringPackage(
                  "en-US", {{kEnglish, at}, {kEnglishOver, over}, {kOverAndEnglish, u"short"}, {kPast, u"short"}}),
              fake::StringPackage("fr-FR", {{kAsked, at}, {kAskedOver, over}, {kOverAndEnglish, over}, {kPast, past}}),
              fake::StringPackage("de-DE", {{kOther, at}, {kOtherOver, over}})}));
    Set(u"PlatformLang", "fr-FR");
    const struct {
        StringId id;
        Status status;
        size_t length;
    } cases[] = {
        {kAsked, Status::Success, kCap},
        {kAskedOver, Status::BadBufferSize, 0},
        {kEnglish, Status::Success, kCap},
        {kEnglishOver, Status::BadBufferSize, 0},
        {kOther, Status::Success, kCap},
        {kOtherOver, Status::BadBufferSize, 0},
        {kOverAndEnglish, Status::BadBufferSize, 0},
        {kPast, Status::BadBufferSize, 0},
    };
    for (const auto& c : cases) {
        std::u16string text = u"kept";
        EXPECT_EQ(HiiGetStringWithin(handle, c.id, kCap, text), c.status) << c.id;
        EXPECT_EQ(text.size(), c.length) << c.id;
    }
    // Without a cap, a text past what any reader takes is passed over for another language's, as a missing one is.
    EXPECT_EQ(HiiGetString(handle, kPast), u"short");
}

TEST_F(HiiStrings, ANewStringHasOneIdInEveryLanguageThatThePackageHas) {
    Set(u"PlatformLangCodes", "de-DE;en-US;ru-RU;fr-FR");
    BuildLanguageList();
    const StringId added = AddStringToAllLanguages(kOwnPackage, u"one");
    const StringId set = HiiSetStringAllLanguages(kOwnPackage, 0, u"two");
    EXPECT_EQ(set, added + 1);
    EXPECT_EQ(HiiSetStringAllLanguages(kOwnPackage, set, u"three"), set);
    for (const char* language : {"en-US", "fr-FR"}) {
        EXPECT_EQ(firmware.hii.String(EngineHiiHandle(), added, language), u"one");
        EXPECT_EQ(firmware.hii.String(EngineHiiHandle(), set, language), u"three");
    }
    EXPECT_EQ(HiiSetString(kOwnPackage, 2, "de-DE", u"Ja"), kInvalidStringId);
    EXPECT_EQ(AddStringToAllLanguages(firmware.hii.Add(fake::PackageList({1}, {})), u"none"), kInvalidStringId);
}

TEST_F(HiiStrings, AreMeasuredInCellsAndRendered) {
    EXPECT_EQ(MeasureStringWidth(u"AB"), 2u);
    EXPECT_EQ(MeasureStringWidth(u"A語"), 3u);
    EXPECT_EQ(StringTokenMaxLineWidth(kOwnPackage, AddStringToAllLanguages(kOwnPackage, u"ab\r\nabcd\r\na")), 4u);
    EXPECT_EQ(StringTokenWidth(kOwnPackage, kInvalidStringId), 0u);

    const auto image = RenderStringToPixels(u"ABC", {9, 9, 9}, {1, 1, 1}).value();
    EXPECT_EQ(std::pair(image.width, image.height), std::pair(size_t{24}, size_t{19}));
    EXPECT_THAT(image.pixels, testing::Contains(testing::Field(&efi::BltPixel::green, 9)));
}

TEST_F(HiiStrings, AControllerIsNamedByTheDriverThatManagesIt) {
    efi::ComponentName2Protocol names{
        .GetControllerName = [](auto*, efi::Handle, efi::Handle child, const char* language, const char16_t** name) {
            *name = child ? u"Port" : u"Host";
            return std::string_view(language) == "en" ? Status::Success : Status::Unsupported;
        }};
    efi::Handle driver = nullptr, controller = nullptr, child = nullptr;
    InstallProtocol(driver, names);
    InstallProtocol(controller, test::kTestSetupGuid, &names);
    InstallProtocol(child, test::kTestRootGuid, &names);
    EXPECT_EQ(GetControllerName(controller), std::nullopt);

    void* interface = nullptr;
    Boot().OpenProtocol(controller, &test::kTestSetupGuid, &interface, driver, controller, efi::kOpenByDriver);
    EXPECT_EQ(GetControllerName(controller), u"Host");
    EXPECT_EQ(GetControllerName(controller, child), std::nullopt);
    Boot().OpenProtocol(controller, &test::kTestSetupGuid, &interface, driver, child, efi::kOpenByChildController);
    EXPECT_EQ(GetControllerName(controller, child), u"Port");
}

}  // namespace
}  // namespace ovani
