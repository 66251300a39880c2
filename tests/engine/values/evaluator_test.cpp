/*
 * Runs small opcode programs through the expression evaluator and compares both the status and the
 * value left behind. Programs are lists of encoded opcodes that the fixture joins and evaluates
 * against a SampleContext, whose question values and strings are fixed. Besides plain results, the
 * tests pin down the limits: a program that would need too much memory, nesting or time has to end
 * with OutOfResources and an undefined result. Side expressions go through a second entry point
 * with some rules of their own.
 */
#include "engine/expressions/evaluator.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/hii/protocols.h"
#include "tests/engine/ifr_writer.h"
#include "tests/engine/values/sample_context.h"
#include "tests/fake/firmware.h"
#include "tests/support/heap_peak.h"

namespace ovani::test {
namespace {

using namespace ifr;
using enum efi::IfrOp;
using V = ExpressionValue;
using C = SampleContext;

constexpr uint64_t kAllOnes = ~uint64_t{0};
const V kTrue = V::Boolean(true);
const V kFalse = V::Boolean(false);

Bytes N(uint8_t number) { return Op(Uint8, number); }
Bytes Wide(uint64_t number) { return Op(Uint64, number); }
Bytes S(StringId id) { return Op(StringRef1, id); }
Bytes With(efi::IfrOp op, uint8_t operand) { return Op(op, operand); }
V Byte(uint8_t number) { return {efi::IfrType::Uint8, number}; }

/// Another driver's condition: a long string of its own, MID, then DUP after DUP in 40 KB of opcodes.
Opcodes Doubling(uint16_t length) {
    Opcodes program{Op(StringRef1, StringId{SampleContext::kLong}), Op(Zero), Op(Uint16, length), Op(Mid)};
    // A DUP takes two bytes of program but asks for another copy of the text. At length 100 that
    // would be 20,000 copies of 200 bytes, about 4 MB, from 40 KB of input.
    program.insert(program.end(), 20000, Op(Dup));
    return program;
}

class Expressions : public testing::Test {
protected:
    Expressions() {
        fake::PowerOn();
        // SampleContext starts with a null collation. It is looked up after PowerOn has set up the
        // fake firmware, and the cases that change or match letters depend on it.
        context.collation = LocateUnicodeCollation();
    }
    // The joined bytes are a temporary that lives until the evaluation returns, so nothing may
    // hold on to the opcode afterwards.
    Status Evaluate(const Opcodes& program) { return EvaluateExpression(IfrOpcode(Join(program)), context, result); }
    V Side(const Opcodes& program) {
        EXPECT_EQ(SideExpressionEvaluate(IfrOpcode(Join(program)), context, result), Status::Success);
        return result;
    }

