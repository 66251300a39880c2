/*
 * Tests how the boot order is edited in the variable cache and written back by a save. Edits
 * change the cached order, SaveAllVariables turns it into the stored order, load options and
 * legacy device groups, and DiscardChanges rebuilds the cache from what is stored. The fixtures
 * put options into the fake firmware first and then open a form whose questions lie on the order.
 * Edited() shows the cached side and StoredOrder() the firmware's.
 */
#include "engine/boot_order/legacy_groups.h"
#include "engine/boot_order/load_options.h"
#include "engine/boot_order/order_edit.h"
#include "engine/variables/save.h"
#include "include/setup_events.h"
#include "tests/engine/values/values_fixture.h"

namespace ovani::test {
namespace {

using namespace ifr;
using Order = std::vector<uint16_t>;

// Marks a place in an order that holds no entry.
constexpr uint16_t M = 0xFFFF;
constexpr const Guid& kGlobal = efi::kGlobalVariableGuid;

TEST(OrderEdit, NoEntryIsLostOrDoubled) {
    // Clearing a place closes the gap and leaves the mark at the end. Choosing an entry that
    // stands elsewhere swaps the two, as 3 and 1 in the second row, and an entry put beyond the
    // first empty place moves up to it: 2 at position 3 of 1, M, M, M lands at position 1.
    const struct {
        Order before;
        size_t position;
        uint16_t value;
        Order after;
    } cases[] = {
        {{1, 2, 3, 4}, 1, M, {1, 3, 4, M}}, {{1, 3, 4, M}, 3, 2, {1, 3, 4, 2}},
        {{1, 2, 3, 4}, 0, 3, {3, 2, 1, 4}}, {{1, M, M, M}, 3, 2, {1, 2, M, M}},
        {{1, 2, 3, M}, 3, 1, {2, 3, 1, M}}, {{1, 2, M, M}, 0, 4, {4, 2, M, M}},
        {{1, M, 2, 3}, 1, 2, {1, M, 3, 2}}, {{1, 2}, 1, 2, {1, 2}},
    };
    // A copy, because OrderEditApply changes the order in place.
    for (auto c : cases) {
        OrderEditApply(c.before, c.position, c.value, M);
        EXPECT_EQ(c.before, c.after);
    }
}

class BootOrder : public ValuesTest {
protected:
    // Adds the option to the stored variables and to the loaded list, so both start in agreement.
    // The reference points into that list, so finish with it before adding another option.
    LoadOptionEntry& AddOption(uint16_t number, uint32_t attributes = kLoadOptionActive) {
        firmware.variables.Put(BootOptions().VariableName(number), kGlobal, ByteWriter().U32(attributes).U32(0).View());
        Order order = BootOptions().StoredOrder();
        order.push_back(number);
        firmware.variables.Put(u"BootOrder", kGlobal, BytesOfElements(order));
        return BootOptions().options.emplace_back(LoadOptionEntry{{.attributes = attributes}, number});
    }

    // Question N edits position N - 1.
    void OpenPositions(uint8_t flags = 0) {
        Opcodes questions{Numeric({.id = 9, .store = kLegacyOrder}, 2)};
        for (uint16_t id = 1; id <= 3; ++id) {
            // Two bytes for each place: questions 1, 2 and 3 lie at offsets 0, 2 and 4.
            questions.push_back(Numeric({id, kBootOrder, static_cast<uint16_t>(2 * id - 2), flags}, 2));
        }
        Open(questions);
    }

