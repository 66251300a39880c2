#include "tests/setupui/forms_fixture.h"

#include "engine/forms/loader.h"
#include "engine/hii/protocols.h"
#include "engine/variables/cache.h"
#include "include/engine_variable_index.h"
#include "include/main_formset.h"
#include "platform/base/variables.h"
#include "setupui/session/session.h"
#include "tests/gui/board_artwork.h"

namespace ovani::test {
namespace {

std::vector<ConfirmAction>* askedConfirmations = nullptr;

}  // namespace

FormsTest::FormsTest() {
    InstallBoardArtwork(firmware);
    EXPECT_EQ(RegisterEngineStrings(firmware.image), Status::Success);
    askedConfirmations = &confirmations;
    Features().confirm = [](const MessageDescriptor&, ConfirmAction action) { askedConfirmations->push_back(action); };
}

FormsTest::~FormsTest() { CloseSetup(); }

StringId FormsTest::Text(std::u16string_view text) {
    const auto id = static_cast<StringId>(strings_.size() + 2);
    strings_[id] = text;
    return id;
}

ifr::Question FormsTest::Ask(std::u16string_view prompt, uint16_t offset, uint8_t flags) {
    return {IdAt(offset), kStore, offset, flags, Text(prompt), Text(u"About " + std::u16string(prompt))};
}

Bytes FormsTest::Link(std::u16string_view prompt, uint16_t formId) {
    return ifr::Ref(formId, {.id = nextLinkId_++, .prompt = Text(prompt)});
}

Bytes FormsTest::Form(uint16_t id, std::u16string_view title, const ifr::Opcodes& body) {
    return ifr::Form(id, body, Text(title));
}

void FormsTest::Publish(const ifr::Opcodes& forms) {
    const Bytes package = ifr::Formset(
        {.guid = kMainFormsetGuid},
        {ifr::VarstoreEfi(kStore, kStoreGuid, "Store", kStoreSize, efi::kVariableNvBsRt), ifr::Join(forms)});
    ASSERT_EQ(WriteVariable(u"Store", kStoreGuid, efi::kVariableNvBsRt, stored), Status::Success);

    SetupDataSource source{.rootGuid = kTestRootGuid, .packages = {package}, .variables = FixedVariables()};
    source.variables[var::kSetup] = {
        .guid = kStoreGuid, .name = u"Store", .attributes = efi::kVariableNvBsRt, .size = kStoreSize};
    ASSERT_EQ(ParseSetupDataHeader(BuildSetupData(source).value()), Status::Success);
    firmware.hii.Add(fake::PackageList(kMainFormsetGuid, {package, fake::StringPackage("en-US", strings_)}));
}

void FormsTest::Open() {
    result.reset();
    firmware.Start([this] { result = RunGraphicalSetup(); });
    WaitForRest();
}

void FormsTest::Open(const ifr::Opcodes& forms) {
    Publish(forms);
    Open();
}

ByteSpan FormsTest::Working() { return WorkingCache().View(var::kSetup); }

}  // namespace ovani::test
