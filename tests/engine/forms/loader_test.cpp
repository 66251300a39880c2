// The setup data, and the tables that come of it and of the HII database.
#include "engine/forms/loader.h"

#include <gmock/gmock.h>

#include "engine/forms/control_defaults.h"
#include "engine/forms/options.h"
#include "engine/forms/ref_targets.h"
#include "engine/forms/setup_data.h"
#include "engine/variables/cache.h"
#include "include/main_formset.h"
#include "include/variables/dynamic_page_count.h"
#include "platform/base/variables.h"
#include "strings/engine.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"

namespace ovani {
namespace {

using namespace ifr;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Guid kGuid = MakeGuid("22222222-0000-0000-0000-000000000001");
constexpr Guid kOtherGuid = MakeGuid("22222222-0000-0000-0000-000000000002");
const Bytes kSetupStore = VarstoreEfi(1, test::kTestSetupGuid, "Setup", test::kTestSetupSize, efi::kVariableNvBsRt);

// Builds the board's package of three forms. Opcodes passed as first come before the forms and
// shift them, while those passed as last follow the forms and leave their offsets alone. The reuse
// tests depend on this difference.
Bytes BoardForms(const Opcodes& first = {}, const Opcodes& last = {}) {
    return Formset(
        {.guid = kMainFormsetGuid, .title = 2, .help = 3},
        {Extension(efi::IfrExtensionOp::Class, 1), kSetupStore, Varstore(2, kGuid, "Unasked", 4), Join(first),
         Form(form::kRoot, {Ref(form::kMain), Ref(form::kExit)}),
         Form(
             form::kMain,
             {SuppressIf({EqIdVal(2, 1), Numeric({.id = 1, .store = 1, .offset = 4}, 2,
                                                 {Default(0, 500, 2), Default(1, 7), NoSubmitIf(5, {EqIdVal(1, 0)})})}),
              Checkbox({.id = 2, .store = 1, .flags = efi::kIfrQuestionCallback}, 3), Numeric({.id = 3}, 4),
              Checkbox({.id = 4}), Action({.id = 5})},
             4),
         Form(form::kExit, {}), Join(last)});
}

SetupDataSource BoardSource() {
    return {.rootGuid = test::kTestRootGuid,
            .packages = {BoardForms()},
            .variables = test::FixedVariables(),
            .specialControls = {{.guid = kGuid, .paths = u"a|b", .launchesPath = true, .kind = SpecialKind::BootNow}}};
}

class Loader : public test::EngineTest {
protected:
    static void Parse() { ASSERT_EQ(ParseAllFormsets(), Status::Success); }
    // Reads the firmware variable and not the cache, so it shows what the engine has actually
    // published.
    static uint64_t PageCount() {
        return ReadVariableAs<uint64_t>(DynamicPageCount::kName, DynamicPageCount::kGuid).value();
    }
    static uint16_t Value(const ControlRecord& control) {
        uint16_t value = 0;
        // Reads a single byte whatever the question's width, so the tests that use it keep their
        // values below 256.
        VariableFieldGet(control.variable, control.valueOffset, MutableBytesOf(value).first(1));
        return value;
    }
};

TEST(StoredSetupData, HasItsRecordsAtTheDocumentedOffsets) {
    const Bytes data = BuildSetupData(BoardSource()).value();
    const auto u16 = [&](size_t offset) { return ReadAt<uint16_t>(data, offset).value(); };
    const auto u32 = [&](size_t offset) { return ReadAt<uint32_t>(data, offset).value(); };
    EXPECT_EQ(ReadAt<Guid>(data, 0x14), test::kTestRootGuid);
    // The root page and the three forms.
    EXPECT_EQ(u32(u32(0x2C)), 4u);
    // With one package the table is 8 bytes long, and its first four bytes hold the package's
    // size.
    EXPECT_EQ(u32(0x3C) - u32(0x38), 8u);
    EXPECT_EQ(u32(u32(0x38)), BoardForms().size());

    // The page table is a 32-bit count followed by one 32-bit offset for each page, so 4 + 2 * 4
    // reaches the entry of page 2, the main form.
    const uint32_t page = u32(u32(0x2C) + 4 + 2 * 4);
    EXPECT_EQ(std::tuple(u16(page + 10), u16(page + 14), u16(page + 16), u16(page + 18)),
              std::tuple(form::kMain, 4, 2, 1));
    // A page record is 40 bytes including its first control offset, and each further control adds
    // 4. A page with two controls takes 44 bytes.
    EXPECT_EQ(u32(u32(0x2C) + 4 + 3 * 4) - page, 4 * (u32(page + 28) - 1) + 40);

    // Control offsets are relative to the start of the control area, which the header gives at
    // 0x30.
    const uint32_t control = u32(0x30) + u32(page + 32);
    EXPECT_EQ(std::tuple(u16(control + 12), data[control + 16], u16(control + 20), u16(control + 56)),
              std::tuple(1, 2, 11, 2));
    // The stored position of the opcode is an offset into the package, where the Numeric's opcode
    // byte must be found.
    EXPECT_EQ(BoardForms()[u32(control + 40)], static_cast<uint8_t>(IfrOp::Numeric));
    // The way from the opcode back to its condition: 2 bytes for the SuppressIf and 6 for the
    // EqIdVal between them.
    EXPECT_EQ(ReadAt<int64_t>(data, control + 48), -8);
    // Defaults follow at 64 in entries of 8 bytes, each starting with the store id and then the
    // value: store 0 holds 500 and store 1 holds 7. Two entries end the record at 64 + 2 * 8 = 80,
    // the distance to the next control checked below.
    EXPECT_EQ(std::tuple(u16(control + 64), u16(control + 66), u16(control + 72), u16(control + 74)),
              std::tuple(0, 500, 1, 7));
    EXPECT_EQ(u32(page + 36) - u32(page + 32), 80u);

    EXPECT_EQ(ReadSetupData(data).value().tables.specialControls, BoardSource().specialControls);
}

TEST(StoredSetupData, IsRefusedWhenCutShortAnywhere) {
    const Bytes data = BuildSetupData(BoardSource()).value();
    // Cuts the data at every 37th length, from nothing at all upwards.
    for (size_t size = 0; size < data.size(); size += 37)
        EXPECT_FALSE(ReadSetupData(ByteSpan(data).first(size))) << size;
}

// The engine has two ways to the same tables: it takes stored pages when the package in the
// database is the one they were made from, and parses otherwise. Both results must read the same,
// line for line.
TEST_F(Loader, ReusedAndParsedPagesAreTheSame) {
    LoadSetupData(BoardSource());
    const efi::HiiHandle board = AddFormset(BoardForms());
    Parse();
    EXPECT_THAT(firmware.debugLog, HasSubstr("reused: 3 pages"));
    const auto reused = test::DescribePages(Tables());
    const size_t variableCount = Tables().variables.size();
    for (size_t i = test::FixedVariables().size() + 1; i < variableCount; ++i)
        EXPECT_EQ(Tables().variables[i].handle, board);

    // A label behind the last form makes the package differ without moving a form, so the engine
    // has to parse while the expected tables stay equal.
    firmware.hii.Update(board, {BoardForms({}, {Extension(efi::IfrExtensionOp::Label, 1)})});
    Parse();
    EXPECT_THAT(firmware.debugLog, HasSubstr("parsed: 3 pages"));
    EXPECT_EQ(test::DescribePages(Tables()), reused);
    EXPECT_EQ(Tables().variables.size(), variableCount);
    // The board's own pages are not dynamic and are not counted.
    EXPECT_EQ(PageCount(), 0u);
}

// The label moves from behind the forms to before them. The length stays the same, but every
// stored opcode offset would now be wrong, so comparing lengths is not enough to allow reuse.
TEST_F(Loader, ParsesAPackageOfTheSameLengthWhoseOpcodesHaveMoved) {
    const Bytes label = Extension(efi::IfrExtensionOp::Label, 1);
    SetupDataSource source = BoardSource();
    source.packages = {BoardForms({}, {label})};
    LoadSetupData(source);
    const efi::HiiHandle board = AddFormset(BoardForms({label}));
    Parse();
    EXPECT_THAT(firmware.debugLog, HasSubstr("parsed: 3 pages"));
    EXPECT_TRUE(QuestionOf(board, 1).opcode.Is(IfrOp::Numeric));
}

TEST_F(Loader, PutsTheTabsAndEveryOtherFormsetOnTheRootPage) {
    LoadSetupData(BoardSource());
    AddFormset(BoardForms());
    // Five form sets of one form each, which become pages 4 to 8 after the board's 1 to 3.
    for (uint32_t i = 0; i < 5; ++i) AddFormset(Formset({.guid = {i + 1}}, {Form(1, {})}));
    Parse();
    std::string layout;
    for (const ControlRecord& control : Tables().pages[kRootPage].controls) {
        // Writes each REF as its destination and any other control as a dash. The destinations are
        // single digits here, so the string can be read without doubt.
        layout += control.type == ControlType::Ref ? std::to_string(control.destination) : "-";
    }
    EXPECT_EQ(layout, "-1-2-3-4-5-6-7--8");
    // The entry of the board's first page shows the help text of the form set.
    EXPECT_EQ(Tables().pages[kRootPage].controls[1].opcode.As<efi::IfrStatement>().help, 3);
    EXPECT_EQ(PageCount(), 5u);
}

TEST_F(Loader, KeepsThePagesOfAnAbsentFormsetDeadAndSkipsAMalformedOne) {
    LoadSetupData(BoardSource());
    Bytes malformed = Formset({.guid = kGuid}, {Form(1, {})});
    // The package ends with two End opcodes of two bytes each, so the third byte from the end is
    // the length of the End that closes the form. With length 0 a walk would never get past it.
    malformed[malformed.size() - 3] = 0;
    AddFormset(malformed);
    firmware.hii.AddStrings({{1, u"English"}});
    Parse();
    // The stored pages stay in the tables, so their indexes remain valid, but none of them is
    // live.
    EXPECT_EQ(Tables().pages.size(), 4u);
    EXPECT_TRUE(test::DescribePages(Tables()).empty());
    EXPECT_THAT(firmware.debugLog, HasSubstr("skipped the malformed forms"));
    // Controls of a dead page can still be reached, and loading defaults through one must be
    // refused.
    EXPECT_EQ(LoadPageDefaults(Tables().pages[2].controls[0], 0), Status::Unsupported);
}

TEST_F(Loader, LoadsOnlyWhatSendFormSelectedAndLeavesNothingBehind) {
    LoadSetupData(BoardSource());
    AddFormset(BoardForms());
    const efi::HiiHandle chosen = AddFormset(Formset({.guid = kGuid, .title = 8, .help = 9}, {Form(1, {})}));
    // Restricts the load to one handle. The board is registered as well but must not come to life.
    SetSendFormSelection(SendFormSelection{{chosen}});
    Parse();
    EXPECT_EQ(test::DescribePages(Tables()).size(), 1u);
    EXPECT_FALSE(PageOf(chosen, 1).flags.noTab);
    EXPECT_EQ(GetFormsetTitle(chosen).value().help, 9);

    FreeParseTables();
    // Back to what the setup data alone gives: the root page and three dead ones, with no titles
    // or notifications kept from the database.
    EXPECT_EQ(Tables().pages.size(), 4u);
    EXPECT_FALSE(GetFormsetTitle(chosen));
    EXPECT_EQ(firmware.hii.NotifyCount(), 0u);
}

TEST_F(Loader, ResolvesRefsIntoOtherFormsets) {
    LoadSetupData();
    // The path must outlive the parse, because the installed protocol points into it.
    DevicePath path = DevicePath().Append(efi::kPciNode, Bytes{0, 3});
    efi::Handle driver = nullptr;
    // The driver's handle has to carry the device path, so that a REF naming the path by its text
    // can find the form set registered on that handle.
    InstallProtocol(driver, efi::DevicePath::kGuid, const_cast<efi::DevicePath*>(path.Get()));

    // Names form 1 of the form set on a given device path. The path is the text of a string token:
    // string 2 is the real path, string 3 matches no driver.
    const auto ref4 = [](StringId text) { return QuestionOp(IfrOp::Ref, {}, uint16_t{1}, uint16_t{0}, Guid{}, text); };
    // Takes its target from a default value nested in the REF instead of from the opcode.
    const auto ref5 = [](efi::IfrRefValue value) {
        return Scope(QuestionOp(IfrOp::Ref, {}), {Op(IfrOp::Default, uint16_t{0}, efi::IfrType::Ref, value)});
    };
    const Guid absent{9};
    const efi::HiiHandle from =
        AddFormset(Formset({.guid = kGuid},
                           {Form(1, {Ref3(kOtherGuid, 2, 70), Ref3(absent, 2), Ref3(absent, 9), ref4(2), ref4(3),
                                     ref5({70, 2, kOtherGuid, 0}), ref5({71, 2, kOtherGuid, 0}), ref5({70, 0, {}, 3})}),
                            Form(2, {})}),
                   {{2, path.ToText()}, {3, u"Pci(0x9,0x9)"}});
    const efi::HiiHandle to = AddFormset(
        Formset({.guid = kOtherGuid}, {Form(1, {}), Form(2, {Checkbox({.id = 70}), Ref3(kGuid, 1)})}), {}, driver);
    Parse();

    std::vector<PageIndex> destinations;
    for (const ControlRecord& ref : PageOf(from, 1).controls) destinations.push_back(ref.destination);
    // Pages 1 and 2 belong to the first form set, 3 and 4 to the second. A REF to an absent form
    // set falls back to its own: form 2 exists there and gives 2, form 9 does not and gives the
    // root page. The unmatched path, the unknown question 71 and the last REF with its unmatched
    // path all lead to page 1, which holds them.
    EXPECT_THAT(destinations, ElementsAre(4, 2, kRootPage, 3, 1, 4, 1, 1));
    EXPECT_EQ(PageOf(from, 1).controls[0].targetQuestionId, 70);
    // A page reached from another form set gets the page that leads to it as its parent.
    EXPECT_EQ(PageOf(to, 2).parent, 1);
    EXPECT_EQ(PageOf(to, 2).controls[1].destination, 1);
    // Page 4 has a REF back to page 1. Were that to set the parent too, 1 and 4 would be parents
    // of each other.
    EXPECT_EQ(PageOf(from, 1).parent, kRootPage) << "going back would never end";
}

TEST_F(Loader, ListsOnlyTheOptionsThatAreNotSuppressedNow) {
    LoadSetupData();
    const efi::HiiHandle handle = AddFormset(Formset(
        {}, {Form(1, {Checkbox({.id = 1, .flags = efi::kIfrQuestionCallback}),
                      OneOf({.id = 2}, {SuppressIf({EqIdVal(1, 1), Option(10, 0x100, 0, 2)}), Option(11, 7)}, 2)})}));
    Parse();
    const ControlRecord& checkbox = QuestionOf(handle, 1);
    const ControlRecord& oneOf = QuestionOf(handle, 2);
    // A checkbox has no option opcodes, so its two options are made up from the engine's own
    // strings.
    EXPECT_THAT(IfrOptionList(checkbox).options,
                ElementsAre(QuestionOption{str::kDisabled, 0}, QuestionOption{str::kEnabled, 1}));
    EXPECT_EQ(IfrOptionList(checkbox).questionId, 1);
    EXPECT_THAT(IfrOptionList(oneOf).options, ElementsAre(QuestionOption{10, 0x100}, QuestionOption{11, 7}));
    EXPECT_EQ(FirstOptionType(oneOf).width, 2u);

    // Setting the checkbox in the cache is enough to suppress option 10. The list then starts with
    // option 11, whose value is one byte wide, so the first option's width falls from 2 to 1.
    VariableFieldSet(checkbox.variable, checkbox.valueOffset, Bytes{1});
    EXPECT_THAT(IfrOptionList(oneOf).options, ElementsAre(QuestionOption{11, 7}));
    EXPECT_EQ(FirstOptionType(oneOf).width, 1u);
}

TEST_F(Loader, AResetButtonLoadsOneDefaultStoreOnItsOwnPage) {
    LoadSetupData();
    // A postfix expression: both operands come first, then Add, giving 42.
    const Bytes sum = Join({Op(IfrOp::Uint8, uint8_t{20}), Op(IfrOp::Uint8, uint8_t{22}), Op(IfrOp::Add)});
    const auto numeric = [](uint16_t id, const Opcodes& body) {
        // The id is also the offset, so each question has a byte of its own in the Setup variable.
        return Numeric({.id = id, .store = 1, .offset = id}, 1, body);
    };
    const efi::HiiHandle handle = AddFormset(
        Formset({}, {kSetupStore,
                     Form(1, {numeric(1, {Default(0, 5), Default(1, 6)}), numeric(2, {Default(0, 7)}),
                              numeric(3, {DefaultExpression(1, {sum})})}),
                     Form(2, {numeric(4, {Default(1, 8)}),
                              Numeric({.id = 5}, 1, {Default(0, 9), Default(kManufacturingDefaultId, 10)})})}));
    Parse();
    EXPECT_EQ(LoadPageDefaults(QuestionOf(handle, 1), 1), Status::Success);
    std::vector<int> values;
    for (const uint16_t id : {1, 2, 3, 4}) values.push_back(Value(QuestionOf(handle, id)));
    // Store 1 gives question 1 its 6 and question 3 the computed 42. Question 2 has a default only
    // for store 0, and question 4 is on the other form, so both keep 0.
    EXPECT_THAT(values, ElementsAre(6, 0, 42, 0));

    VariableCache defaults;
    ASSERT_EQ(BuildDefaultsFromControls(defaults, kManufacturingDefaultId), Status::Success);
    // Question 5 has no store of its own, so its value is built from the control's manufacturing
    // default.
    EXPECT_THAT(ToBytes(defaults.View(QuestionOf(handle, 5).variable)), ElementsAre(10));
    EXPECT_THAT(ToBytes(defaults.View(var::kSetup)), testing::Each(0)) << "a direct variable is left as it is stored";
}

}  // namespace
}  // namespace ovani