    static Order Edited() { return OrderFromBytes(VariableCacheCopy(var::kBootOrder)); }
    uint8_t StoredAttributes(uint16_t number) {
        // The attributes are stored low byte first, so byte 0 holds both the active and the hidden
        // bit.
        return firmware.variables.Data(BootOptions().VariableName(number), kGlobal).at(0);
    }
    size_t OrderEvents() { return firmware.handles.TimesInstalled(kBootOrderChangedEvent); }
};

TEST_F(BootOrder, ADisabledOptionIsStoredInactiveBehindTheOthers) {
    for (const uint16_t number : {1, 2, 3}) AddOption(number);
    OpenPositions();
    // A save without an edit must not announce a changed order.
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(OrderEvents(), 0u);

    Edit(2, M);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    // The second save finds nothing left to write, so the event count stays at one.
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(OrderEvents(), 1u);
    // The stored order has no empty places. Option 2 moves behind the active ones and loses its
    // active bit, and after the discard that cleared bit is what turns it into an empty place
    // again.
    EXPECT_EQ(BootOptions().StoredOrder(), (Order{1, 3, 2}));
    EXPECT_EQ((Bytes{StoredAttributes(1), StoredAttributes(2), StoredAttributes(3)}), (Bytes{1, 0, 1}));
    DiscardChanges();
    EXPECT_EQ(Edited(), (Order{1, 3, M}));
}

TEST_F(BootOrder, AHiddenOptionKeepsItsPlaceAndItsActiveBit) {
    FilterHiddenOptions() = true;
    AddOption(1);
    AddOption(2, kLoadOptionHidden);
    AddOption(3);
    OpenPositions();
    // Option 3 moves up past the hidden option into the first place, and 2 stays second.
    Edit(1, M);
    EXPECT_EQ(Edited(), (Order{3, 2, M}));
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(StoredAttributes(2), kLoadOptionHidden);
}

TEST_F(BootOrder, ACallbackLeavesTheWholeOrderAsItWasOrAsItWasEdited) {
    for (const uint16_t number : {1, 2, 3}) AddOption(number);
    OpenPositions(efi::kIfrQuestionCallback);
    Edit(1, M);
    EXPECT_EQ(Edited(), (Order{2, 3, M}));
    driver.onCall = [](const ScriptedDriver::Call&) { return Status::AccessDenied; };
    // Clearing the first place moves the others too, giving 3, M, M. Putting back just the two
    // bytes of the question would leave 2, M, M, so the whole order has to be restored.
    Edit(1, M);
    EXPECT_EQ(Edited(), (Order{2, 3, M}));
}

TEST_F(BootOrder, OptionsThatWereNotLoadedStayInIt) {
    for (const uint16_t number : {1, 2}) AddOption(number);
    // The stored order still names 1 and 2, but no loaded option stands for them; a save must not
    // drop them for that.
    BootOptions().options.clear();
    OpenPositions();
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(BootOptions().StoredOrder(), (Order{1, 2}));
}

TEST_F(BootOrder, ADeletedOptionGoesAtASaveAndComesBackAtADiscard) {
    for (const uint16_t number : {1, 2}) AddOption(number);
    OpenPositions();
    // Deleting moves an option from the loaded list to the deleted one and touches no variable.
    // The save removes the variable, and the discard moves the option back.
    const auto deleteLast = [] {
        BootOptions().deleted.push_back(BootOptions().options.back());
        BootOptions().options.pop_back();
    };
    deleteLast();
    DiscardChanges();
    ASSERT_NE(FindBootOption(2), nullptr);
    deleteLast();
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(BootOptions().StoredOrder(), Order{1});
    EXPECT_EQ(firmware.variables.Find(u"Boot0002", kGlobal), nullptr);
}

TEST_F(BootOrder, AFailedWriteIsReportedAndCanBeRepeatedOrDiscarded) {
    for (const uint16_t number : {1, 2}) AddOption(number);
    OpenPositions();
    Edit(1, M);
    firmware.variables.FailWrites(u"");
    EXPECT_EQ(SaveAllVariables(), Status::DeviceError);
    DiscardChanges();
    EXPECT_EQ(Edited(), (Order{1, 2}));
    firmware.variables.FailWrites(u"", Status::Success);

    Edit(1, M);
    // The first round fails at the option's own variable, the second at the order. After either
    // failure the edited order must still be in the cache, so that the same save can be tried
    // again.
    for (const auto* name : {u"Boot0001", u"BootOrder"}) {
        firmware.variables.FailWrites(name);
        EXPECT_EQ(SaveAllVariables(), Status::DeviceError);
        EXPECT_EQ(Edited(), (Order{2, M}));
        firmware.variables.FailWrites(name, Status::Success);
    }
}

TEST_F(BootOrder, OnlyTheStandardDefaultsHaveOne) {
    for (const uint16_t number : {1, 2, 3}) AddOption(number);
    // No option has the number 7, so it is left out, and option 2, which the default does not
    // name, goes to the end: 3, 1, 2.
    firmware.variables.Put(u"DefaultBootOrder", MakeGuid("45CF35F6-0D6E-4D04-856A-0370A5B16F53"),
                           BytesOfElements(Order{3, 7, 1}));
    OpenPositions();
    ApplyDefaults(ManufacturingDefaults());
    EXPECT_EQ(Edited(), (Order{1, 2, 3}));
    ApplyDefaults(StandardDefaults());
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(BootOptions().StoredOrder(), (Order{3, 1, 2}));
}

// Option 1 has the hard disks 0 and 1, option 2 the USB drives 2 and 3.
class LegacyOrder : public BootOrder {
protected:
    LegacyOrder() {
        for (size_t i = 0; i < std::size(table); ++i) {
            // Entries 0 and 1 of the table get SATA disks, 2 and 3 USB disks. The devices in an
            // order are indexes into this table.
            table[i].handle = (i < 2 ? firmware.AddSataDrive() : firmware.AddUsbDrive()).disk.handle;
        }
        bios.GetBbsInfo = [](efi::LegacyBiosProtocol*, uint16_t*, efi::HddInfo**, uint16_t* count,
                             efi::BbsEntry** out) {
            *count = std::size(table);
            *out = table;
            return Status::Success;
        };
        InstallProtocol(bios);
        for (const uint16_t first : {0, 2}) {
            LoadOptionEntry& option = AddOption(first / 2 + 1);
            option.devicePath.Append(efi::kBbsNode, BytesOf(uint32_t{efi::kBbsHardDisk}));
            option.legacyDevices = {{first, u""}, {static_cast<uint16_t>(first + 1), u""}};
            // The group of the second option starts right behind that of the first, which has two
            // devices.
            option.legacyGroupOffset = first ? Groups({{0, 1}}).size() : 0;
        }
        firmware.variables.Put(kLegacyDevOrderName, kLegacyDevOrderGuid, Groups({{0, 1}, {2, 3}}));
    }

