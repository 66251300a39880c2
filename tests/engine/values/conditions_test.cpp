/*
 * Builds forms as opcode bytes, opens them and checks what their expressions decide: whether a
 * control is shown, grayed or suppressed, which checks stop a page or a submit, and which defaults
 * and ids a control gets. State evaluates a control afresh, so an edit between two calls shows
 * what the condition depends on. Evaluating also runs the read and write expressions of mapped
 * questions, and some tests call State for that effect alone. An expression that cannot be worked
 * out counts as false, which leaves its control visible.
 */
#include "engine/expressions/conditions.h"

#include "engine/expressions/evaluator.h"
#include "engine/forms/dynamic_formsets.h"
#include "engine/forms/options.h"
#include "engine/post_state.h"
#include "engine/questions/control_values.h"
#include "engine/questions/marked_controls.h"
#include "tests/engine/values/values_fixture.h"
#include "tests/support/heap_peak.h"

namespace ovani::test {
namespace {

using namespace ifr;
using enum ConditionResult;

const Bytes kYes = Op(IfrOp::True);
const Bytes kNo = Op(IfrOp::False);

// The id doubles as the byte offset in the store, so boxes do not overlap and StoreData({0, 1})
// ticks box 1.
Bytes Box(uint16_t id) { return Checkbox({.id = id, .store = kData, .offset = id}); }
Bytes ValueOf(uint16_t id) { return Op(IfrOp::QuestionRef1, id); }

class Conditions : public ValuesTest {
protected:
    ConditionResult State(uint16_t id) { return EvaluateControlConditions(Question(id)); }
};

TEST_F(Conditions, OnlyTheScopesAroundAControlCount) {
    // The empty SuppressIf before box 2 is already closed and must not reach the controls after
    // it. In the same way, box 5 follows the gray scope inside the subtitle and is shown.
    Open({SuppressIf({kNo, GrayOutIf({kYes, Box(1)}), SuppressIf({kYes}), SuppressIf({kYes, Box(2)}), Box(3),
                      Subtitle(0, {GrayOutIf({kYes, Box(4)}), Box(5)})}),
          SuppressIf({kYes, GrayOutIf({kYes, Box(6)})}), GrayOutIf({kYes, Scope(Op(IfrOp::DisableIf), {kYes, Box(7)})}),
          SuppressIf({Op(IfrOp::Not), Box(8)})});
    // Suppression wins over graying for box 6, and a disabled control counts as suppressed. For
    // box 8 the Not has no operand, so its condition fails and the box is shown.
    const ConditionResult expected[] = {GrayedOut, Suppressed, Shown, GrayedOut, Shown, Suppressed, Suppressed, Shown};
    for (uint16_t id = 1; id <= std::size(expected); ++id) EXPECT_EQ(State(id), expected[id - 1]) << id;
}

TEST_F(Conditions, LogicFollowsCheckboxesOnOtherPagesAndThroughRules) {
    // Rule 9 reads "1 and not 2". With both boxes clear it is false, box 1 alone makes it true,
    // and box 2 makes it false again.
    OpenForms({Form(1, {Scope(Op(IfrOp::Rule, uint8_t{9}), {ValueOf(1), ValueOf(2), Op(IfrOp::Not), Op(IfrOp::And)}),
                        SuppressIf({Op(IfrOp::RuleRef, uint8_t{9}), Box(3)})}),
               Form(2, {Box(1), Box(2)})});
    EXPECT_EQ(State(3), Shown);
    Edit(1, 1);
    EXPECT_EQ(State(3), Suppressed);
    Edit(2, 1);
    EXPECT_EQ(State(3), Shown);
}

TEST_F(Conditions, AQuestionOfAnotherFormSetIsFoundByItsGuid) {
    constexpr Guid kOther = MakeGuid("00000000-0000-0000-0000-000000000123");
    AddFormset(Formset({.guid = kOther}, {Form(1, {Numeric({.id = 1}, 1, {Default(0, 9)})})}));
    // One pushes the question id that QuestionRef3 takes from the stack. The local question 1 is
    // an empty box, so a lookup in the wrong form set would give 0 and show the control.
    Open({Box(1), SuppressIf({Op(IfrOp::One), Op(IfrOp::QuestionRef3, StringId{0}, kOther), Box(2)})});
    EXPECT_EQ(State(2), Suppressed);
}

TEST_F(Conditions, AccessBitsOverrideThem) {
    Open({SuppressIf({kYes, Box(1)})});
    // The condition around the box holds throughout, so Shown and GrayedOut can come only from the
    // access bits.
    Question(1).flags.access = ControlAccess::GrayedForUser;
    CurrentAccessLevel() = AccessLevel::Administrator;
    EXPECT_EQ(State(1), Shown);
    CurrentAccessLevel() = AccessLevel::User;
    EXPECT_EQ(State(1), GrayedOut);
    Question(1).flags.access = ControlAccess::HiddenFromUser;
    EXPECT_EQ(State(1), Suppressed);
}

TEST_F(Conditions, TheFirstInconsistencyOfAPageIsReported) {
    const Bytes three = Op(IfrOp::Uint8, uint8_t{3});
    // Question 2 stands before question 1 on the page, so the order of the forms and not of the
    // ids decides which failure is first.
    Open({String({.id = 2, .store = kData, .offset = 4}, 0, 5,
                 {InconsistentIf(2, {Op(IfrOp::This), Op(IfrOp::Length), three, Op(IfrOp::LessThan)})}),
          Numeric({.id = 1, .store = kData}, 1, {InconsistentIf(3, {Op(IfrOp::This), three, Op(IfrOp::Equal)})})},
         {{2, u"Too short"}, {3, u"Not three"}});
    const PageRecord& page = PageOf(formset, 1);
    // The string is still empty. Its length of 0 is below 3, and yet an empty string is not
    // reported.
    EXPECT_FALSE(PageInconsistencyCheck(page));
    Edit(1, 3);
    EXPECT_TRUE(PageInconsistencyCheck(page));
    Edit(2, 'a');
    const StringId lastString = firmware.hii.LastStringId(formset);
    // Both checks fail now, but one notice is shown, for the question that comes first.
    EXPECT_TRUE(PageInconsistencyCheck(page));
    EXPECT_EQ(notices,
              (std::vector<std::u16string>{u"Inconsistency error: Not three", u"Inconsistency error: Too short"}));
    // Reading the string inside the expression must not leave a new string in the form set.
    EXPECT_EQ(firmware.hii.LastStringId(formset), lastString);
}

TEST_F(Conditions, EachCheckOutsideAQuestionIsItsOwn) {
    const Bytes self = Op(IfrOp::This);
    OpenForms({SuppressIf({kNo,
                           Form(1, {Box(1), SuppressIf({kNo, InconsistentIf(2, {kNo}), NoSubmitIf(3, {kNo}), Box(2),
                                                        InconsistentIf(4, {self}), NoSubmitIf(5, {self})})}),
                           Form(2, {Box(3), NoSubmitIf(6, {self})})})},
              {{2, u"Second"}, {3, u"Third"}, {4, u"Fourth"}, {5, u"Fifth"}, {6, u"Sixth"}});
    const PageRecord& page = PageOf(formset, 1);
    Edit(1, 1);
    EXPECT_FALSE(PageInconsistencyCheck(page));
    EXPECT_FALSE(NoSubmitCheck());
    Edit(3, 1);
    // The submit check covers every page, so box 3 on page 2 stops it, while the inconsistency
    // check looks at the given page.
    EXPECT_TRUE(NoSubmitCheck());
    // Clears the failure of page 2, so that the next submit error can come from check 5.
    Edit(3, 0);
    Edit(2, 1);
    EXPECT_TRUE(PageInconsistencyCheck(page));
    EXPECT_TRUE(NoSubmitCheck());
    EXPECT_EQ(notices, (std::vector<std::u16string>{u"Submit error: Sixth", u"Inconsistency error: Fourth",
                                                    u"Submit error: Fifth"}));
}

TEST_F(Conditions, OneThatWouldHoldMoreMemoryThanIsLeftIsFalse) {
    const Bytes length = Op(IfrOp::Uint16, uint16_t{3000});
    // Mid takes 3000 characters from position 0 of a string of 5000, so the length equals 3000 and
    // the condition holds while there is memory.
    Open({SuppressIf({Op(IfrOp::StringRef1, StringId{2}), Op(IfrOp::Zero), length, Op(IfrOp::Mid), Op(IfrOp::Length),
                      length, Op(IfrOp::Equal), Box(1)})},
         {{2, std::u16string(5000, u'x')}});
    EXPECT_EQ(State(1), Suppressed);
    // The next pool allocation fails, and the condition that held a moment ago turns false.
    firmware.memory.FailPoolAfter(0);
    EXPECT_EQ(State(1), Shown);
}

TEST_F(Conditions, AMappedQuestionReadsAndWritesItsStorageWithoutCountingAsAChange) {
    const auto storage = [](IfrOp op, uint16_t offset) { return Op(op, kData, offset, efi::IfrType::Uint8); };
    const Bytes one = Op(IfrOp::One);
    StoreData({4, 5});
    OpenForms(
        {Scope(Op(IfrOp::FormMap, uint16_t{1}, StringId{0}, efi::kStandardFormMapMethodGuid),
               {Numeric({.id = 1}, 1, {Op(IfrOp::Read), Scope(storage(IfrOp::Get, 0), {one, Op(IfrOp::Add)})}),
                Numeric({.id = 2, .store = kData}, 1,
                        {Op(IfrOp::Write), Scope(Op(IfrOp::This), {one, Op(IfrOp::Add), storage(IfrOp::Set, 1)})}),
                Numeric({.id = 3, .store = kData, .offset = 1}, 1, {Op(IfrOp::Read), Op(IfrOp::Undefined)})})});
    for (const uint16_t id : {1, 2, 3}) State(id);
    EXPECT_EQ(Value(1), 5u);
    EXPECT_EQ(Value(3), 5u);
    EXPECT_FALSE(Changes().valuesChanged);
    Edit(2, 8);
    // The edit changes byte 0, and evaluating question 2 then writes 8 + 1 into byte 1, where
    // question 3 shows it.
    State(2);
    EXPECT_EQ(Value(3), 9u);
}

TEST_F(Conditions, AMappedQuestionReadsANamedValueByItsName) {
    driver.named = {{u"Count", u"7"}, {u"Other", u"3"}};
    const auto read = [](uint16_t id, StringId name) {
        return Numeric({.id = id}, 1, {Op(IfrOp::Read), Op(IfrOp::Get, kNamed, name, efi::IfrType::Uint8)});
    };
    const auto page = [&](const Opcodes& named) {
        Opcodes body = named;
        body.insert(body.end(), {read(3, 2), read(4, 4), read(5, 5), read(6, 6)});
        return Opcodes{Scope(Op(IfrOp::FormMap, uint16_t{1}, StringId{0}, efi::kStandardFormMapMethodGuid), body)};
    };
    // For a named store the offset is the string id of the name, so questions 1 and 2 declare
    // Count and Other.
    const Bytes count = Numeric({.id = 1, .store = kNamed, .offset = 2}, 1);
    const Bytes other = Numeric({.id = 2, .store = kNamed, .offset = 4}, 1);
    OpenForms(page({count}), {{2, u"Count"}, {4, u"Other"}, {5, u"None"}, {6, std::u16string(200'000, u'C')}});
    for (const uint16_t id : {3, 4, 5}) State(id);
    EXPECT_EQ(Value(3), 7u);
    // The driver does have a value for Other, but a read is limited to names that the forms
    // declare.
    EXPECT_EQ(Value(4), 0u) << "no question of the form set declares that name";
    {
        // Counting starts here, so the long string that Open was given is not part of the peak. A
        // copy of that name would take 400,000 bytes.
        const HeapPeak peak;
        State(6);
        EXPECT_LT(peak.Bytes(), size_t{16} << 10) << "a name longer than all of the store's was read";
    }

    // The names that the form set declares are those of its latest forms.
    UpdateForms(page({other, count}));
    for (const uint16_t id : {3, 4, 5}) State(id);
    EXPECT_EQ(Value(3), 7u);
    EXPECT_EQ(Value(4), 3u);
    EXPECT_EQ(Value(5), 0u);
}

TEST_F(Conditions, QuestionsRulesAndFormsetsAreFoundAsTheFormsChange) {
    constexpr Guid kOther = MakeGuid("00000000-0000-0000-0000-000000000124");
    const Bytes asked = SuppressIf({ValueOf(1), Box(9)});
    const Bytes rule = Scope(Op(IfrOp::Rule, uint8_t{7}), {kYes});
    const Bytes ruled = SuppressIf({Op(IfrOp::RuleRef, uint8_t{7}), Box(8)});
    const Bytes elsewhere = SuppressIf({Op(IfrOp::One), Op(IfrOp::QuestionRef3, StringId{0}, kOther), Box(10)});
    const auto states = [this] { return std::vector{State(9), State(8), State(10)}; };
    // Byte 1 is set from the start, so box 1 is ticked as soon as the forms bring it in.
    StoreData({0, 1});
    Open({asked, ruled, elsewhere});
    // Question 1, rule 7 and the other form set do not exist yet, so all three conditions fail and
    // hide nothing.
    EXPECT_EQ(states(), (std::vector{Shown, Shown, Shown}));

    // The driver's forms bring question 1 and rule 7, and take them away again.
    UpdateForms({Form(2, {Text()}), Form(1, {asked, rule, ruled, elsewhere, Box(1)})});
    EXPECT_EQ(states(), (std::vector{Suppressed, Suppressed, Shown}));
    UpdateForms({Form(1, {asked, ruled, elsewhere})});
    // A result kept from the previous forms would still suppress controls 9 and 8.
    EXPECT_EQ(states(), (std::vector{Shown, Shown, Shown}));

    // Another form set comes and goes.
    const efi::HiiHandle other =
        AddFormset(Formset({.guid = kOther}, {Form(1, {Numeric({.id = 1}, 1, {Default(0, 9)})})}));
    // The new form set is picked up when the waiting notices are handled, so this comes before the
    // states are read, as it does after the removal.
    EXPECT_TRUE(DrainPackageNotifies());
    EXPECT_EQ(states(), (std::vector{Shown, Shown, Suppressed}));
    firmware.hii.Remove(other);
    EXPECT_TRUE(DrainPackageNotifies());
    EXPECT_EQ(states(), (std::vector{Shown, Shown, Shown}));
}

TEST_F(Conditions, AStringPastWhatAnExpressionReadsIsNotCopied) {
    const auto isLong = [](StringId text, uint16_t box) {
        return SuppressIf(
            {Op(IfrOp::StringRef1, text), Op(IfrOp::Length), Op(IfrOp::Zero), Op(IfrOp::GreaterThan), Box(box)});
    };
    Open({isLong(2, 1), isLong(3, 2)},
         {{2, std::u16string(kMaxExpressionReadLength, u'x')}, {3, std::u16string(200'000, u'x')}});
    EXPECT_EQ(State(1), Suppressed);
    const HeapPeak peak;
    // Without a working count the limit below would hold for no reason.
    ASSERT_TRUE(peak.Counts());
    EXPECT_EQ(State(2), Shown) << "a text too long to read fails the condition";
    EXPECT_LT(peak.Bytes(), size_t{16} << 10);
}

TEST_F(Conditions, ADefaultExpressionFillsTheField) {
    StoreData({0, 1});
    Open({Box(1),
          Numeric({.id = 2, .store = kData, .offset = 2}, 2,
                  {DefaultExpression(0, {ValueOf(1), Op(IfrOp::BitwiseNot)})}),
          String({.id = 3, .store = kData, .offset = 4}, 0, 3,
                 {DefaultExpression(0, {Op(IfrOp::StringRef1, StringId{2})})})},
         {{2, u"Hi"}});
    // Not 1 is a long run of set bits ending in FE, cut to the two bytes of the field with the
    // lowest first.
    EXPECT_EQ(EvaluateDefaultExpression(Question(2)), (Bytes{0xFE, 0xFF}));
    // Two characters in a field of three: the rest is filled with zeros. A question without a
    // default expression gives no value at all.
    EXPECT_EQ(EvaluateDefaultExpression(Question(3)), (Bytes{'H', 0, 'i', 0, 0, 0}));
    EXPECT_EQ(EvaluateDefaultExpression(Question(1)), std::nullopt);
}

TEST_F(Conditions, ASpecialControlTakesTheIdOfTheTestAroundIt) {
    // Question 9 lives in the Setup store, whose guid this entry names, and this makes a test of
    // question 9 a special one.
    specialControls = {{.guid = kTestSetupGuid, .hasKind = true, .kind = SpecialKind::ExitAction}};
    const Bytes list = Op(IfrOp::EqIdValList, uint16_t{9}, uint16_t{2}, uint16_t{5}, uint16_t{6});
    Open({Box(1), Numeric({.id = 9, .store = kSetup}),
          GrayOutIf({EqIdVal(1, 1), SuppressIf({EqIdVal(9, 4), Box(2)}), SuppressIf({list, Box(3)}), Box(4)})});
    // The id is the value that the test compares with: 4 for a single value, the first of the
    // list, 5, for several. Box 4 is surrounded by an ordinary test alone.
    EXPECT_EQ(GetSpecialControlId(Question(2)), 4);
    EXPECT_EQ(GetSpecialControlId(Question(3)), 5);
    EXPECT_EQ(GetSpecialControlId(Question(4)), kNotSpecial);
    EXPECT_EQ(FindSpecialControlTest(Question(2)).entry->kind, SpecialKind::ExitAction);
    // The special test only carries an id, so the variable that decides about box 2 is the one
    // behind question 1.
    EXPECT_EQ(FindConditionVariable(Question(2)), Question(1).variable);
}

TEST_F(Conditions, AControlWithNewOptionsKeepsItsConditions) {
    Open({Box(1), GrayOutIf({EqIdVal(1, 1), Box(3), OneOf({.id = 2, .store = kData}, {Option(5, 5)})})});
    ControlRecord copy = Question(2);
    // The options of the copy are replaced, and the copy must still find the scope that its
    // question stands in. With box 1 ticked it is grayed like the original.
    ReserveOptionOpcodes(copy, Join({Option(6, 6), Option(7, 7)}));
    EXPECT_EQ(CollectLiveOptions(copy), (std::vector<QuestionOption>{{6, 6}, {7, 7}}));
    Edit(1, 1);
    EXPECT_EQ(EvaluateControlConditions(copy), GrayedOut);
}

}  // namespace
}  // namespace ovani::test
