/*
 * Builds a simulated machine in static storage and drives the program that runs on it. PowerOn
 * destroys the last machine, constructs the next at the same address, and then fills the tables,
 * installs the image and installs the devices, in that order, since the later steps work through
 * the tables and the image handle. Firmware callbacks get no context argument, so they reach the
 * machine through `current`. Input methods queue one event at a time and let the program settle
 * before the next.
 */
#include "tests/fake/firmware.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/base/services.h"
#include "tests/fake/core/text_services.h"
#include "tests/support/paths.h"

// Weak, so the address is null in a build without a sanitizer, which Fail tests before the call.
extern "C" [[gnu::weak]] void __sanitizer_print_stack_trace();

namespace ovani::fake {
namespace {

// Always at the same address, so that protocol pointers that the driver keeps stay good from one test to the next.
alignas(Firmware) std::byte storage[sizeof(Firmware)];
// Null until the first PowerOn has constructed the machine, so constructors of its members cannot
// rely on Current().
Firmware* current = nullptr;

Status ReportStatusCode(uint32_t type, uint32_t value, uint32_t, const Guid*, const efi::StatusCodeData* data) {
    // The GUID tells that the block is a string block, which is what makes the cast below valid.
    // Other reports are kept as type and value.
    if (data && data->type == efi::StatusCodeStringData::kGuid) {
        current->debugLog += reinterpret_cast<const efi::StatusCodeStringData*>(data)->text;
    } else {
        current->statusCodes.push_back({type, value});
    }
    return Status::Success;
}

efi::StatusCodeProtocol statusCodeProtocol{ReportStatusCode};

}  // namespace

void Fail(std::string_view reason) {
    std::fprintf(stderr, "fake firmware: %.*s\n", static_cast<int>(reason.size()), reason.data());
    // Current() fails without a machine, so there may be no log or screen to print.
    if (current) std::fprintf(stderr, "%s%s", current->debugLog.c_str(), current->console.Text().c_str());
    if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();
    // Callers count on Fail not returning: Current() would otherwise go on to read a null pointer.
    std::abort();
}

Firmware& Current() {
    if (!current) Fail("PowerOn has not been called");
    return *current;
}

Firmware& PowerOn() {
    // Placement new does not destroy what the storage held, so the destructor is called by hand.
    if (current) current->~Firmware();
    current = new (storage) Firmware;
    current->FillTables();
    current->InstallImage();
    current->InstallDevices();
    current->variables.Put(u"PlatformLang", efi::kGlobalVariableGuid, BytesOf("en-US"));
    current->variables.Put(u"PlatformLangCodes", efi::kGlobalVariableGuid, BytesOf("en-US"), efi::kVariableBsRt);
    // Forgets the firmware's own installs, so that the log starts with those of the code under
    // test.
    current->handles.installLog.clear();
    return *current;
}

void Firmware::FillTables() {
    // Major version in the high half and minor in the low: 2 and 70 give 0x00020046, for UEFI 2.7.
    constexpr uint32_t kUefiRevision = 2 << 16 | 70;
    system.header = {0, kUefiRevision, sizeof system, 0, 0};
    boot.header = {0, kUefiRevision, sizeof boot, 0, 0};
    runtime.header = {0, kUefiRevision, sizeof runtime, 0, 0};
    system.firmwareVendor = u"Host";
    system.firmwareRevision = 0x10000;
    system.bootServices = &boot;
    system.runtimeServices = &runtime;

    boot.Stall = [](size_t microseconds) {
        // Timer units are 100 ns, 10,000 to a millisecond. Multiplying first keeps short stalls:
        // 50 microseconds give 500 units, where dividing first would give 0.
        current->program.Sleep(microseconds * efi::kTimerUnitsPerMillisecond / 1000);
        return Status::Success;
    };
    boot.GetNextMonotonicCount = [](uint64_t* count) {
        // Static, so the count goes on over a new PowerOn and does not repeat a value within the
        // process.
        static uint64_t last = 0;
        *count = ++last;
        return Status::Success;
    };
    boot.CalculateCrc32 = [](const void* data, size_t size, uint32_t* crc) {
        if (!data || size == 0 || !crc) return Status::InvalidParameter;
        *crc = static_cast<uint32_t>(crc32_z(0, static_cast<const uint8_t*>(data), size));
        return Status::Success;
    };
    boot.InstallConfigurationTable = [](const Guid* guid, void* table) {
        return current->InstallConfigurationTable(*guid, table);
    };
    runtime.ResetSystem = [](efi::ResetType type, Status, size_t, const void*) {
        current->resetType = type;
        current->program.End(State::Reset);
    };

    efi::HandoffHob handoff{};
    handoff.header = {efi::HobType::Handoff, sizeof handoff, 0};
    // The list starts as its end marker alone. AddHob then inserts in front of the marker, which
    // puts the hand-off block at offset 0, where Handoff() reads it, and later blocks behind it.
    hobs_ = ToBytes(BytesOf(efi::HobHeader{efi::HobType::EndOfList, sizeof(efi::HobHeader), 0}));
    AddHob(BytesOf(handoff));
}

void Firmware::InstallImage() {
    // The base library installs the image's first protocol, which makes the handle that it then needs.
    InitializeServices(nullptr, &system);
    InstallProtocol(image, loadedImage_);
    InitializeServices(image, &system);
    volume.Install();
    imagePath_.Append(efi::kFirmwareFileNode, BytesOf(kImageFile));
    // The protocol is already installed. Its fields can still be filled in here because the
    // installed interface is this member itself.
    loadedImage_.systemTable = &system;
    loadedImage_.deviceHandle = volume.Handle();
    loadedImage_.filePath = imagePath_.Get();
    SetImagePackageList(test::ReadHostFile(test::GeneratedPath("driver_strings.hii")));
}

void Firmware::InstallDevices() {
    InstallProtocol(statusCodeProtocol);
    InstallProtocol<Hardware>(hardware);
    InstallTextServices();
    InstallProtocol(hii.database);
    InstallProtocol(hii.strings);
    InstallProtocol(font.protocol);
    InstallProtocol(routing.protocol);

    keyboard.Install(system.consoleInHandle);
    system.conIn = &keyboard.input;
    InstallProtocol(system.consoleOutHandle, console.output);
    InstallProtocol(system.consoleOutHandle, graphics.protocol);
    // Joins the two devices: setting a graphics mode clears the text console and takes it back to
    // mode 0.
    graphics.modeChanged = [this] { console.FollowGraphicsMode(); };
    system.conOut = system.stdErr = &console.output;
    system.standardErrorHandle = system.consoleOutHandle;
    InstallProtocol(console.control);
    InstallProtocol(mouse.protocol);
}

Status Firmware::InstallConfigurationTable(const Guid& guid, void* table) {
    // A table with the same GUID is replaced, not doubled. With a null `table` this is a plain
    // removal, which is NotFound if nothing was there.
    const size_t removed = std::erase_if(configurationTables_, [&](const auto& old) { return old.vendorGuid == guid; });
    if (table) configurationTables_.push_back({guid, table});
    // Published again after each change, as the vector may have moved its elements.
    system.configurationTable = configurationTables_.data();
    system.numberOfTableEntries = configurationTables_.size();
    return table || removed != 0 ? Status::Success : Status::NotFound;
}

void Firmware::AddHob(ByteSpan hob) {
    // Inserts before the last header, the end marker, which has to be there already. The buffer
    // may move, so the table is installed anew, and a reference from an earlier Handoff() is no
    // longer valid.
    hobs_.insert(hobs_.end() - sizeof(efi::HobHeader), hob.begin(), hob.end());
    InstallConfigurationTable(efi::kHobListGuid, hobs_.data());
}

void Firmware::SetImagePackageList(ByteSpan list) {
    // Has to come before the assignment: the old address names the instance to remove, and the new
    // bytes may lie elsewhere. In the first call nothing is installed yet, and the result is not
    // looked at.
    UninstallProtocol(image, efi::HiiPackageListProtocol::kGuid, packageList_.data());
    packageList_ = ToBytes(list);
    InstallProtocol(image, efi::HiiPackageListProtocol::kGuid, packageList_.data());
}

Drive& Firmware::AddDrive(const DevicePath& path, bool removable) {
    // The list keeps its elements in place, so the reference stays good when more drives are
    // added. The last argument is the drive's index, counted from 0.
    return drives_.emplace_back(path, removable, static_cast<uint8_t>(drives_.size()));
}

NetworkAdapter& Firmware::AddNetworkAdapter() {
    const auto device = static_cast<uint8_t>(3 + networkAdapters_.size());
    NetworkAdapter& adapter =
        networkAdapters_.emplace_back(DevicePath(PciPath(device, 0)).Append(efi::kMacAddressNode, Bytes(33)));
    // Installed only once it is in the list, where its address is final.
    adapter.Install();
    return adapter;
}

void Firmware::Start(std::function<void()> body) {
    program.Load(std::move(body));
    program.Settle();
}

State Firmware::Run(std::function<void()> body) {
    program.Load(std::move(body));
    return Finish();
}

State Firmware::Finish() {
    // A program that is still running when the patience is used up ends the whole test process
    // through Fail, which prints the screen it hangs at.
    if (!RunUntil([this] { return GetState() != State::Running; }, Program::kPatienceMilliseconds))
        Fail("the program does not end");
    return GetState();
}

bool Firmware::RunUntil(const std::function<bool()>& condition, uint64_t milliseconds) {
    return program.RunUntil(condition, milliseconds);
}

void Firmware::RunFor(uint64_t milliseconds) {
    // Fixed before the program runs, since running it moves the clock.
    const uint64_t end = events.Now() + milliseconds * efi::kTimerUnitsPerMillisecond;
    program.RunUntil([] { return false; }, milliseconds);
    const bool isOn = GetState() == State::Idle || GetState() == State::Returned;
    // Covers the time that the program did not use: if it returns after 300 of 1000 ms, the clock
    // is moved on by the other 700 and timers still fire. The min keeps the unsigned difference at
    // 0 when the clock is already past `end`. After a reset no more time passes.
    if (isOn) events.Advance(end - std::min(end, events.Now()));
}

void Firmware::Type(std::u16string_view text) {
    for (const char16_t character : text) Press(character);
}

void Firmware::MoveMouse(int32_t x, int32_t y) {
    // A report holds position and button together, so the last button is repeated; otherwise a
    // move would release it and no drag could be made.
    mouse.Queue({x, y, mouse.Last().button});
    program.Settle();
}

void Firmware::SetMouseButton(MouseButton button) {
    mouse.Queue({mouse.Last().x, mouse.Last().y, button});
    program.Settle();
}

void Firmware::Click(int32_t x, int32_t y, MouseButton button) {
    MoveMouse(x, y);
    SetMouseButton(button);
    SetMouseButton(MouseButton::None);
}

void Firmware::Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    constexpr int32_t kSteps = 8;
    MoveMouse(fromX, fromY);
    SetMouseButton(MouseButton::Primary);
    // Multiplying before dividing makes the last step land on the target: from 0 to 100 the stops
    // are 12, 25, 37, 50, 62, 75, 87 and 100.
    for (int32_t step = 1; step <= kSteps; ++step)
        MoveMouse(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
    SetMouseButton(MouseButton::None);
}

}  // namespace ovani::fake
