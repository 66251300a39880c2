// The graphical setup without a board and without its features, over forms that a test writes opcode by opcode.
#pragma once

#include "setupui/session/features.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/ifr_writer.h"
#include "tests/setupui/setup_user.h"

namespace ovani::test {

class FormsTest : public testing::Test {
protected:
    static constexpr uint16_t kStore = 1;
    static constexpr uint16_t kStoreSize = 64;
    static constexpr Guid kStoreGuid = MakeGuid("6C1F0E7B-52A9-4D36-B8E4-90A3D5172C4F");

    FormsTest();
    ~FormsTest() override;

    /// The id of a string of the test's form set.
    StringId Text(std::u16string_view text);
    /// A question whose value lies at `offset` of the store, with a help text that repeats its prompt.
    ifr::Question Ask(std::u16string_view prompt, uint16_t offset = 0, uint8_t flags = 0);
    static uint16_t IdAt(uint16_t offset) { return offset + 1; }
    Bytes Link(std::u16string_view prompt, uint16_t formId);
    Bytes Form(uint16_t id, std::u16string_view title, const ifr::Opcodes& body);

    /// Makes these forms the board's main form set.
    void Publish(const ifr::Opcodes& forms);
    /// Runs setup until it waits for the user.
    void Open();
    void Open(const ifr::Opcodes& forms);

    /// The store as it is being edited.
    static ByteSpan Working();

    fake::Firmware& firmware = fake::PowerOn();
    Bytes stored = Bytes(kStoreSize);
    std::optional<Status> result;
    std::vector<ConfirmAction> confirmations;

private:
    fake::StringTable strings_;
    uint16_t nextLinkId_ = 1000;
};

}  // namespace ovani::test
