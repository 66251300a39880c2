// The parser on its own, without any firmware.
#include <gmock/gmock.h>

#include "engine/forms/form_tree.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/ifr_accessors.h"
#include "engine/forms/package.h"
#include "platform/base/strings.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"

namespace ovani {
namespace {

using namespace ifr;
using efi::IfrType;
using testing::ElementsAre;

constexpr Guid kGuid = MakeGuid("11111111-0000-0000-0000-000000000001");
constexpr Guid kOtherGuid = MakeGuid("11111111-0000-0000-0000-000000000002");
// 64 bytes, large enough for the offsets the tests use.
const Bytes kStore = Varstore(1, kGuid, "Data", 64);
const Bytes kTrue = Op(IfrOp::True);

// Runs the parser against tables and a context of its own. Parsed form sets accumulate within a
// test, which several tests use to compare a second parse with the first.
class Parser : public testing::Test {
protected:
    Parser() {
        // Page 0 and form set info 0 must exist before a parse, as they belong to the root page.
        // The first parsed form is then page 1.
        tables.pages.emplace_back();
        tables.formsetInfos.emplace_back();
        for (const VariableRecord& variable : test::FixedVariables()) tables.variables.push_back(variable);
    }

    // Adds the package as a further form set. The parser relies on a well-formed package, so this
    // is checked first.
    Status Parse(const Bytes& package) {
        EXPECT_TRUE(IsWellFormedFormset(package));
        FormsetListEntry& formset = tables.formsets.emplace_back();
        // The running count serves as handle: it is never null and differs for each form set.
        formset.handle = reinterpret_cast<efi::HiiHandle>(tables.formsets.size());
        // The tables share ownership of a copy, because callers pass temporaries and the records
        // go on referring to the bytes.
        SetFormsetPackage(formset, std::make_shared<const Bytes>(package));
        return ParseFormset(tables, formset, context);
    }

    /// The controls of a form set with one buffer store and this one form.
    const std::deque<ControlRecord>& Controls(const Opcodes& form, const Bytes& stores = kStore) {
        // Returns a reference into the newest page. It has to stay valid while later parses add
        // pages, as the test of shared stores needs.
        EXPECT_EQ(Parse(Formset({.guid = kGuid}, {stores, Form(1, form)})), Status::Success);
        return tables.pages.back().controls;
    }

    std::vector<PageIndex> Parents() const {
        std::vector<PageIndex> parents;
        // Leaves out the root page, so the first entry is the parent of page 1.
        for (size_t i = 1; i < tables.pages.size(); ++i) parents.push_back(tables.pages[i].parent);
        return parents;
    }