    // Builds the stored form of the groups, for the starting variable as well as for the expected
    // results.
    static Bytes Groups(const std::vector<Order>& groups) {
        ByteWriter writer;
        for (const Order& devices : groups) LegacyGroup{0, efi::kBbsHardDisk, devices}.WriteTo(writer);
        return writer.Take();
    }
    static Status Choose(uint16_t option, size_t position, uint16_t device) {
        // The write applies to the current group, so it has to be selected before the field is
        // set. The offset is taken from the option each time, because a save can move its group.
        SetCurrentLegacyGroup(FindBootOption(option));
        const size_t offset = FindBootOption(option)->legacyGroupOffset + LegacyGroup::kHeaderSize + 2 * position;
        return VariableFieldSet(var::kLegacyDevOrder, offset, BytesOf(device));
    }
    Bytes Stored() { return firmware.variables.Data(kLegacyDevOrderName, kLegacyDevOrderGuid); }

    // Static, because the protocol's function is a lambda without captures and could not reach a
    // member of the fixture.
    static inline efi::BbsEntry table[4]{};
    efi::LegacyBiosProtocol bios{};
};

TEST_F(LegacyOrder, GroupsFollowTheirOptionsAndKeepTheirDisabledDevices) {
    OpenPositions();
    // The group has places 0 and 1. Place 2 would already lie in the header of the next group, so
    // the write is refused.
    EXPECT_EQ(Choose(1, 2, M), Status::InvalidParameter);
    EXPECT_EQ(Choose(1, 0, M), Status::Success);
    Edit(1, 2);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    // The groups follow the new order of their options. A disabled device keeps its index in the
    // low byte under 0xFF, so device 0 is stored as 0xFF00, while the cache shows an empty place.
    EXPECT_EQ(Stored(), Groups({{2, 3}, {1, 0xFF00}}));
    EXPECT_EQ(firmware.variables.Data(kDisabledDevsName, kBootManagerGuid), ToBytes(fake::SataPath(0).View()));

    DiscardChanges();
    EXPECT_EQ(VariableCacheCopy(var::kLegacyDevOrder), Groups({{2, 3}, {1, M}}));
    // Enabling the device again, at its group's new offset, also removes the variable that listed
    // the disabled ones.
    Choose(1, 1, 0);
    ASSERT_EQ(SaveAllVariables(), Status::Success);
    EXPECT_EQ(Stored(), Groups({{2, 3}, {1, 0}}));
    EXPECT_EQ(firmware.variables.Find(kDisabledDevsName, kBootManagerGuid), nullptr);
}

TEST_F(LegacyOrder, TheDefaultIsMatchedToTheLiveGroupsByKind) {
    // The groups are put in the order of the live ones, but the devices inside each keep the order
    // of the default. If a live group finds no partner, the result is empty.
    EXPECT_EQ(DefaultLegacyDevOrderAlign(Groups({{3, 2}, {1, 0}})), Groups({{1, 0}, {3, 2}}));
    EXPECT_EQ(DefaultLegacyDevOrderAlign(Groups({{1, 0}})), Bytes{});
    EXPECT_EQ(DefaultLegacyDevOrderAlign(Bytes(Stored().size())), Bytes{});

    firmware.variables.Put(u"DefaultLegacyDevOrder", MakeGuid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"),
                           Groups({{3, 2}, {1, 0xFF00}}));
    OpenPositions();
    ApplyDefaults(StandardDefaults());
    // The disabled device of the default arrives in the cache as an empty place, and its group
    // goes first because option 1 does.
    EXPECT_EQ(VariableCacheCopy(var::kLegacyDevOrder), Groups({{1, M}, {3, 2}}));
}

}  // namespace
}  // namespace ovani::test
