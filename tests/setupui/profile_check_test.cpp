// What is kept of the values that a profile brings: those that their questions offer, in questions that the user may
// change.
#include "setupui/profiles/profile_check.h"

#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "setupui/questions/form_ids.h"
#include "tests/setupui/forms_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;

using ProfileCheck = FormsTest;

// The numeric's flags, behind its question header.
constexpr size_t kNumericFlags = 13;

TEST_F(ProfileCheck, KeepsOnlyValuesThatTheQuestionsOffer) {
    stored[0] = 10;
    Bytes signedNumber = Numeric(Ask(u"Offset", 1), 1, {}, static_cast<uint8_t>(-20), 20);
    signedNumber[kNumericFlags] &= ~efi::kIfrDisplayMask;
    Open({Form(form::kMain, u"Main",
               {Numeric(Ask(u"Stepped", 0), 1, {}, 10, 50, 5), signedNumber, Checkbox(Ask(u"Switch", 2)),
                OneOf(Ask(u"Choice", 3), {Option(Text(u"Four"), 4), Option(Text(u"Nine"), 9)}),
                OneOf(Ask(u"Defaulted", 4), {Option(Text(u"One"), 1), Default(kStandardDefaultId, 7)})})});
    const struct {
        size_t offset;
        uint8_t value;
        bool kept;
    } cases[] = {
        {0, 35, true},
        {0, 36, false},
        {0, 55, false},
        {0, 5, false},
        {1, static_cast<uint8_t>(-20), true},
        {1, 20, true},
        {1, 21, false},
        {1, static_cast<uint8_t>(-21), false},
        {2, 1, true},
        {2, 2, false},
        {3, 9, true},
        {3, 5, false},
        {4, 7, true},
    };
    for (const auto& c : cases) {
        const Bytes before = ToBytes(Working());
        ProfileLoadCheck check;
        WorkingCache().Entry(var::kSetup)[c.offset] = c.value;
        EXPECT_EQ(check.Accept(), c.kept) << c.offset << " " << int{c.value};
        EXPECT_EQ(Working()[c.offset], c.kept ? c.value : before[c.offset]);
        check.Revert();
        EXPECT_EQ(ToBytes(Working()), before);
    }
}

TEST_F(ProfileCheck, AQuestionThatTheUserCannotChangeKeepsItsValueWhileTheRestIsTaken) {
    const Bytes no = Op(IfrOp::False);
    const Bytes yes = Op(IfrOp::True);
    // The last one shows only while "Shown" holds 0: the profile's own value decides.
    Open({Form(form::kMain, u"Main",
               {Numeric(Ask(u"Shown", 0), 1, {}, 0, 99), Numeric(Ask(u"Locked", 1, efi::kIfrQuestionReadOnly), 1),
                SuppressIf({yes, Numeric(Ask(u"Hidden", 2), 1)}), GrayOutIf({yes, Numeric(Ask(u"Grayed", 3), 1)}),
                SuppressIf({no, Numeric(Ask(u"Open", 4), 1)}),
                SuppressIf({EqIdVal(IdAt(0), 0), Numeric(Ask(u"Follows", 5), 1, {}, 0, 9)})})});
    ProfileLoadCheck check;
    for (size_t offset = 0; offset < 6; ++offset) WorkingCache().Entry(var::kSetup)[offset] = 7;
    EXPECT_TRUE(check.Accept());
    EXPECT_EQ(ToBytes(Working().first(6)), (Bytes{7, 0, 0, 0, 7, 7}));
}

// A question without a prompt that no value ever shows holds what a page of the setup keeps: a profile sets it to a
// value that it offers. One that a value hides stays as it was, like those with a prompt above.
TEST_F(ProfileCheck, APagesStateThatNoValueEverShowsIsTakenWhenItsQuestionOffersIt) {
    const auto state = [](uint16_t offset) {
        return ifr::Question{.id = IdAt(offset), .store = kStore, .offset = offset};
    };
    Open({Form(form::kMain, u"Main",
               {SuppressIf({Op(IfrOp::True), Numeric(state(0), 1, {}, 0, 3)}),
                SuppressIf({Op(IfrOp::False), Op(IfrOp::Not), Numeric(state(1), 1)}),
                SuppressIf({EqIdVal(IdAt(0), 0), Numeric(state(2), 1)})})});
    const struct {
        size_t offset;
        uint8_t value;
        bool accepted, kept;
    } cases[] = {
        {0, 3, true, true},
        {0, 4, false, false},
        {1, 9, true, true},
        {2, 5, true, false},
    };
    for (const auto& c : cases) {
        const Bytes before = ToBytes(Working());
        ProfileLoadCheck check;
        WorkingCache().Entry(var::kSetup)[c.offset] = c.value;
        EXPECT_EQ(check.Accept(), c.accepted) << c.offset << " " << int{c.value};
        EXPECT_EQ(Working()[c.offset], c.kept ? c.value : before[c.offset]) << c.offset << " " << int{c.value};
        check.Revert();
    }
}

}  // namespace
}  // namespace ovani::test