    EngineTables tables;
    std::map<StringId, std::u16string> strings{{10, u"Ab"}, {11, u"Speed"}, {12, u"Mode"}};
    std::vector<std::u16string> limits;
    // Strings come from the map above, and an id that is not in it gives no string. Warnings about
    // limits are collected instead of shown.
    ParseContext context{
        .getString = [this](efi::HiiHandle,
                            StringId id) { return strings.count(id) ? std::optional(strings[id]) : std::nullopt; },
        .reportLimit = [this](std::u16string_view text) { limits.emplace_back(text); },
    };
};

TEST(FormsPackage, IsRefusedWhenAWalkCouldLeaveItOrNeverEnd) {
    const Bytes good = Formset({}, {Form(1, {Text()})});
    // Offset of the text opcode's length byte: from the end back over the two End opcodes and the
    // text itself, then one on, past its opcode byte.
    const size_t textLength = good.size() - 2 * sizeof(efi::IfrHeader) - sizeof(efi::IfrText) + 1;
    const auto with = [&good](size_t offset, uint8_t byte) {
        Bytes changed = good;
        changed[offset] = byte;
        return changed;
    };
    Bytes deep = Text();
    for (int i = 0; i < 200; ++i) deep = SuppressIf({deep});

    EXPECT_TRUE(IsWellFormedFormset(good));
    // Length 0 would keep a walk in place, and 0x7F would take it beyond the end of the package.
    EXPECT_FALSE(IsWellFormedFormset(with(textLength, 0)));
    EXPECT_FALSE(IsWellFormedFormset(with(textLength, 0x7F)));
    // With the scope bit set the text uses up the End meant for the form, so the form set is never
    // closed.
    EXPECT_FALSE(IsWellFormedFormset(with(textLength, efi::kIfrScopeBit | sizeof(efi::IfrText))));
    // The header claims one byte more than there is.
    EXPECT_FALSE(IsWellFormedFormset(with(0, good[0] + 1)));
    // Offset 4 is the first opcode after the package header, which has to be a form set.
    EXPECT_FALSE(IsWellFormedFormset(with(4, static_cast<uint8_t>(IfrOp::Form))));
    // 200 nested scopes are properly closed, but deeper than the parser accepts.
    EXPECT_FALSE(IsWellFormedFormset(Formset({}, {deep})));
}

TEST_F(Parser, MakesOneControlOfEachStatement) {
    // An opcode with this GUID inside a checkbox changes the control's type to BoardCheckbox.
    const Guid boardCheckbox = MakeGuid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");
    const auto& controls = Controls({
        Subtitle(3, {Text(4, 5), Checkbox({.id = 1, .store = 1, .flags = efi::kIfrQuestionCallback})}),
        Checkbox({.id = 2, .store = 1}, 0, {Op(IfrOp::Guid, boardCheckbox)}),
        Numeric({.id = 3, .store = 1, .offset = 9, .flags = efi::kIfrQuestionResetRequired, .prompt = 6, .help = 7}, 1,
                {InconsistentIf(8, {kTrue}), NoSubmitIf(9, {kTrue})}),
        Op(IfrOp::Image, uint16_t{1}),
        Scope(Op(IfrOp::Rule, uint8_t{5}), {kTrue}),
        Op(IfrOp::ModalTag),
        Op(IfrOp::Locked),
        Ref(1),
    });
    std::vector<ControlType> types;
    std::set<uint16_t> keys;
    for (const ControlRecord& control : controls) {
        types.push_back(control.type);
        keys.insert(control.positionKey);
    }
    using enum ControlType;
    // The enumerators are brought in only after the builder calls, since from there on names such
    // as Text and Checkbox mean control types and hide the builders. The image has no control of
    // its own, while each validation condition, the rule and the two tags do.
    ASSERT_THAT(types, ElementsAre(Subtitle, Text, Checkbox, BoardCheckbox, Numeric, InconsistentIf, NoSubmitIf, Rule,
                                   Marker, Marker, Ref));
    EXPECT_EQ(keys.size(), controls.size()) << "a favourite would name two controls";
    EXPECT_EQ(controls[0].flags, ControlFlags{}) << "a subtitle took the flags of its children";
    EXPECT_TRUE(controls[2].flags.callback);
    EXPECT_EQ(controls[4].flags, ControlFlags{.resetRequired = true});
    EXPECT_EQ(std::tuple(controls[4].prompt, controls[4].help, controls[4].valueOffset), std::tuple(6, 7, 9));
    // A validation condition is no statement, so the control has an empty opcode and only a
    // condition.
    EXPECT_FALSE(controls[5].opcode);
    EXPECT_TRUE(controls[5].condition.Is(IfrOp::InconsistentIf));
    // A rule keeps its id where other controls have a question id, and its expression as the
    // condition.
    EXPECT_EQ(controls[7].questionId, 5);
    EXPECT_TRUE(controls[7].condition.Is(IfrOp::True));
    // The Locked tag stands directly before the REF and makes it read-only. The Numeric further up
    // was not affected.
    EXPECT_TRUE(controls[10].flags.readOnly);
    EXPECT_TRUE(tables.pages[1].flags.modal);
}

TEST_F(Parser, GivesEachControlItsOutermostCondition) {
    // This form has a condition of its own and is put inside a SuppressIf below, so its text has
    // two.
    const Bytes inner = Form(2, {GrayOutIf({kTrue, Text()})});
    Parse(Formset({}, {Form(1, {GrayOutIf({kTrue, SuppressIf({kTrue, Text()}), Text()}), Text()}),
                       SuppressIf({kTrue, GrayOutIf({kTrue}), inner}), Form(3, {Text()})}));
    const auto& first = tables.pages[1].controls;
    EXPECT_TRUE(first[0].condition.Is(IfrOp::GrayOutIf));
    // The second text follows the closed inner SuppressIf and is still inside the GrayOutIf, so it
    // refers to the very same opcode as the first.
    EXPECT_EQ(first[1].condition, first[0].condition);
    EXPECT_FALSE(first[2].condition);
    // The SuppressIf around the whole form wins over the GrayOutIf inside it, and the empty
    // GrayOutIf before the form has no effect.
    EXPECT_TRUE(tables.pages[2].controls[0].condition.Is(IfrOp::SuppressIf));
    // Once the scope is closed the condition must not carry over to the next form.
    EXPECT_FALSE(tables.pages[3].controls[0].condition);
}

// Each case gives a question and the bytes expected for the two defaults. Values are little-endian
// and as wide as the question, so 0x102 becomes 2, 1 and an 8-byte default for a 2-byte question
// is cut to 3, 0. Where there is a standard default but no manufacturing one, the latter is zeros
// of the same width. Without any default both stay empty.
TEST_F(Parser, ReadsDefaultsOfEveryKind) {
    const Question q{.store = 1};
    const auto typed = [](IfrType type, const Bytes& value) { return Op(IfrOp::Default, uint16_t{0}, type, value); };
    // Alone this is a constant, which the parser evaluates at once. With an Add the result is left
    // for later, so there are no bytes and only the flag is set. The text case looks up string 10,
    // "Ab", and pads it to three characters.
    const Bytes five = Op(IfrOp::Uint64, uint64_t{5});
    const struct {
        const char* name;
        Bytes question, standard, manufacturing;
        bool computed = false;
    } cases[] = {
        {"none", OneOf(q, {Option(1, 1)}), {}, {}},
        {"checkbox flags", Checkbox(q, 3), {1}, {1}},
        {"options", OneOf(q, {Option(1, 0x102, 0x10, 2), Option(2, 7, 0x20, 2)}, 2), {2, 1}, {7, 0}},
        {"stores 0 and 0x20", Numeric(q, 2, {Default(0, 3, 8), Default(0x20, 4), Default(1, 9)}), {3, 0}, {4, 0}},
        {"constant expression", Numeric(q, 1, {DefaultExpression(0, {five})}), {5}, {0}},
        {"expression", Numeric(q, 1, {DefaultExpression(0, {five, five, Op(IfrOp::Add)})}), {}, {}, true},
        {"text", String(q, 0, 3, {typed(IfrType::String, {10, 0})}), {'A', 0, 'b', 0, 0, 0}, Bytes(6)},
        {"time", Scope(QuestionOp(IfrOp::Time, q, uint8_t{0}), {typed(IfrType::Time, {1, 2, 3})}), {1, 2, 3}, Bytes(3)},
        {"list", OrderedList(q, 2, {Option(1, 1, 0, 2), typed(IfrType::Buffer, {2, 0, 1, 0})}), {2, 0, 1, 0}, Bytes(4)},
    };
    for (const auto& c : cases) {
        const ControlRecord& control = Controls({c.question})[0];
        EXPECT_EQ(control.standardDefault, c.standard) << c.name;
        EXPECT_EQ(control.manufacturingDefault, c.manufacturing) << c.name;
        EXPECT_EQ(control.flags.expressionDefault, c.computed) << c.name;
    }
    // The list keeps every default in the order of the package, not sorted by store id.
    EXPECT_THAT(Controls({Numeric(q, 2, {Default(1, 9), Default(0, 3)})})[0].defaults,
                ElementsAre(DefaultEntry{1, {9, 0}}, DefaultEntry{0, {3, 0}}));
}

TEST_F(Parser, KnowsHowOftenAQuestionIsRefreshed) {
    std::vector<int> ticks;
    for (const ControlRecord& control : Controls({
             Numeric({}, 1, {Op(IfrOp::Refresh, uint8_t{2})}),
             Numeric({}, 1, {Op(IfrOp::Refresh, uint8_t{200})}),
             QuestionOp(IfrOp::Date, {}, efi::kIfrStorageClock),
             QuestionOp(IfrOp::Date, {}, efi::kIfrStorageWakeup),
             SuppressIf({EqIdVal(1, 11), Action({}), SuppressIf({EqIdVal(1, 12), Action({})}), Action({})}),
         })) {
        ticks.push_back(control.flags.refreshTicks);
    }
    // A refresh of 2 seconds gives 10 ticks, so there are five to a second. 200 seconds would be
    // 1000 and stops at 255. A date from the clock gets 5 and one from the wakeup time 0. The
    // nested action gets 0, and the one after it gets 1 again, so the outer condition is restored
    // when the inner scope closes.
    EXPECT_THAT(ticks, ElementsAre(10, 255, 5, 0, 1, 0, 1));
}

// Questions with no store, or with an unknown one such as 99, are packed one after another into a
// cache-only variable, whatever offset they state. The offset 0xFFFF would lie far outside any
// store.
TEST_F(Parser, KeepsQuestionsWithoutAStoreOutOfTheBoardsVariable) {
    const auto& controls = Controls({Checkbox({.id = 1, .offset = 0xFFFF}), Numeric({.id = 2, .offset = 0xFFFF}, 4),
                                     String({.id = 3, .store = 99}, 0, 5), Action({.id = 4})});
    const VariableRecord& variable = tables.variables.at(controls[0].variable);
    EXPECT_EQ(variable.flags, (VariableFlags{.neverWritten = true, .cacheOnly = true}));
    // One byte for the checkbox, four for the number and ten for five characters. The values are
    // not aligned, so the number starts at 1 and the string at 5.
    EXPECT_EQ(variable.size, 15);
    EXPECT_EQ(controls[2].variable, controls[0].variable);
    EXPECT_EQ(std::tuple(controls[0].valueOffset, controls[1].valueOffset, controls[2].valueOffset),
              std::tuple(0, 1, 5));
    // An action has no value and takes no room.
    EXPECT_EQ(controls[3].variable, kNoVariable);
}

// For a name/value store the offset field holds the string id of the name: 11 is "Speed" and 12 is
// "Mode". Each name becomes a variable of its own with the value at offset 0, and a repeated name
// finds the first one again. The same number 12 in a buffer store remains a plain offset.
TEST_F(Parser, GivesEachNamedValueAVariableAndLeavesTheBufferStoreAlone) {
    const auto& controls = Controls({Numeric({.store = 2, .offset = 11}, 4), Checkbox({.store = 2, .offset = 12}),
                                     Numeric({.store = 2, .offset = 11}, 4), Checkbox({.store = 1, .offset = 12})},
                                    Join({kStore, VarstoreNameValue(2, kGuid)}));
    const auto describe = [&](size_t i) {
        const VariableRecord& variable = tables.variables.at(controls[i].variable);
        return std::tuple(Narrow(variable.name), variable.size, variable.flags.nameValue,
                          IfrQuestionOffset(controls[i]));
    };
    EXPECT_EQ(describe(0), std::tuple("Speed", 4, true, 0));
    EXPECT_EQ(describe(1), std::tuple("Mode", 1, true, 0));
    EXPECT_EQ(controls[2].variable, controls[0].variable);
    EXPECT_EQ(describe(3), std::tuple("Data", 64, false, 12));
}

TEST_F(Parser, SharesOnlyTheStoresThatAreMeantToBeShared) {
    const Bytes stores =
        Join({kStore, VarstoreEfi(2, kGuid, "Efi", 4, 3), Varstore(3, test::kTestSetupGuid, "Setup", 16)});
    // The same form is parsed twice. A buffer store belongs to its form set and is made anew,
    // while an EFI variable is found again by name and GUID.
    const Opcodes form = {Checkbox({.store = 1}), Checkbox({.store = 2}), Checkbox({.store = 3})};
    const auto& first = Controls(form, stores);
    const auto& second = Controls(form, stores);
    EXPECT_NE(first[0].variable, second[0].variable);
    EXPECT_EQ(first[1].variable, second[1].variable);
    EXPECT_EQ(tables.variables[first[1].variable].attributes, 3u);
    // A store that names the board's Setup variable is bound to that fixed record, even though it
    // is declared as a buffer.
    EXPECT_EQ(second[2].variable, 0u);
    EXPECT_EQ(tables.variables.size(), test::FixedVariables().size() + 4)
        << "one default variable, two buffers, one EFI";
}

TEST_F(Parser, WarnsFromThe300thVariableOnAndGoesOn) {
    // Indexes 0 to 297 are taken. The parse adds 298, 299 and 300, and warns for the last two, the
    // 300th and the 301st variable.
    tables.variables.resize(298);
    const auto& controls = Controls({Checkbox({.store = 2})}, Join({kStore, Varstore(2, kGuid, "More", 1)}));
    EXPECT_EQ(controls[0].variable, 300u);
    EXPECT_EQ(limits, std::vector<std::u16string>(2, u"Reached Vask Maximum supported variables"));
}

TEST_F(Parser, LinksFormsIntoOneTreeUnderOneTopPage) {
    // Covers a form with two referrers, REFs back to the top and to the form itself, a pair that
    // is reached only from each other, a missing form 99, and a form 60 that is named only by a
    // REF into another form set.
    Parse(Formset({.guid = kGuid, .title = 77}, {
                                                    Form(10, {Ref(20), Ref(30), Ref(99), Ref3(kOtherGuid, 60)}),
                                                    Form(20, {Ref(30), Ref(10), Ref(20)}),
                                                    Form(30, {}),
                                                    Form(40, {Ref(50)}),
                                                    Form(50, {Ref(40)}),
                                                    Form(60, {}, 5),
                                                }));
    // Form 30 ends up below form 20, though form 10 refers to it as well. The REFs back to 10 and
    // to 20 itself change nothing. Forms 40 and 50 point at each other, so 40 goes below the top
    // page and 50 below 40, which keeps the parents free of loops.
    EXPECT_THAT(Parents(), ElementsAre(kRootPage, 1, 2, 1, 4, 1));
    EXPECT_EQ(tables.pages[1].controls[1].destination, 3);
    // A REF to a form that does not exist leads to the root page.
    EXPECT_EQ(tables.pages[1].controls[2].destination, kRootPage);
    EXPECT_EQ(tables.pages[1].flags, (PageFlags{.noTab = true, .runtimeTop = true}));
    // The top page shows the title of the form set, the others the title of their form.
    EXPECT_EQ(tables.pages[1].title, 77);
    EXPECT_EQ(tables.pages[6].flags, PageFlags{}) << "a form that no REF leads to became a second top page";
    EXPECT_EQ(tables.pages[6].title, 5);
    EXPECT_EQ(tables.pages[kRootPage].controls.back().destination, 1);
}

TEST_F(Parser, PlacesATopPageByItsFormsetAndByWhoAsked) {
    // The outcome depends on three things: the form set's GUID, whether it is opened through
    // SendForm, and whether a particular form set was asked for. A driver health form set stays
    // without a tab unless it is requested by its GUID, and a request hides the form sets that do
    // not match it.
    const Guid health = efi::kDriverHealthFormsetGuid;
    const struct {
        Guid guid;
        bool sendForm;
        std::optional<Guid> requested;
        PageFlags flags;
        Status status = Status::Success;
    } cases[] = {
        {kGuid, false, {}, {.noTab = true, .runtimeTop = true}},
        {health, false, {}, {.noTab = true}, Status::Aborted},
        {efi::kUserCredentialFormsetGuid, false, {}, {.noTab = true}},
        {kGuid, true, {}, {}},
        {health, true, {}, {.noTab = true}},
        {health, true, health, {}},
        {kGuid, true, kOtherGuid, {.noTab = true}},
    };
    // The assignments run from right to left: the new page gets index 1, and the same number
    // becomes the parent page.
    context.parentPage = tables.pages.emplace_back().index = 1;
    for (const auto& c : cases) {
        // The position in the table, to name the failing case.
        SCOPED_TRACE(&c - cases);
        context.insideSendForm = c.sendForm;
        context.requestedFormset = c.requested;
        EXPECT_EQ(Parse(Formset({.guid = c.guid}, {Form(1, {})})), c.status);
        // Even the case that ends with Aborted adds a page, marked as having no tab.
        EXPECT_EQ(tables.pages.back().flags, c.flags);
        // Only a top page that arrives at runtime hangs below the configured parent.
        EXPECT_EQ(tables.pages.back().parent, c.flags.runtimeTop ? 1 : kRootPage);
    }
}

// The class is checked before anything is added, so unlike the driver health case above an aborted
// parse leaves no page, control or variable.
TEST_F(Parser, LeavesNothingOfAFormsetOfAnotherClass) {
    EXPECT_EQ(Parse(Formset({.classGuid = kOtherGuid}, {kStore, Form(1, {Text()})})), Status::Aborted);
    EXPECT_EQ(tables.pages.size(), 1u);
    EXPECT_TRUE(tables.pages[kRootPage].controls.empty());
    EXPECT_EQ(tables.variables.size(), test::FixedVariables().size());
}

TEST_F(Parser, TakesClassAndSubclassOnlyFromTheirOwnExtension) {
    using enum efi::IfrExtensionOp;
    // The values 8 and 9 come under a foreign GUID and must be ignored, whether they stand before
    // or after the real ones.
    Parse(Formset({.guid = kGuid}, {Extension(Class, 2), Extension(Class, 8, kOtherGuid),
                                    Extension(Subclass, 9, kOtherGuid), Extension(Subclass, 3), Form(1, {})}));
    EXPECT_EQ(tables.FormsetOf(tables.pages[1]), (FormsetInfoRecord{kGuid, 2, 3}));
}

TEST_F(Parser, ReadsFormMapsUntilOneHasNoMethod) {
    const Bytes question = Numeric({}, 1, {Scope(Op(IfrOp::Read), {kTrue})});
    const auto formMap = [&](uint16_t id, const auto&... methods) {
        return Scope(Op(IfrOp::FormMap, id, methods...), {question});
    };
    // Each method pairs a title with a GUID. When the standard method is among them its title
    // wins, otherwise the first one given is used.
    const efi::IfrFormMapMethod other{4, kOtherGuid}, standard{5, efi::kStandardFormMapMethodGuid};
    // Map 4 has no method and ends the parse, so form 5 is not read. The pages made before it
    // stay: the root, form 1 and maps 2 and 3.
    EXPECT_EQ(
        Parse(Formset({}, {Form(1, {}), formMap(2, other, standard), formMap(3, other), formMap(4), Form(5, {})})),
        Status::InvalidParameter);
    ASSERT_EQ(tables.pages.size(), 4u);
    // The question's Read expression counts only in a map with the standard method, so the flag is
    // set on page 2 and clear on page 3.
    EXPECT_EQ(std::pair(tables.pages[2].title, tables.pages[2].controls[0].flags.valueExpressions),
              std::pair(StringId{5}, true));
    EXPECT_EQ(std::pair(tables.pages[3].title, tables.pages[3].controls[0].flags.valueExpressions),
              std::pair(StringId{4}, false));
}

// Bounds are read in the width that the opcode's flags give. For strings and passwords the bounds
// count characters and the width is in bytes, two for each, so a maximum of 30 gives 60. Opcodes
// without such fields, cut short or empty give zeros instead of a read past their end.
TEST(IfrAccessors, ReadBoundsAndWidths) {
    const struct {
        Bytes opcode;
        uint64_t minimum, maximum, step, width;
    } cases[] = {
        {Numeric({}, 1, {}, 1, 200, 3), 1, 200, 3, 1},
        {Numeric({}, 2, {}, 300, 0xFFFF, 4), 300, 0xFFFF, 4, 2},
        {Numeric({}, 4, {}, 70000, 80000, 5), 70000, 80000, 5, 4},
        {Numeric({}, 8, {}, 1ull << 40, UINT64_MAX, 6), 1ull << 40, UINT64_MAX, 6, 8},
        {OneOf({}, {}, 4), 0, 0, 0, 4},
        {String({}, 2, 30), 2, 30, 0, 60},
        {Password({}, 3, 300), 3, 300, 0, 600},
        {OrderedList({}, 4, {}), 0, 0, 0, 0},
        {QuestionOp(IfrOp::Numeric, {}, uint8_t{3}), 0, 0, 0, 8},  // ends before its bounds
        {{}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const IfrOpcode opcode(c.opcode);
        EXPECT_EQ(std::tuple(IfrMinimum(opcode), IfrMaximum(opcode), IfrStep(opcode), IfrStorageWidth(opcode)),
                  std::tuple(c.minimum, c.maximum, c.step, c.width));
    }
    const Bytes text = Text(4, 5);
    // A plain text gives no prompt token through this accessor, although its help token is read as
    // usual.
    EXPECT_EQ(IfrPromptToken(IfrOpcode(text)), 0);
    EXPECT_EQ(IfrHelpToken(IfrOpcode(text)), 5);

    // The text follows the closed SuppressIf as a sibling and is not inside it, so the condition's
    // value 11 does not apply to it.
    const Bytes stream = Join({SuppressIf({EqIdVal(1, 11)}), text});
    EXPECT_EQ(IfrSuppressIfValue(IfrOpcode(stream), IfrOpcode(stream).NextSibling()), std::nullopt);
}

}  // namespace
}  // namespace ovani