    SampleContext context;
    V result;
};

TEST_F(Expressions, EveryOpcodeGivesItsValue) {
    // The context keeps only a span of the rule, so the bytes need a local that outlives the
    // evaluations. The rule yields 5, which is why 10 minus the rule is 5 below.
    const Bytes rule = Join({N(2), N(3), Op(Add), Op(End)});
    context.rule = rule;
    // The left operand is pushed first: 2, 7, Subtract is 2 - 7, which wraps to 2^64 - 5.
    // Conditional takes the value pushed last when the condition is true. Comparisons are signed,
    // so Ones is -1 and less than Zero, and a shift count wraps at 64, so 65 shifts by one.
    // Division looks at the low 32 bits of the divisor, so 0x100000000 counts as zero and gives an
    // undefined value with Success. A value list that claims 900 entries but holds one simply does
    // not match.
    const std::pair<Opcodes, V> cases[] = {
        {{ifr::EqIdVal(5, 50)}, kTrue},
        {{Op(EqIdId, uint16_t{5}, uint16_t{6})}, kFalse},
        {{Op(EqIdValList, uint16_t{5}, uint16_t{2}, uint16_t{1}, uint16_t{50})}, kTrue},
        {{Op(EqIdValList, uint16_t{0}, uint16_t{900}, uint16_t{1})}, kFalse},
        {{Op(QuestionRef1, uint16_t{3})}, V::Number(30)},
        {{N(4), Op(QuestionRef2)}, V::Number(40)},
        {{N(4), Op(QuestionRef3)}, V::Number(40)},
        {{Op(This)}, V::Number(70)},
        {{N(10), With(RuleRef, 1), Op(Subtract)}, V::Number(5)},
        {{Op(Version)}, {efi::IfrType::Uint16, 0x0231}},
        {{Op(Uint32, uint32_t{70000})}, {efi::IfrType::Uint32, 70000}},
        {{Op(Undefined)}, {}},

        {{Op(True), Op(False), Op(And)}, kFalse},
        {{Op(True), Op(False), Op(Or), Op(Not)}, kFalse},
        {{Op(True), N(1), N(2), Op(Conditional)}, Byte(2)},
        {{Op(False), N(1), N(2), Op(Conditional)}, Byte(1)},
        {{N(2), Op(Dup), Op(Equal)}, kTrue},
        {{Op(Zero), Op(One), Op(NotEqual)}, kTrue},
        {{N(2), N(1), Op(GreaterThan)}, kTrue},
        {{N(1), N(2), Op(GreaterEqual)}, kFalse},
        {{Op(Ones), Op(Zero), Op(LessThan)}, kTrue},
        {{N(2), N(2), Op(LessEqual)}, kTrue},
        {{S(C::kHello), S(C::kHelloAgain), Op(Equal)}, kTrue},
        {{S(C::kHello), S(C::kLo), Op(LessThan)}, kTrue},
        {{S(99), S(99), Op(Equal)}, kTrue},

        {{N(2), N(7), Op(Subtract)}, V::Number(kAllOnes - 4)},
        {{N(6), N(3), Op(BitwiseAnd), N(8), Op(BitwiseOr), Op(BitwiseNot)}, V::Number(~uint64_t{10})},
        {{Wide(1), N(65), Op(ShiftLeft)}, V::Number(2)},
        {{Op(Ones), N(63), Op(ShiftRight)}, V::Number(1)},
        {{N(3), Wide(0x100000002), Op(Multiply)}, V::Number(6)},
        {{N(7), N(2), Op(Divide)}, V::Number(3)},
        {{N(7), N(2), Op(Modulo)}, V::Number(1)},
        {{N(7), Wide(0x100000000), Op(Divide)}, {}},
        {{N(7), N(0), Op(Modulo)}, {}},

        {{N(2), Op(ToBoolean)}, kTrue},
        {{S(C::kTrue), Op(ToBoolean)}, kTrue},
        {{S(C::kHello), Op(ToBoolean)}, {}},
        {{S(C::kHex), Op(ToUint)}, V::Number(31)},
        {{S(C::kDecimal), Op(ToUint)}, V::Number(0)},
        {{Op(Ones), With(ToString, 1)}, V::Text(u"-1")},
        {{N(255), With(ToString, 2)}, V::Text(u"ff")},
        {{N(255), With(ToString, 3)}, V::Text(u"FF")},
        {{Op(False), With(ToString, 0)}, V::Text(u"False")},
        {{S(C::kHello), Op(efi::IfrOp::ToLower)}, V::Text(u"hello")},
        {{S(C::kHello), Op(efi::IfrOp::ToUpper)}, V::Text(u"HELLO")},
        {{N(C::kHello), Op(StringRef2), Op(Length)}, V::Number(5)},
        {{N(99), Op(StringRef2)}, V::Text(u"")},
        {{S(C::kHello), S(C::kLo), Op(Catenate)}, V::Text(u"Hellolo")},
        {{S(C::kPattern), S(C::kHello), Op(Match)}, kTrue},
        {{S(C::kHello), S(C::kLo), N(0), With(Find, 0)}, V::Number(3)},
        {{S(C::kHello), S(C::kLo), N(4), With(Find, 0)}, V::Number(kAllOnes)},
        {{S(C::kHello), S(C::kLo), Op(efi::IfrOp::ToUpper), N(0), With(Find, 1)}, V::Number(3)},
        {{S(C::kHello), N(1), Op(Ones), Op(Mid)}, V::Text(u"ello")},
        {{S(C::kHello), N(6), N(1), Op(Mid)}, V::Text(u"")},
        {{S(C::kList), S(C::kComma), N(1), Op(Token)}, V::Text(u"b")},
        {{S(C::kList), S(C::kComma), Op(Ones), Op(Token)}, V::Text(u"")},
        {{S(C::kHello), S(C::kLowerCaseRange), N(0), With(Span, 0)}, V::Number(1)},
        {{S(C::kHello), S(C::kLowerCaseRange), N(1), With(Span, 1)}, V::Number(5)},

        // An expression ends at the first statement, or with the scope of its first opcode.
        {{Op(True), ifr::Text(), Op(Not)}, kTrue},
        {{Scope(Op(True), {Op(Not)}), Op(Not)}, kFalse},
    };
    for (const auto& [program, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(program));
        EXPECT_EQ(Evaluate(program), Status::Success);
        EXPECT_EQ(result, value);
    }
}

TEST_F(Expressions, AFaultyOneFailsAndHasNoValue) {
    // The rule consists of a reference to itself, so evaluating it would recurse until the stack
    // is gone if the depth had no limit.
    const Bytes endless = Join({With(RuleRef, 1)});
    context.rule = endless;
    Opcodes doubling{S(C::kHello)};
    // Sixty doublings of five characters would make 5 * 2^60, so the evaluator has to stop on the
    // way.
    for (int i = 0; i < 60; ++i) doubling.push_back(Join({Op(Dup), Op(Catenate)}));

    // A missing operand gives AccessDenied, while values left over or of the wrong type give
    // InvalidParameter. An undefined value may be a final result, but adding to it fails. Question
    // id 0x10000 must not be cut to 16 bits: it would become question 0, for which the context has
    // an answer.
    const std::pair<Opcodes, Status> cases[] = {
        {{}, Status::AccessDenied},
        {{N(1), Op(Add)}, Status::AccessDenied},
        {{N(1), N(2)}, Status::InvalidParameter},
        {{N(1), Op(Not)}, Status::InvalidParameter},
        {{N(1), N(1), N(2), Op(Conditional)}, Status::InvalidParameter},
        {{S(C::kHello), N(1), Op(Equal)}, Status::InvalidParameter},
        {{N(1), N(0), Op(Divide), N(1), Op(Add)}, Status::InvalidParameter},
        {{N(1), Op(Length)}, Status::InvalidParameter},
        {{N(1), With(ToString, 4)}, Status::Unsupported},
        {{S(C::kHello), N(1), Op(Catenate)}, Status::Unsupported},
        {{S(C::kHello), S(C::kLo), N(5), With(Span, 0)}, Status::Unsupported},
        {{S(99), Op(ToUint)}, Status::NotFound},
        {{Wide(0x10000), Op(QuestionRef2)}, Status::NotFound},
        {{With(RuleRef, 2)}, Status::NotFound},
        {{With(RuleRef, 1)}, Status::OutOfResources},
        {doubling, Status::OutOfResources},
        {{S(C::kLong), N(0), Op(Ones), Op(Mid)}, Status::OutOfResources},
        {{S(C::kLong), S(C::kComma), N(0), Op(Token)}, Status::OutOfResources},
        {{S(C::kLong), Op(efi::IfrOp::ToUpper)}, Status::OutOfResources},
        {{S(C::kTooLong), Op(Length)}, Status::OutOfResources},
        {{N(C::kTooLong), Op(StringRef2)}, Status::OutOfResources},
        {{N(4), Op(QuestionRef3, StringId{C::kTooLong})}, Status::OutOfResources},
    };
    for (const auto& [program, status] : cases) {
        SCOPED_TRACE(testing::PrintToString(program));
        EXPECT_EQ(Evaluate(program), status);
        // A failure also clears the result, so a caller cannot mistake an intermediate value for
        // an answer.
        EXPECT_EQ(result, V());
    }
}

TEST_F(Expressions, AHostileOneFailsInLittleMemory) {
    // The three lengths come to the limit by different ways: few huge copies, or thousands of
    // small ones whose sum is what counts.
    for (const uint16_t length : {uint16_t{30000}, uint16_t{4096}, uint16_t{100}}) {
        SCOPED_TRACE(length);
        const Bytes program = Join(Doubling(length));
        // Measuring starts after the program has been joined, so building the input is not part of
        // the run that is measured.
        const HeapPeak peak;
        ASSERT_TRUE(peak.Counts());
        EXPECT_EQ(EvaluateExpression(IfrOpcode(program), context, result), Status::OutOfResources);
        EXPECT_EQ(result, V());
        EXPECT_LT(peak.Bytes(), size_t{1} << 20);
    }
}

/// "x" 4,000 times and then "lo": the long text nearly holds it at every place, so a plain search for it runs long.
Bytes NearlyInTheLongText() {
    return Join({S(C::kLong), Op(Zero), Op(Uint16, uint16_t{4000}), Op(Mid), S(C::kLo), Op(Catenate)});
}

Bytes Doubled(Bytes text, int times) {
    // The text must be a program that leaves one string, which each round duplicates and joins to
    // itself. Nine rounds turn the 5 characters of "Hello" into 2,560.
    for (int i = 0; i < times; ++i) text = Join({text, Op(Dup), Op(Catenate)});
    return text;
}

TEST_F(Expressions, OneThatWouldRunLongFailsSoon) {
    const Bytes nearly = NearlyInTheLongText();
    // The long text has 30,000 characters and the one searched for 4,002, so there are 25,999
    // places to try. A plain search compares 4,000 equal characters at each before it meets the
    // 'l', about 104 million in total.
    const Bytes rule = Join({S(C::kLong), nearly, N(0), With(Find, 0), Op(End)});
    context.rule = rule;
    Opcodes everyDraw{With(RuleRef, 1)};
    // With the first one this makes 1,800 references to the rule, and each would repeat the whole
    // search.
    for (int i = 1; i < 1800; ++i) everyDraw.push_back(Join({With(RuleRef, 1), Op(Add)}));
    // "Hello" over and over, against eight stars that can each stop after any of them, and a comma that none holds.
    const Bytes hellos = Doubled(S(C::kHello), 9);
    const Bytes stars = Join({Doubled(S(C::kPattern), 3), S(C::kComma), Op(Catenate)});

    // For Span the set is upper-cased because it is read as pairs of range ends. A pair "xx" would
    // match the first character at once, whereas "XX" and "LO" never hold an 'x', so every pair is
    // tried for every character.
    const Opcodes cases[] = {
        everyDraw,
        {S(C::kLong), nearly, N(0), With(Find, 1)},
        {S(C::kLong), nearly, N(0), Op(Token)},
        {S(C::kLong), nearly, Op(efi::IfrOp::ToUpper), N(0), With(Span, 0)},
        {stars, hellos, Op(Match)},
    };
    for (const Opcodes& program : cases) {
        SCOPED_TRACE(&program - cases);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Evaluate(program), Status::OutOfResources);
        // The status alone would not show that the evaluator gave up early; a run that finishes
        // its work and then fails has to be caught too.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
        EXPECT_EQ(result, V());
    }

