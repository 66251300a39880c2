/*
 * Implements the shared fixture of the engine tests: it feeds setup data and HII packages to the
 * engine, finds the pages and questions that result, and turns the tables into text. LoadSetupData
 * must run before a test parses, and PageOf and QuestionOf find a driver's records only once its
 * form set has been parsed. DescribePages exists for comparison: two loads that should give equal
 * tables are compared line by line, so it prints positions relative to the package instead of
 * addresses.
 */
#include "tests/engine/engine_fixture.h"

#include <stdexcept>

#include "engine/forms/loader.h"
#include "engine/variables/cache.h"
#include "include/variables/dynamic_page_count.h"
#include "platform/base/format.h"

namespace ovani::test {
namespace {

// Has to be greater than both indexes that FixedVariables assigns to, since those subscripts are
// not checked.
constexpr size_t kFixedVariableCount = 55;

std::string Hex(ByteSpan bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += Format("%02x", byte);
    return text;
}

std::string Describe(const ControlRecord& c) {
    std::string defaults = Hex(c.standardDefault) + "/" + Hex(c.manufacturingDefault);
    for (const DefaultEntry& entry : c.defaults) defaults += Format(" %u=%a", entry.id, Hex(entry.value));
    // A distance from the start of the package, which stays equal when the same package lies
    // elsewhere in memory. A control without a condition gives 0.
    const size_t conditionDistance = c.condition ? c.condition.Stream().data() - c.ifr->data() : 0;
    return Format(
        "  type %u flags %a page %u id %u texts %u %u %u value %x+%u to %u.%u key %u.%u ifr %a if %u default %a",
        c.type, Hex(BytesOf(c.flags)), c.page, c.questionId, c.prompt, c.help, c.devicePath, c.variable, c.valueOffset,
        c.destination, c.targetQuestionId, c.positionKey, c.subKey, Hex(c.opcode.Data()), conditionDistance, defaults);
}

}  // namespace

std::vector<VariableRecord> FixedVariables() {
    // Fills the whole list with cache-only records first, then replaces the two that stand for
    // real EFI variables.
    std::vector<VariableRecord> variables(kFixedVariableCount, {.flags = {.neverWritten = true, .cacheOnly = true}});
    variables[var::kSetup] = {.guid = kTestSetupGuid,
                              .name = u"Setup",
                              .attributes = efi::kVariableNvBsRt,
                              .flags = {.efiStore = true},
                              .size = kTestSetupSize};
    variables[var::kDynamicPageCount] = {.guid = DynamicPageCount::kGuid,
                                         .name = DynamicPageCount::kName,
                                         .attributes = DynamicPageCount::kAttributes,
                                         .flags = {.neverWritten = true, .efiStore = true},
                                         .size = sizeof(DynamicPageCount)};
    return variables;
}

std::vector<std::string> DescribePages(const EngineTables& tables) {
    std::vector<std::string> lines;
    for (const PageRecord& page : tables.pages) {
        // Dead pages keep their place in the tables but give no line, so an empty result means
        // that no page is live.
        if (!page.IsLive()) continue;
        lines.push_back(Format("page %u form %u of %g title %u parent %u flags %a", page.index, page.formId,
                               tables.FormsetOf(page).guid, page.title, page.parent, Hex(BytesOf(page.flags))));
        for (const ControlRecord& control : page.controls) lines.push_back(Describe(control));
    }
    return lines;
}

// The header comes first, as it brings the variable records that the reload then fills. A failed
// assertion leaves only this function, and the calling test goes on.
void EngineTest::LoadSetupData(const SetupDataSource& source) {
    ASSERT_EQ(ParseSetupDataHeader(BuildSetupData(source).value()), Status::Success);
    ASSERT_EQ(VariableCacheReload(), Status::Success);
}

efi::HiiHandle EngineTest::AddFormset(const Bytes& package, const fake::StringTable& strings, efi::Handle driver) {
    // The database wants each list of a driver to have a GUID of its own.
    static uint32_t listCount = 0;
    // The counter is raised before use and never reset, so the first list gets {1, 0xF0F0} and no
    // two lists in one process share a GUID.
    const Guid guid{++listCount, 0xF0F0};
    return firmware.hii.Add(fake::PackageList(guid, {package, fake::StringPackage("en-US", strings)}), driver);
}

// Handle and form id must both match, since different form sets may use the same form ids.
PageRecord& EngineTest::PageOf(efi::HiiHandle handle, uint16_t formId) {
    for (PageRecord& page : Tables().pages) {
        if (page.handle == handle && page.formId == formId) return page;
    }
    throw std::runtime_error(Format("no live page of form %u", formId));
}

// Returns the first match in page order, so a question that is to be found needs an id that is
// unique within its form set.
ControlRecord& EngineTest::QuestionOf(efi::HiiHandle handle, uint16_t questionId) {
    for (PageRecord& page : Tables().pages) {
        for (ControlRecord& control : page.controls) {
            if (control.handle == handle && control.questionId == questionId) return control;
        }
    }
    throw std::runtime_error(Format("no question %u", questionId));
}

}  // namespace ovani::test
