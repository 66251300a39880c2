// What parsing costs as form sets grow: 5,000 questions against 500, which should take at most 12 times as long. And
// what a condition costs that names questions by id on a large page: a look-up should cost the same whatever it finds.
#include "bench/blend_pass.h"
#include "engine/expressions/control_context.h"
#include "engine/forms/formset_parser.h"
#include "engine/forms/id_index.h"
#include "engine/forms/package.h"
#include "engine/variables/cache.h"
#include "platform/base/debug.h"
#include "platform/libc/image.h"
#include "tests/engine/ifr_writer.h"

namespace ovani {
namespace {

constexpr Guid kFormset = MakeGuid("5D0B7C21-8E43-4F6A-9B12-3A4C6E8F0D57");
constexpr int kQuestionsPerForm = 50;

// Checkboxes, numbers and choices in equal parts, on forms of 50 questions that a page of references leads to.
Bytes Formset(int questions) {
    // The division drops any remainder, so the count has to be a multiple of 50: 500 questions
    // make 10 forms and 5,000 make 100.
    const int forms = questions / kQuestionsPerForm;
    ifr::Opcodes top;
    // The store has one byte for each question, so its size is the question count, which has to
    // fit in 16 bits.
    ifr::Opcodes body{ifr::Varstore(1, kFormset, "Bench", static_cast<uint16_t>(questions))};
    for (int form = 0; form < forms; ++form) {
        top.push_back(ifr::Ref(static_cast<uint16_t>(form + 2), {.prompt = 1, .help = 2}));
        ifr::Opcodes rows;
        for (int row = 0; row < kQuestionsPerForm; ++row) {
            // The index runs on across forms, which keeps ids and offsets unique: the first row of
            // the second form has index 50, id 51 and offset 50.
            const int index = form * kQuestionsPerForm + row;
            const ifr::Question question{.id = static_cast<uint16_t>(index + 1),
                                         .store = 1,
                                         .offset = static_cast<uint16_t>(index),
                                         .prompt = static_cast<StringId>(3 + index % 3),
                                         .help = 2};
            switch (index % 3) {
                case 0:
                    rows.push_back(ifr::Checkbox(question));
                    break;
                case 1:
                    rows.push_back(ifr::Numeric(question, 1, {}, 0, 200, 1));
                    break;
                default:
                    rows.push_back(ifr::OneOf(question, {ifr::Option(6, 0), ifr::Option(7, 1)}));
            }
        }
        body.push_back(ifr::Form(static_cast<uint16_t>(form + 2), rows, 1));
    }
    // The references are complete only after the loop; position 1 puts their page behind the
    // variable store and ahead of the forms it leads to.
    body.insert(body.begin() + 1, ifr::Form(1, top, 1));
    return ifr::Formset({.guid = kFormset, .title = 1, .help = 2}, body);
}

uint64_t ParseCost(int questions) {
    const ParseContext context{.getString = [](efi::HiiHandle, StringId) { return std::u16string(u"Setting"); },
                               .reportLimit = [](std::u16string_view) {}};
    FormsetListEntry formset{.handle = reinterpret_cast<efi::HiiHandle>(1)};
    SetFormsetPackage(formset, std::make_shared<const Bytes>(Formset(questions)));
    return bench::Measure([&] {
        // New tables for each timed run, so no run parses on top of another's pages; the form set
        // itself is built once, outside the timing.
        EngineTables tables{.pages = {{}}, .formsetInfos = {{}}};
        if (Failed(ParseFormset(tables, formset, context))) DebugPrint("bench: the form set does not parse\n");
    });
}

constexpr int kStatements = 8000;
constexpr int kReferences = 1000;
constexpr uint16_t kFirstQuestion = 1;
constexpr uint16_t kNoQuestion = 0xFFFE;

/// A page of one checkbox and then texts, whose controls stand in the engine's tables as a parsed form's do.
const ControlRecord& LargePage() {
    ifr::Opcodes rows{ifr::Checkbox({.id = kFirstQuestion, .store = 1})};
    rows.insert(rows.end(), kStatements - 1, ifr::Text(1));
    // Shared, because each control keeps a pointer to these bytes after this function has
    // returned.
    const auto bytes = std::make_shared<const Bytes>(ifr::Join(rows));

    EngineTables& tables = Tables();
    // The empty page in front makes the record's index, 1, equal its position in `pages`. The one
    // variable is a single byte whose store id matches the checkbox's.
    tables = {.pages = {{}, {.handle = reinterpret_cast<efi::HiiHandle>(1), .index = 1}},
              .variables = {{.varstoreId = 1, .flags = {.cacheOnly = true}, .size = 1}}};
    PageRecord& page = tables.pages[1];
    for (IfrOpcode opcode(*bytes); opcode; opcode = opcode.NextSibling()) {
        ControlRecord& control = page.controls.emplace_back();
        control.handle = page.handle;
        control.page = page.index;
        control.ifr = bytes;
        control.opcode = opcode;
        if (!opcode.Is(efi::IfrOp::Checkbox)) continue;
        control.type = ControlType::Checkbox;
        control.questionId = kFirstQuestion;
        // A position in `tables.variables`, not the store's id, which is 1.
        control.variable = 0;
    }
    // The tables were just replaced by hand, so an index of their earlier contents would no longer
    // fit.
    ForgetIdIndex();
    if (Failed(WorkingCache().Write(0, 0, Bytes{1}))) DebugPrint("bench: the page has no working values\n");
    return page.controls.front();
}

/// One condition that asks a question's value `kReferences` times.
uint64_t ReferencesCost(const ControlRecord& control, uint16_t questionId) {
    // The program is in postfix order: one comparison first, then 999 pairs of a comparison and an
    // And that folds it into the result so far. The stack thus never holds more than two values,
    // however many references there are.
    ifr::Opcodes program{ifr::EqIdVal(questionId, 1)};
    for (int i = 1; i < kReferences; ++i)
        program.push_back(ifr::Join({ifr::EqIdVal(questionId, 1), ifr::Op(efi::IfrOp::And)}));
    const Bytes expression = ifr::Join(program);
    return bench::Measure([&] {
        ControlContext context(control);
        ExpressionValue value;
        if (Failed(EvaluateExpression(IfrOpcode(expression), context, value)))
            DebugPrint("bench: the condition fails\n");
    });
}

}  // namespace

Status ImageMain() {
    const uint64_t small = ParseCost(500);
    const uint64_t large = ParseCost(5000);
    DebugPrint("parsing 500 questions: %u.%02u blend passes\n", small / 100, small % 100);
    // Both costs are in hundredths, so the quotient is scaled by 100 again: 40 and 420 give 1050,
    // logged as 10.50. A small cost that rounds down to 0 is taken as 1 to keep the division
    // defined.
    bench::ReportHundredths("parse_5000_against_500", large * 100 / (small == 0 ? 1 : small), 12);

    const ControlRecord& first = LargePage();
    // The hit is on the page's first control, the best case for a search in order, and the miss is
    // its worst case, so such a search would show up as a large ratio.
    const uint64_t hit = ReferencesCost(first, kFirstQuestion);
    const uint64_t miss = ReferencesCost(first, kNoQuestion);
    DebugPrint("1,000 references to the first question of 8,000: %u.%02u blend passes\n", hit / 100, hit % 100);
    bench::ReportHundredths("question_miss_against_hit", miss * 100 / (hit == 0 ? 1 : hit), 3);
    DebugPrint("bench: done\n");
    return Status::Success;
}

}  // namespace ovani
