#include "board/forms/builder/formset_builder.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace ovani::board {
namespace {

struct Settings {
    uint8_t flag;
    uint8_t small;
    int16_t offset;
};

BuiltFormset BuildForm(const std::function<void(FormsetBuilder&, Settings&)>& body) {
    FormsetBuilder forms({}, {});
    auto& settings = forms.Declare<Settings>({.name = u"Settings"});
    forms.Form(7, 0, [&] { body(forms, settings); });
    return forms.Build();
}

TEST(FormsetBuilder, WritesStandardOpcodesAndTheDefaults) {
    const BuiltFormset built = BuildForm([](FormsetBuilder& forms, Settings& settings) {
        forms.GrayOutIf(IsNot(settings.flag, 1), [&] { forms.Numeric(settings.offset, {3, 4}, -2, {-5, 300}); });
        forms.Checkbox(settings.flag, {}, true).Callback(0x42);
    });
    ASSERT_EQ(built.error, "");
    EXPECT_EQ(built.variables.at(0).defaults, (Bytes{1, 0, 0xFE, 0xFF}));

    // clang-format off
    const Bytes form{
        0x01, 0x86, 7, 0, 0, 0,
        0x19, 0x82,
        0x12, 0x86, 0x42, 0, 1, 0, 0x17, 2, 0x29, 2,  // tests a question that comes later, by its final id
        0x07, 0x94, 3, 0, 4, 0, 0x00, 0x10, 1, 0, 2, 0, 0, 0x01, 0xFB, 0xFF, 0x2C, 0x01, 1, 0,
        0x5B, 7, 0x00, 0, 1, 0xFE, 0xFF,
        0x5B, 7, 0x20, 0, 1, 0xFE, 0xFF,
        0x29, 2, 0x29, 2};
    // clang-format on
    EXPECT_NE(std::search(built.package.begin(), built.package.end(), form.begin(), form.end()), built.package.end());
}

TEST(FormsetBuilder, NamesTheAuthorsMistakes) {
    static uint8_t stray;
    const std::pair<const char*, void (*)(FormsetBuilder&, Settings&)> kCases[] = {
        {"no declared variable", [](auto& forms, auto&) { forms.Checkbox(stray, {}, true); }},
        {"none of its options",
         [](auto& forms, auto& s) {
             forms.OneOf(s.small, {}, 3, {{0, 1}, {0, 2}});
         }},
        {"does not fit",
         [](auto& forms, auto& s) {
             forms.OneOf(s.small, {}, 1, {{0, 1}, {0, 256}});
         }},
        {"does not fit",
         [](auto& forms, auto& s) {
             forms.Numeric(s.small, {}, 1, {0, 256});
         }},
        {"out of its range",
         [](auto& forms, auto& s) {
             forms.Numeric(s.small, {}, 9, {0, 8});
         }},
        {"has no question", [](auto& forms, auto& s) { forms.SuppressIf(Is(s.flag, 1), [] {}); }},
        {"does not exist", [](auto& forms, auto&) { forms.Link({}, 8); }},
        {"two forms 7", [](auto& forms, auto&) { forms.SubPage(7, {}, [] {}); }},
        {"without a kind", [](auto& forms, auto& s) { forms.ForEach(s.small, [] {}); }},
        {"have the id 5",
         [](auto& forms, auto& s) {
             forms.Hidden(s.flag).Callback(5);
             forms.Action({}).Callback(5);
         }},
    };
    for (const auto& [message, body] : kCases) EXPECT_THAT(BuildForm(body).error, testing::HasSubstr(message));
}

}  // namespace
}  // namespace ovani::board