    // Ordinary searches and matches of long texts pass: a search costs what it does, not what it could have.
    EXPECT_EQ(Evaluate({S(C::kLong), S(C::kLong), Op(Zero), Op(Uint16, uint16_t{4000}), Op(Mid), N(0), With(Find, 0)}),
              Status::Success);
    // The 4,000 characters match at the first place, so this costs one pass although the worst
    // case for such lengths is far higher.
    EXPECT_EQ(result, V::Number(0));
    EXPECT_EQ(Evaluate({S(C::kLong), S(C::kHello), N(0), With(Find, 1)}), Status::Success);
    // No place matches beyond its first character, so the search through 30,000 characters stays
    // cheap and ends with "not found", all ones.
    EXPECT_EQ(result, V::Number(kAllOnes));
    EXPECT_EQ(Evaluate({S(C::kPattern), S(C::kHello), nearly, Op(Catenate), Op(Match)}), Status::Success);
    // The pattern "h*O" matches regardless of case, and its star takes the 4,005 characters
    // between the 'H' and the last 'o'.
    EXPECT_EQ(result, kTrue);
    // Cuts the single "*" out of "h*O" to build the pattern "*lo*". Its first star has to pass
    // 4,000 characters before "lo" fits, and its second one matches nothing.
    const Bytes star = Join({S(C::kPattern), N(1), N(1), Op(Mid)});
    EXPECT_EQ(Evaluate({star, S(C::kLo), Op(Catenate), star, Op(Catenate), nearly, Op(Match)}), Status::Success);
    EXPECT_EQ(result, kTrue);
}

TEST_F(Expressions, ALackOfMemoryFailsOnlyThoseThatHoldMore) {
    const Opcodes small = {S(C::kHello), S(C::kLo), Op(Catenate), Op(Length)};
    const Opcodes large = {S(C::kLong), N(0), Op(Uint16, uint16_t{4000}), Op(Mid), Op(Length)};
    // The context now refuses room of whatever size it is asked for. The seven characters of
    // "Hellolo" must still pass, so small texts may not depend on that answer, while one of 4,000
    // must.
    context.hasRoom = false;
    EXPECT_EQ(Evaluate(small), Status::Success);
    EXPECT_EQ(result, V::Number(7));
    EXPECT_EQ(Evaluate(large), Status::OutOfResources);
    context.hasRoom = true;
    // The same program passes once there is room again, so a refusal leaves nothing behind.
    EXPECT_EQ(Evaluate(large), Status::Success);
    EXPECT_EQ(result, V::Number(4000));
}

TEST_F(Expressions, SideExpressionsMapAndChooseLikeTheOthers) {
    // The scope holds pairs of a key and a value. The value for 2 is an expression with a scope of
    // its own, 20 + 2, so it has to be evaluated as a whole before the next pair can be found.
    const Bytes map = Scope(Op(Map), {N(1), N(11), N(2), Scope(N(20), {N(2), Op(Add)})});
    EXPECT_EQ(Side({N(2), map}), V::Number(22));
    // A key that is not in the map gives an undefined value with Success, not an error.
    EXPECT_EQ(Side({N(3), map}), V());
    // The number 5 counts as true here, whereas the ordinary evaluator rejects a numeric
    // condition.
    EXPECT_EQ(Side({N(5), N(1), N(2), Op(Conditional)}), Byte(2));
    // Set leaves the value it stored on the stack and Get reads it back, so the sum is 9 + 9.
    EXPECT_EQ(Side({N(9), Op(Set), Op(Get), Op(Add)}), V::Number(18));
    EXPECT_EQ(Side({Op(Undefined), Op(Set)}), V());
    // Setting an undefined value succeeds without storing it, so the 9 from before is still there.
    EXPECT_EQ(context.stored, Byte(9));
}

}  // namespace
}  // namespace ovani::test
